/*
 * Builds the pose table from JSON and resolves pose names to positions in it. PoseIndex searches
 * the vector that ParsePoses returned, so its result holds only while that vector keeps its order.
 */
#include "engine/anim/detail/PoseParser.h"

namespace mc::anim_detail {

std::vector<PoseCycle> ParsePoses(const JsonReader& r, const Json& poses, const std::string& path) {
  std::vector<PoseCycle> out;
  if (!poses.is_object()) r.Fail(path, "an object of named poses", poses);
  // nlohmann::json keeps object members sorted by key, so poses and limbs come out in name order:
  // a file listing "walk" before "idle" still gives idle index 0.
  for (auto it = poses.begin(); it != poses.end(); ++it) {
    std::string posePath = JsonReader::Key(path, it.key().c_str());
    if (!it->is_object()) r.Fail(posePath, "an object of limbs", *it);
    PoseCycle pose{it.key(), {}};
    for (auto limb = it->begin(); limb != it->end(); ++limb) {
      std::string limbPath = JsonReader::Key(posePath, limb.key().c_str());
      r.Object(*limb, limbPath, {"base", "amplitude", "phase", "frequency", "spin"});
      // Each field is optional; an empty limb object gives zero vectors, phase 0 and frequency 1.
      LimbCycle c;
      c.limb = limb.key();
      c.base = r.Vec3(*limb, limbPath, "base", Vector3(0.f));
      c.amplitude = r.Vec3(*limb, limbPath, "amplitude", Vector3(0.f));
      c.phase = r.Number(*limb, limbPath, "phase", 0.f);
      c.frequency = r.Number(*limb, limbPath, "frequency", 1.f);
      c.spin = r.Vec3(*limb, limbPath, "spin", Vector3(0.f));
      pose.limbs.push_back(std::move(c));
    }
    out.push_back(std::move(pose));
  }
  return out;
}

int PoseIndex(const JsonReader& r, const std::vector<PoseCycle>& poses, const Json& j,
              const std::string& path) {
  if (!j.is_string()) r.Fail(path, "the name of a pose", j);
  for (std::size_t i = 0; i < poses.size(); ++i)
    if (poses[i].name == j.get_ref<const std::string&>()) return static_cast<int>(i);
  r.Fail(path, "the name of a pose defined under \"poses\"", j);
}

}  // namespace mc::anim_detail
