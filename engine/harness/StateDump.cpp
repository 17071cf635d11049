/*
 * Gathers the active scene, the clock, the run state and the settings into one JSON value, and
 * flattens the object trees of the loaded scenes into its "objects" array. Writing to disk is a
 * thin step on top that builds the same value and prints it indented.
 */
#include "engine/harness/StateDump.h"

#include <fstream>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace mc {

using nlohmann::json;

namespace {
// Adds the object before its children, depth first, so the list is flat and "path" alone shows the
// nesting. Inactive objects are listed too; "activeSelf" true with "active" false points to an
// inactive ancestor.
void DumpObject(const GameObject* o, json& out) {
  json components = json::array();
  for (auto& c : o->components()) components.push_back(c->TypeName());
  auto p = o->transform().position();
  out.push_back({{"path", o->path()},
                 {"activeSelf", o->activeSelf()},
                 {"active", o->activeInHierarchy()},
                 {"tag", o->tag},
                 {"layer", o->layer},
                 {"position", {p.x, p.y, p.z}},
                 {"components", components}});
  for (auto& child : o->children()) DumpObject(child.get(), out);
}
}  // namespace

json DumpState(const RunStateAccess& runState) {
  Scene& scene = SceneManager::GetActiveScene();
  json prefs = json::object();
  for (auto& entry : World::current().settings().values()) {
    const std::string& key = entry.first;
    // A setting is a variant; visiting it stores the held type as its JSON counterpart.
    std::visit([&](auto&& v) { prefs[key] = v; }, entry.second);
  }
  json objects = json::array();
  World::current().ForEachLoadedScene([&](Scene& s) {
    for (auto* root : s.GetRootGameObjects()) DumpObject(root, objects);
  });
  return {{"scene", {{"name", scene.name()}, {"buildIndex", scene.buildIndex()}}},
          {"time", Time::time},
          {"unscaledTime", Time::unscaledTime},
          {"timeScale", Time::timeScale},
          {"frame", Time::frameCount},
          {"run", runState.read ? runState.read() : json::object()},
          {"prefs", prefs},
          {"objects", objects}};
}

bool WriteStateDump(const std::filesystem::path& file, const RunStateAccess& runState) {
  std::ofstream out(file);
  // If the file did not open, this output does nothing and the check below reports it.
  out << DumpState(runState).dump(2) << '\n';
  if (!out) {
    Log::Error("could not write the state dump to " + file.string());
    return false;
  }
  return true;
}

}  // namespace mc
