/*
 * Reads the enemy kinds from JSON into plain structs and hands them out by name. LoadEnemyTypes
 * checks the outer object and passes each entry to ReadType, which refuses unknown fields and then
 * reads each value through a helper that checks its range or its sound names. EnemyTypes keeps the
 * result of the first successful load, and FindEnemyType and EnemyTypeNames work on that shared
 * map.
 */
#include "game/scenes/EnemyTypes.h"

#include <nlohmann/json.hpp>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/ContentFile.h"
#include "game/scenes/ContentFields.h"

namespace mc {

namespace {

// Both bounds are allowed. The first test is written as a negation so that a NaN, which fails
// every comparison, is refused too.
float Number(const ContentNode& n, float lo, float hi) {
  float f = n.Float();
  if (!(f >= lo) || f > hi)
    n.Fail("a number from " + std::to_string(lo) + " to " + std::to_string(hi));
  return f;
}

// Both bounds are allowed, so a burst read with 1 to 50 may be either 1 or 50.
int Whole(const ContentNode& n, int lo, int hi) {
  int i = n.Int();
  if (i < lo || i > hi)
    n.Fail("a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
  return i;
}

// Clip names of content/audio.
std::vector<std::string> Clips(const ContentNode& n) {
  // The library has to be loaded before Has can tell a real name from a misspelt one.
  ClipLibrary::Load(ContentDir() / "audio");
  std::vector<std::string> out;
  for (std::size_t i = 0; i < n.size(); ++i) {
    std::string name = n[i].String();
    if (!ClipLibrary::Has(name))
      n[i].Fail("the name of a sound of content/audio, not '" + name + "'");
    out.push_back(name);
  }
  return out;
}

// Reads one kind; `name` is its key in the file, not a field of its own. The defaults in EnemyType
// do not stand in for fields here, as each one is read from the node.
EnemyType ReadType(const std::string& name, const ContentNode& t) {
  // A new field has to be added to this list as well as read below, or files that use it are
  // refused.
  ExpectOnlyFields(
      t, {"model",         "hitPoints",    "damage",       "force",         "burst",
          "burstInterval", "spread",       "movingSpread", "range",         "aimHeight",
          "faction",       "runSpeed",     "walkSpeed",    "walkAnimSpeed", "runAnimSpeed",
          "shootRange",    "attackRange",  "listenRange",  "eyeHeight",     "delayShootTime",
          "shotDuration",  "walkStepTime", "runStepTime",  "radius",        "height",
          "footSteps",     "taunts",       "alerts",       "looks"});
  EnemyType e;
  e.name = name;
  e.model = t["model"].String();
  if (e.model != "criminal" && e.model != "robot") t["model"].Fail("one of criminal, robot");
  e.hitPoints = Number(t["hitPoints"], 1.f, 100000.f);
  e.damage = Number(t["damage"], 0.f, 1000.f);
  e.force = Number(t["force"], 0.f, 10000.f);
  e.burst = Whole(t["burst"], 1, 50);
  e.burstInterval = Number(t["burstInterval"], 0.f, 5.f);
  e.spread = Number(t["spread"], 0.f, 45.f);
  e.movingSpread = Number(t["movingSpread"], 0.f, 20.f);
  e.range = Number(t["range"], 1.f, 1000.f);
  e.aimHeight = Number(t["aimHeight"], 0.f, 10.f);
  e.faction = Whole(t["faction"], 1, 2);  // 1 keeps to itself until attacked, 2 hostile
  e.runSpeed = Number(t["runSpeed"], 0.1f, 30.f);
  e.walkSpeed = Number(t["walkSpeed"], 0.1f, 30.f);
  e.walkAnimSpeed = Number(t["walkAnimSpeed"], 0.1f, 5.f);
  e.runAnimSpeed = Number(t["runAnimSpeed"], 0.1f, 5.f);
  e.shootRange = Number(t["shootRange"], 1.f, 500.f);
  e.attackRange = Number(t["attackRange"], 1.f, 2048.f);
  e.listenRange = Number(t["listenRange"], 0.f, 2048.f);
  e.eyeHeight = Number(t["eyeHeight"], 0.f, 10.f);
  e.delayShootTime = Number(t["delayShootTime"], 0.f, 10.f);
  e.shotDuration = Number(t["shotDuration"], 0.f, 10.f);
  e.walkStepTime = Number(t["walkStepTime"], 0.05f, 10.f);
  e.runStepTime = Number(t["runStepTime"], 0.05f, 10.f);
  e.radius = Number(t["radius"], 0.1f, 3.f);
  e.height = Number(t["height"], 0.5f, 10.f);
  e.footSteps = Clips(t["footSteps"]);
  e.taunts = Clips(t["taunts"]);
  e.alerts = Clips(t["alerts"]);
  ContentNode looks = t["looks"];
  // Look divides by the number of looks, so an empty list must not get through.
  if (looks.size() == 0) looks.Fail("a list of at least one look");
  for (std::size_t i = 0; i < looks.size(); ++i) {
    ContentNode l = looks[i];
    ExpectOnlyFields(l, {"body", "trim", "skin", "accent"});
    e.looks.push_back(
        {ColorOf(l["body"]), ColorOf(l["trim"]), ColorOf(l["skin"]), ColorOf(l["accent"])});
  }
  return e;
}

}  // namespace

// Wraps any index into the list, negative ones included. With 3 looks, 4 gives 1; -1 gives -1 % 3
// = -1, then -1 + 3 = 2. The list must not be empty.
const EnemyLook& EnemyType::Look(int index) const {
  const int n = static_cast<int>(looks.size());
  return looks[static_cast<std::size_t>(((index % n) + n) % n)];
}

std::map<std::string, EnemyType> LoadEnemyTypes(const std::filesystem::path& file) {
  // Declared here so that the parsed JSON outlives the nodes read from it; the returned kinds hold
  // their own strings and lists.
  nlohmann::json storage;
  ContentNode root = ContentNode::Load(file, storage);
  ExpectOnlyFields(root, {"about", "types"});
  ContentNode types = root["types"];
  if (!types.json().is_object() || types.json().empty())
    types.Fail("an object of enemy kinds by name");
  std::map<std::string, EnemyType> out;
  for (auto it = types.json().begin(); it != types.json().end(); ++it)
    out.emplace(it.key(), ReadType(it.key(), types[it.key()]));
  return out;
}

const std::map<std::string, EnemyType>& EnemyTypes() {
  // Loaded on the first call. If that throws, the static stays unset and the next call tries
  // again.
  static const std::map<std::string, EnemyType> types =
      LoadEnemyTypes(ContentDir() / "enemies" / "enemies.json");
  return types;
}

// The pointer leads into the static map, which is not changed after loading, so it may be kept for
// the rest of the run.
const EnemyType* FindEnemyType(const std::string& name) {
  const auto& types = EnemyTypes();
  auto it = types.find(name);
  return it == types.end() ? nullptr : &it->second;
}

// The map is sorted by key, so the names come out alphabetically whatever their order in the file.
std::string EnemyTypeNames() {
  std::string out;
  for (const auto& [name, type] : EnemyTypes()) out += (out.empty() ? "" : ", ") + name;
  return out;
}

}  // namespace mc
