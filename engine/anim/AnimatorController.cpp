/*
 * Builds an immutable animation graph from JSON text or a file and answers name lookups on it.
 * Load follows the chain of base files through Resolve and Merge until one plain document is left,
 * while Parse takes a single document without a base; both end in Build, which runs the parser
 * over a new controller. The parser works in a fixed order, parameters, then poses, then layers,
 * because later parts store indices into earlier ones. Names are turned into indices and hashes
 * here, and input that breaks a rule is reported through the reader's Fail with the path of the
 * bad field.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <set>

#include "engine/anim/detail/JsonReader.h"
#include "engine/anim/detail/PoseParser.h"

namespace mc {

using anim_detail::Json;
using anim_detail::JsonReader;

// Matches whole dotted parts from the end of the path. For "Base.Move.Run" the queries "Run",
// "Move.Run" and the full path match, while "un" does not, because the character before it is 'R'
// and not a dot.
bool AnimatorNameMatches(std::string_view fullPath, std::string_view query) {
  // An empty query matches nothing. The length test also keeps the subtractions below from
  // wrapping around, since sizes are unsigned.
  if (query.empty() || query.size() > fullPath.size()) return false;
  if (fullPath.substr(fullPath.size() - query.size()) != query) return false;
  // Equal length has to be tested first: for a full match there is no character before the query,
  // and the index would wrap below zero. For "Run" in "Base.Move.Run" the index is 13 - 3 - 1 = 9,
  // the second dot.
  return query.size() == fullPath.size() || fullPath[fullPath.size() - query.size() - 1] == '.';
}

// The comparison is exact and case-sensitive. The parser calls this while the list is still
// growing, so during Parameters it sees just the entries read so far.
int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

// The hash rejects most entries cheaply, and the name is compared as well so that two names with
// the same hash are not confused. This needs parameterHashes_ to keep the same order and length as
// parameters_.
int AnimatorController::FindParameter(AnimParam id) const {
  for (std::size_t i = 0; i < parameterHashes_.size(); ++i)
    if (parameterHashes_[i] == id.hash() && parameters_[i].name == id.name())
      return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
  for (std::size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Returns the first match in file order. With "Move.Run" listed before "Sneak.Run", the query
// "Run" gives "Move.Run"; a caller that needs the other one must pass a longer path. A layer out
// of range, -1 included, gives -1.
int AnimatorController::FindState(int layer, std::string_view name) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
  const auto& states = layers_[layer].states;
  for (std::size_t i = 0; i < states.size(); ++i)
    if (AnimatorNameMatches(states[i].fullPath, name)) return static_cast<int>(i);
  return -1;
}

// Fills the controller in place through references, so both the reader and the controller must
// outlive the parser. The methods count on Fail not returning: after a failed check the code goes
// on as if the value were good.
struct ControllerParser {
  const JsonReader& r;
  AnimatorController& c;

  AnimatorControllerParameterType ParamType(const Json& p, const std::string& path) {
    std::string t = r.String(p, path, "type");
    if (t == "Float") return AnimatorControllerParameterType::Float;
    if (t == "Int") return AnimatorControllerParameterType::Int;
    if (t == "Bool") return AnimatorControllerParameterType::Bool;
    if (t == "Trigger") return AnimatorControllerParameterType::Trigger;
    // No return follows, since Fail does not come back. A new parameter type needs its own test
    // above and a case in the switch of Parameters.
    r.Fail(JsonReader::Key(path, "type"), "one of Float, Int, Bool, Trigger", p["type"]);
  }

  void Parameters(const Json& root) {
    const Json& list = r.Array(root, "", "parameters", false);
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::string path = JsonReader::Index("parameters", i);
      const Json& p = list[i];
      r.Object(p, path, {"name", "type", "default"});
      AnimatorControllerParameter param;
      param.name = r.String(p, path, "name");
      // The new parameter is not in the list yet, so a hit here can come only from an earlier
      // entry.
      if (c.FindParameter(param.name) >= 0)
        r.Fail(JsonReader::Key(path, "name"), "a parameter name not used before", p["name"]);
      param.type = ParamType(p, path);
      switch (param.type) {
        case AnimatorControllerParameterType::Float:
          param.defaultFloat = r.Number(p, path, "default", 0.f);
          break;
        case AnimatorControllerParameterType::Int:
          param.defaultInt = r.Integer(p, path, "default", 0);
          break;
        case AnimatorControllerParameterType::Bool:
          param.defaultBool = r.Bool(p, path, "default", false);
          break;
        case AnimatorControllerParameterType::Trigger:
          // A trigger starts unset, so a default is refused rather than ignored.
          if (p.contains("default"))
            r.Fail(JsonReader::Key(path, "default"), "no default on a trigger");
          break;
      }
      // Both lists grow together to keep their indices equal. The hash must be taken before the
      // move on the next line, which may leave the name empty.
      c.parameterHashes_.push_back(AnimParam::Hash(param.name));
      c.parameters_.push_back(std::move(param));
    }
  }

  // Returns an index into the parameter list, which stays valid because the list is complete
  // before any layer is read. A value that is not a string becomes -1 and fails like an unknown
  // name; testing for -1 first keeps it from being used as an index.
  int NumericParameter(const Json& j, const std::string& path) {
    int index = j.is_string() ? c.FindParameter(j.get<std::string>()) : -1;
    if (index < 0 || (c.parameters_[index].type != AnimatorControllerParameterType::Float &&
                      c.parameters_[index].type != AnimatorControllerParameterType::Int))
      r.Fail(path, "the name of a Float or Int parameter", j);
    return index;
  }

  // Reads "parameters" and the "at" of each sample into `space`.
  void Space(const Json& o, const std::string& path, BlendSpace& space) {
    const Json& params = r.Array(o, path, "parameters", true);
    // The limit of two comes from the sample points, which are stored as Vector2.
    if (params.empty() || params.size() > 2)
      r.Fail(JsonReader::Key(path, "parameters"), "one or two parameter names", params);
    for (std::size_t i = 0; i < params.size(); ++i)
      space.parameters.push_back(
          NumericParameter(params[i], JsonReader::Index(JsonReader::Key(path, "parameters"), i)));
    const Json& samples = r.Array(o, path, "samples", true);
    if (samples.empty()) r.Fail(JsonReader::Key(path, "samples"), "at least one sample");
    // Adds one point per sample in file order. Root and Pose push their own values in the same
    // order, so point i belongs to velocity, turn or pose i.
    for (std::size_t i = 0; i < samples.size(); ++i) {
      std::string at =
          JsonReader::Key(JsonReader::Index(JsonReader::Key(path, "samples"), i), "at");
      // The callers check the fields of each sample only after this method returns, so a sample
      // may still be something other than an object here.
      const Json* v =
          samples[i].is_object() && samples[i].contains("at") ? &samples[i]["at"] : nullptr;
      if (!v) r.Fail(at, "the sample's parameter values (the field is missing)");
      Vector2 p(0.f);
      // With one parameter, "at": 3 and "at": [3] both give the point (3, 0). With two parameters
      // an array of exactly two numbers is needed.
      if (space.parameters.size() == 1 && v->is_number()) {
        p.x = r.AsNumber(*v, at);
      } else {
        if (!v->is_array() || v->size() != space.parameters.size())
          r.Fail(at, std::to_string(space.parameters.size()) + " number(s), one per parameter", *v);
        for (std::size_t k = 0; k < v->size(); ++k)
          p[k] = r.AsNumber((*v)[k], JsonReader::Index(at, k));
      }
      space.points.push_back(p);
    }
  }

  // Accepts a blend of samples or one fixed motion. The fixed form is stored as a blend with one
  // point at the origin and no parameters, so both forms have the same layout.
  void Root(const Json& j, const std::string& path, RootMotion& rm) {
    // Either key alone selects the blend form, so a blend with one of them left out is checked as
    // a blend and not taken for a fixed motion.
    if (j.contains("samples") || j.contains("parameters")) {
      r.Object(j, path, {"parameters", "samples"});
      Space(j, path, rm.space);
      const Json& samples = j["samples"];
      for (std::size_t i = 0; i < samples.size(); ++i) {
        std::string sp = JsonReader::Index(JsonReader::Key(path, "samples"), i);
        r.Object(samples[i], sp, {"at", "velocity", "turn"});
        rm.velocity.push_back(r.Vec3(samples[i], sp, "velocity", Vector3(0.f)));
        rm.turn.push_back(r.Number(samples[i], sp, "turn", 0.f));
      }
    } else {
      r.Object(j, path, {"velocity", "turn"});
      rm.velocity.push_back(r.Vec3(j, path, "velocity", Vector3(0.f)));
      rm.turn.push_back(r.Number(j, path, "turn", 0.f));
      rm.space.points.push_back(Vector2(0.f));
    }
  }

  // A plain string is stored as a blend of one sample at the origin, like a fixed root motion.
  // Pose names are looked up in the controller's poses, so these must be parsed before the layers.
  void Pose(const Json& j, const std::string& path, PoseBlend& pb) {
    if (j.is_string()) {
      pb.poses.push_back(anim_detail::PoseIndex(r, c.poses_, j, path));
      pb.space.points.push_back(Vector2(0.f));
      return;
    }
    r.Object(j, path, {"parameters", "samples"});
    Space(j, path, pb.space);
    const Json& samples = j["samples"];
    for (std::size_t i = 0; i < samples.size(); ++i) {
      std::string sp = JsonReader::Index(JsonReader::Key(path, "samples"), i);
      r.Object(samples[i], sp, {"at", "pose"});
      if (!samples[i].contains("pose"))
        r.Fail(JsonReader::Key(sp, "pose"), "the name of a pose (the field is missing)");
      pb.poses.push_back(
          anim_detail::PoseIndex(r, c.poses_, samples[i]["pose"], JsonReader::Key(sp, "pose")));
    }
  }

  // Ties the allowed modes to the parameter's type: a bool takes If or IfNot, a trigger only If, a
  // float Greater or Less, and an int Greater, Less, Equals or NotEqual. The parameter is stored
  // as an index, so its name need not be looked up again.
  AnimatorCondition Condition(const Json& j, const std::string& path) {
    r.Object(j, path, {"parameter", "mode", "threshold"});
    AnimatorCondition cond;
    std::string name = r.String(j, path, "parameter");
    cond.parameter = c.FindParameter(name);
    if (cond.parameter < 0)
      r.Fail(JsonReader::Key(path, "parameter"), "the name of a parameter of this graph",
             j["parameter"]);
    auto type = c.parameters_[cond.parameter].type;
    std::string mode = r.String(j, path, "mode");
    bool flag = type == AnimatorControllerParameterType::Bool ||
                type == AnimatorControllerParameterType::Trigger;
    static const std::pair<const char*, AnimatorConditionMode> kModes[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
    std::string modePath = JsonReader::Key(path, "mode");
    cond.mode = r.Choice(mode, kModes, j, path, "mode");
    bool isFlagMode =
        cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
    bool intOnly =
        cond.mode == AnimatorConditionMode::Equals || cond.mode == AnimatorConditionMode::NotEqual;
    if (flag && !isFlagMode)
      r.Fail(modePath, "If or IfNot for the bool/trigger '" + name + "'", j["mode"]);
    if (type == AnimatorControllerParameterType::Trigger &&
        cond.mode == AnimatorConditionMode::IfNot)
      r.Fail(modePath, "If for the trigger '" + name + "' (triggers are only tested for being set)",
             j["mode"]);
    if (!flag && isFlagMode)
      r.Fail(modePath, "a comparison (Greater, Less, ...) for the number '" + name + "'",
             j["mode"]);
    if (type == AnimatorControllerParameterType::Float && intOnly)
      r.Fail(modePath, "Greater or Less for the float '" + name + "'", j["mode"]);
    // Numbers are compared with a threshold, so no default is passed for it. On a flag a threshold
    // would have no meaning, and it is refused so that a mistaken condition does not pass
    // unnoticed.
    if (!flag)
      cond.threshold = r.Number(j, path, "threshold");
    else if (j.contains("threshold"))
      r.Fail(JsonReader::Key(path, "threshold"), "no threshold for If/IfNot");
    return cond;
  }

  // Needs the names of all states in the layer to be filled in already. The same rules serve state
  // and any-state transitions, with anyState choosing which fields are allowed.
  AnimatorTransition Transition(const Json& j, const std::string& path, const AnimatorLayer& layer,
                                bool anyState) {
    r.Object(j, path,
             {"to", "conditions", "duration", "exitTime", "offset", "canTransitionToSelf"});
    AnimatorTransition t;
    std::string to = r.String(j, path, "to");
    // Compares the exact name within the layer, unlike FindState: "Run" does not find "Move.Run"
    // here. The loop stops at the first match because destination is then no longer negative.
    for (std::size_t i = 0; i < layer.states.size() && t.destination < 0; ++i)
      if (layer.states[i].name == to) t.destination = static_cast<int>(i);
    if (t.destination < 0)
      r.Fail(JsonReader::Key(path, "to"), "the name of a state of layer '" + layer.name + "'",
             j["to"]);
    const Json& conds = r.Array(j, path, "conditions", false);
    for (std::size_t i = 0; i < conds.size(); ++i)
      t.conditions.push_back(
          Condition(conds[i], JsonReader::Index(JsonReader::Key(path, "conditions"), i)));
    t.duration = r.Number(j, path, "duration", 0.25f);
    if (t.duration < 0.f)
      r.Fail(JsonReader::Key(path, "duration"), "seconds, 0 or more", j["duration"]);
    // Whether the field was given is kept apart from its value, because a missing exitTime still
    // reads as 1. There is no upper limit, so 2.5 is accepted, whereas offset must stay within 0
    // to 1.
    t.hasExitTime = j.contains("exitTime");
    t.exitTime = r.Number(j, path, "exitTime", 1.f);
    if (t.exitTime < 0.f)
      r.Fail(JsonReader::Key(path, "exitTime"), "a normalized time, 0 or more", j["exitTime"]);
    t.offset = r.Number(j, path, "offset", 0.f);
    if (t.offset < 0.f || t.offset > 1.f)
      r.Fail(JsonReader::Key(path, "offset"), "a normalized time from 0 to 1", j["offset"]);
    t.canTransitionToSelf = r.Bool(j, path, "canTransitionToSelf", false);
    if (anyState && t.hasExitTime)
      r.Fail(JsonReader::Key(path, "exitTime"), "no exit time on an any-state transition");
    if (!anyState && j.contains("canTransitionToSelf"))
      r.Fail(JsonReader::Key(path, "canTransitionToSelf"), "this only on any-state transitions");
    // As any-state transitions were refused an exit time above, they need at least one condition
    // to get past this check.
    if (t.conditions.empty() && !t.hasExitTime)
      r.Fail(path, "conditions or an exitTime (a transition with neither fires every frame)");
    return t;
  }

  // The source is the full path of the state that owns the event, layer name included.
  AnimationEvent Event(const Json& j, const std::string& path, const std::string& source) {
    r.Object(j, path, {"time", "function", "float", "int", "string"});
    AnimationEvent e;
    e.time = r.Number(j, path, "time");
    if (e.time < 0.f || e.time > 1.f)
      r.Fail(JsonReader::Key(path, "time"), "a normalized time from 0 to 1", j["time"]);
    e.functionName = r.String(j, path, "function");
    e.floatParameter = r.Number(j, path, "float", 0.f);
    e.intParameter = r.Integer(j, path, "int", 0);
    e.stringParameter = r.String(j, path, "string", "");
    e.source = source;
    return e;
  }

  // Second pass over a state whose names and hashes Layer has already set. Here s is an element of
  // layer.states, so nothing may be added to that vector during this call, or the reference would
  // dangle.
  void State(const Json& j, const std::string& path, const AnimatorLayer& layer, AnimatorState& s) {
    s.tag = r.String(j, path, "tag", "");
    // Zero stands for no tag, so an untagged state does not carry the hash of an empty string.
    s.tagHash = s.tag.empty() ? 0 : AnimatorStringToHash(s.tag);
    s.length = r.Number(j, path, "length", 1.f);
    if (s.length <= 0.f)
      r.Fail(JsonReader::Key(path, "length"), "seconds, greater than 0", j["length"]);
    s.loop = r.Bool(j, path, "loop", true);
    // No range is checked here: zero and negative speeds are accepted, unlike length, which must
    // be above zero.
    s.speed = r.Number(j, path, "speed", 1.f);
    if (j.contains("speedParameter")) {
      s.speedParameter =
          NumericParameter(j["speedParameter"], JsonReader::Key(path, "speedParameter"));
      // NumericParameter also lets Int through, as blend inputs may be either type. A speed must
      // be a Float, hence this second test.
      if (c.parameters_[s.speedParameter].type != AnimatorControllerParameterType::Float)
        r.Fail(JsonReader::Key(path, "speedParameter"), "the name of a Float parameter",
               j["speedParameter"]);
    }
    if (j.contains("rootMotion"))
      Root(j["rootMotion"], JsonReader::Key(path, "rootMotion"), s.rootMotion);
    if (j.contains("pose")) Pose(j["pose"], JsonReader::Key(path, "pose"), s.pose);
    const Json& events = r.Array(j, path, "events", false);
    for (std::size_t i = 0; i < events.size(); ++i)
      s.events.push_back(
          Event(events[i], JsonReader::Index(JsonReader::Key(path, "events"), i), s.fullPath));
    // Events may be written in any order and are kept sorted by time. The stable sort leaves
    // events with equal times in file order; with times 0.5 (A), 0.2 (B), 0.5 (C) the result is B,
    // A, C.
    std::stable_sort(
        s.events.begin(), s.events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    const Json& transitions = r.Array(j, path, "transitions", false);
    for (std::size_t i = 0; i < transitions.size(); ++i)
      s.transitions.push_back(Transition(transitions[i],
                                         JsonReader::Index(JsonReader::Key(path, "transitions"), i),
                                         layer, false));
  }

  // Works in two passes, first the names of all states, then their contents. The layer is not yet
  // part of the controller, so the duplicate check compares it with earlier layers only.
  void Layer(const Json& j, const std::string& path, AnimatorLayer& layer, bool base) {
    r.Object(j, path, {"name", "weight", "ikPass", "defaultState", "states", "anyState"});
    layer.name = r.String(j, path, "name");
    if (c.FindLayer(layer.name) >= 0)
      r.Fail(JsonReader::Key(path, "name"), "a layer name not used before", j["name"]);
    // A layer above the base starts at weight 0 unless the file says otherwise, so it has to be
    // given a weight before it shows.
    layer.defaultWeight = r.Number(j, path, "weight", base ? 1.f : 0.f);
    if (layer.defaultWeight < 0.f || layer.defaultWeight > 1.f)
      r.Fail(JsonReader::Key(path, "weight"), "a weight from 0 to 1", j["weight"]);
    layer.ikPass = r.Bool(j, path, "ikPass", false);
    const Json& states = r.Array(j, path, "states", true);
    if (states.empty()) r.Fail(JsonReader::Key(path, "states"), "at least one state");
    // Names first, so that transitions may point forward.
    for (std::size_t i = 0; i < states.size(); ++i) {
      std::string sp = JsonReader::Index(JsonReader::Key(path, "states"), i);
      r.Object(states[i], sp,
               {"name", "tag", "length", "loop", "speed", "speedParameter", "rootMotion", "pose",
                "events", "transitions"});
      AnimatorState s;
      s.name = r.String(states[i], sp, "name");
      if (s.name.front() == '.' || s.name.back() == '.')
        r.Fail(JsonReader::Key(sp, "name"), "a dotted path without empty parts", states[i]["name"]);
      // Compares whole dotted names, so "Move.Run" and "Sneak.Run" can share a layer although both
      // have the short name "Run".
      for (auto& other : layer.states)
        if (other.name == s.name)
          r.Fail(JsonReader::Key(sp, "name"), "a state name not used before in the layer",
                 states[i]["name"]);
      // For the state "Move.Run" in layer "Base", the short name is "Run" and the full path
      // "Base.Move.Run". A name without a dot is its own short name.
      auto dot = s.name.rfind('.');
      s.shortName = dot == std::string::npos ? s.name : s.name.substr(dot + 1);
      s.fullPath = layer.name + "." + s.name;
      s.fullPathHash = AnimatorStringToHash(s.fullPath);
      s.shortNameHash = AnimatorStringToHash(s.shortName);
      layer.states.push_back(std::move(s));
    }
    for (std::size_t i = 0; i < states.size(); ++i)
      State(states[i], JsonReader::Index(JsonReader::Key(path, "states"), i), layer,
            layer.states[i]);
    // Without the field the first state in the list is the default. A given name must match a
    // state's name exactly, dotted parts included.
    std::string def = r.String(j, path, "defaultState", layer.states[0].name);
    layer.defaultState = -1;
    for (std::size_t i = 0; i < layer.states.size(); ++i)
      if (layer.states[i].name == def) layer.defaultState = static_cast<int>(i);
    if (layer.defaultState < 0)
      r.Fail(JsonReader::Key(path, "defaultState"),
             "the name of a state of layer '" + layer.name + "'", j["defaultState"]);
    const Json& any = r.Array(j, path, "anyState", false);
    for (std::size_t i = 0; i < any.size(); ++i)
      layer.anyState.push_back(
          Transition(any[i], JsonReader::Index(JsonReader::Key(path, "anyState"), i), layer, true));
  }

  // The order of the steps matters: conditions and blends look up parameters, and states look up
  // poses, so both must be complete before the first layer is read.
  void Graph(const Json& root) {
    r.Object(root, "", {"name", "base", "parameters", "poses", "layers"});
    c.name_ = r.String(root, "", "name");
    c.file_ = r.file();
    Parameters(root);
    if (root.contains("poses")) c.poses_ = anim_detail::ParsePoses(r, root["poses"], "poses");
    const Json& layers = r.Array(root, "", "layers", true);
    if (layers.empty()) r.Fail("layers", "at least one layer");
    for (std::size_t i = 0; i < layers.size(); ++i) {
      AnimatorLayer layer;
      // The layer is built in a local and added only when finished, so its own name does not count
      // as already used. The first layer in the list is the base layer.
      Layer(layers[i], JsonReader::Index("layers", i), layer, i == 0);
      c.layers_.push_back(std::move(layer));
    }
    // Overrides a weight given in the file; such a weight must still have passed the 0 to 1 check.
    c.layers_[0].defaultWeight = 1.f;  // the base layer always shows fully
  }
};

namespace {

// Lays `derived` over `base`: parameters and layers by name, poses by key; the rest replaced.
Json Merge(Json base, const Json& derived, const JsonReader& r) {
  // Keys found only in the base are kept, since the loop visits just the keys of the derived
  // graph.
  for (auto it = derived.begin(); it != derived.end(); ++it) {
    if (it.key() == "base") continue;
    if (it.key() == "poses" && base.contains("poses") && base["poses"].is_object() &&
        it->is_object()) {
      // A pose with the same key is replaced whole, not mixed with the old one.
      for (auto p = it->begin(); p != it->end(); ++p) base["poses"][p.key()] = *p;
    } else if ((it.key() == "parameters" || it.key() == "layers") && base.contains(it.key()) &&
               base[it.key()].is_array()) {
      if (!it->is_array()) r.Fail(it.key(), "an array", *it);
      // An item with a known name replaces the old one whole and keeps its position; others are
      // appended. Base layers Body, Arms with derived layers Arms, Face give Body, the new Arms,
      // Face, so Body remains the base layer. A derived layer must therefore repeat every state it
      // wants to keep.
      for (auto& item : *it) {
        bool replaced = false;
        for (auto& old : base[it.key()])
          if (item.is_object() && old.is_object() && item.contains("name") &&
              old.value("name", Json()) == item["name"])
            old = item, replaced = true;
        if (!replaced) base[it.key()].push_back(item);
      }
    } else {
      base[it.key()] = *it;
    }
  }
  base.erase("base");
  return base;
}

// Works from the bottom of the chain upward: the base is fully resolved before this document is
// laid over it, so the file nearest to the loaded one wins. A document without a base, or one that
// is not an object, comes back unchanged.
Json Resolve(const std::filesystem::path& file, Json doc, const JsonReader& r, int depth) {
  if (!doc.is_object() || !doc.contains("base")) return doc;
  if (!doc["base"].is_string())
    r.Fail("base", "the file name of the graph this one extends", doc["base"]);
  // Files that name each other as base would otherwise recurse until the stack runs out.
  if (depth > 8)
    r.Fail("base", "a chain of at most 8 base graphs (is there a cycle?)", doc["base"]);
  // The name is relative to the folder of the file that contains it, not to the working directory
  // or the first file loaded.
  std::filesystem::path basePath = file.parent_path() / doc["base"].get<std::string>();
  // The base gets its own reader so that errors found in it while resolving carry its file name
  // and not that of the derived graph.
  JsonReader baseReader(basePath.string());
  Json base = Resolve(basePath, anim_detail::ReadJsonFile(basePath), baseReader, depth + 1);
  // Merge indexes the base by key, which needs an object.
  if (!base.is_object()) baseReader.Fail("", "an object", base);
  return Merge(std::move(base), doc, r);
}

// The controller can be changed only while the parser runs; callers receive it as const and can
// share it.
std::shared_ptr<const AnimatorController> Build(const Json& doc, const std::string& label) {
  auto c = std::make_shared<AnimatorController>();
  JsonReader r(label);
  ControllerParser parser{r, *c};
  parser.Graph(doc);
  return c;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Load(
    const std::filesystem::path& file) {
  JsonReader r(file.string());
  Json doc = Resolve(file, anim_detail::ReadJsonFile(file), r, 0);
  // Parsing sees the merged document, so an error is labelled with the loaded file even when the
  // field came from a base, and an index such as layers 1 counts in the merged list.
  return Build(doc, file.string());
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view jsonText,
                                                                    const std::string& label) {
  Json doc = anim_detail::ParseJsonText(jsonText, label);
  // Text from memory has no folder from which a base file name could be resolved, so such a graph
  // is refused rather than built without its base.
  if (doc.is_object() && doc.contains("base"))
    JsonReader(label).Fail("base", "no base graph in text parsed from memory (use Load)");
  return Build(doc, label);
}

}  // namespace mc
