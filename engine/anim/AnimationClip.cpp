/*
 * Turns clip set JSON into an immutable, shared AnimationClipSet. Load and Parse differ only in
 * where the text comes from; both pass the document and a label for error messages to one builder.
 * The builder reads the poses first, then checks and adds the clips one by one, and returns the
 * set only when the whole document has passed.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/anim/detail/JsonReader.h"
#include "engine/anim/detail/PoseParser.h"

namespace mc {

using anim_detail::Json;
using anim_detail::JsonReader;

// The pointer refers into the set's own storage, so it is valid only while the set is alive.
const AnimationClip* AnimationClipSet::Find(std::string_view name) const {
  for (auto& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

// A friend of AnimationClipSet, so it can fill the private fields before the set is handed out as
// const.
struct ClipSetParser {
  static std::shared_ptr<const AnimationClipSet> Build(const Json& root, const std::string& label) {
    JsonReader r(label);
    r.Object(root, "", {"name", "poses", "clips"});
    auto set = std::make_shared<AnimationClipSet>();
    set->name_ = r.String(root, "", "name");
    std::vector<PoseCycle> poses;
    // Read before the clips, which refer to these poses and need them for the lookup.
    if (root.contains("poses")) poses = anim_detail::ParsePoses(r, root["poses"], "poses");
    const Json& clips = r.Array(root, "", "clips", true);
    if (clips.empty()) r.Fail("clips", "at least one clip");
    for (std::size_t i = 0; i < clips.size(); ++i) {
      std::string path = JsonReader::Index("clips", i);
      const Json& c = clips[i];
      r.Object(c, path, {"name", "length", "wrapMode", "pose", "events"});
      AnimationClip clip;
      clip.name = r.String(c, path, "name");
      // The set holds just the clips finished so far, so this finds an earlier clip of the same
      // name, not the one being read.
      if (set->Find(clip.name))
        r.Fail(JsonReader::Key(path, "name"), "a clip name not used before", c["name"]);
      clip.length = r.Number(c, path, "length");
      // Players divide by the length to get normalized time, so zero must not get through.
      if (clip.length <= 0.f)
        r.Fail(JsonReader::Key(path, "length"), "seconds, greater than 0", c["length"]);
      std::string wrap = r.String(c, path, "wrapMode", "Default");
      // "Clamp" is another spelling of "Once". "Default" leaves the choice to the player.
      static const std::pair<const char*, WrapMode> kModes[] = {
          {"Default", WrapMode::Default},   {"Once", WrapMode::Once},
          {"Clamp", WrapMode::Once},        {"Loop", WrapMode::Loop},
          {"PingPong", WrapMode::PingPong}, {"ClampForever", WrapMode::ClampForever}};
      clip.wrapMode = r.Choice(wrap, kModes, c, path, "wrapMode");
      // The pose is copied into the clip, so the local list can go when the builder returns. A
      // clip without one can still carry events.
      if (c.contains("pose"))
        clip.pose =
            poses[anim_detail::PoseIndex(r, poses, c["pose"], JsonReader::Key(path, "pose"))];
      const Json& events = r.Array(c, path, "events", false);
      for (std::size_t k = 0; k < events.size(); ++k) {
        std::string ep = JsonReader::Index(JsonReader::Key(path, "events"), k);
        r.Object(events[k], ep, {"time", "function", "float", "int", "string"});
        AnimationEvent e;
        e.time = r.Number(events[k], ep, "time");
        // Times are fractions of the clip: 0.5 in a clip of 2 seconds means 1 second in.
        if (e.time < 0.f || e.time > 1.f)
          r.Fail(JsonReader::Key(ep, "time"), "a normalized time from 0 to 1", events[k]["time"]);
        e.functionName = r.String(events[k], ep, "function");
        e.floatParameter = r.Number(events[k], ep, "float", 0.f);
        e.intParameter = r.Integer(events[k], ep, "int", 0);
        e.stringParameter = r.String(events[k], ep, "string", "");
        // Kept so that a warning about an event without a receiver can name its clip.
        e.source = clip.name;
        clip.events.push_back(std::move(e));
      }
      // Stable, so events at the same time keep their order in the file.
      std::stable_sort(
          clip.events.begin(), clip.events.end(),
          [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
      set->clips_.push_back(std::move(clip));
    }
    return set;
  }
};

std::shared_ptr<const AnimationClipSet> AnimationClipSet::Load(const std::filesystem::path& file) {
  Json doc = anim_detail::ReadJsonFile(file);
  return ClipSetParser::Build(doc, file.string());
}

std::shared_ptr<const AnimationClipSet> AnimationClipSet::Parse(std::string_view jsonText,
                                                                const std::string& label) {
  return ClipSetParser::Build(anim_detail::ParseJsonText(jsonText, label), label);
}

}  // namespace mc
