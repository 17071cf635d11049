/*
 * Keeps the key scheme in force and the engine's binding table in step with the player's stored
 * changes. Only differences from the defaults are stored, so reading them back starts from the
 * default scheme and applies the overrides on top. Every change of scheme goes through Install.
 */
#include "game/state/ControlSettings.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/ContentFile.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "game/state/PlayerIntent.h"

namespace mc {

namespace {
// Starts as a copy of the defaults, so Current works before ApplyStored has run. Install assigns
// over this one object, so pointers to its actions should not be kept across a change.
ControlScheme& InForce() {
  static ControlScheme scheme = ControlSettings::Defaults();
  return scheme;
}

void Install(const ControlScheme& scheme) {
  InForce() = scheme;
  // Replaces the whole table, so the named axes are served again afterwards.
  Bindings() = scheme.Table();
  PlayerIntent::ServeNamedAxes();
}
}  // namespace

const ControlScheme& ControlSettings::Defaults() {
  // Loaded on the first call. If loading throws, the static stays uninitialised and the next call
  // tries again.
  static const ControlScheme defaults =
      ControlScheme::Load(ContentDir() / "input" / "bindings.json");
  return defaults;
}

const ControlScheme& ControlSettings::Current() {
  return InForce();
}

void ControlSettings::ApplyStored() {
  std::string text = PlayerPrefs::GetString(storedKey, "");
  std::vector<std::string> warnings;
  Install(text.empty() ? Defaults() : WithOverrides(Defaults(), text, warnings));
  // The stored text is read at every start of the main scene: say what is wrong with it once.
  static std::string warnedAbout;
  // Compares the text itself, so a different faulty text is reported again.
  if (warnings.empty() || text == warnedAbout) return;
  warnedAbout = text;
  for (const auto& w : warnings) Log::Warning(w);
}

ControlScheme::Change ControlSettings::Rebind(std::string_view id, Key key) {
  // Works on a copy: a refused change leaves the scheme in force untouched.
  ControlScheme scheme = InForce();
  ControlScheme::Change change = scheme.Rebind(id, key);
  using Kind = ControlScheme::Change::Kind;
  if (change.kind != Kind::Moved && change.kind != Kind::Swapped) {
    // `other` points into the scheme in force, which outlives the call.
    if (change.other) change.other = InForce().Find(change.other->id);
    return change;
  }
  PlayerPrefs::SetString(storedKey, OverridesText(scheme, Defaults()));
  Install(scheme);
  // `other` pointed into the local copy, which ends with this call. It is looked up after Install,
  // so it shows the action with its new key.
  if (change.other) change.other = InForce().Find(change.other->id);
  return change;
}

void ControlSettings::ResetToDefaults() {
  PlayerPrefs::SetString(storedKey, "{}");
  Install(Defaults());
}

std::string ControlSettings::OverridesText(const ControlScheme& scheme,
                                           const ControlScheme& defaults) {
  nlohmann::json out = nlohmann::json::object();
  // Only first keys are compared. Moving "fly" to a free X gives {"fly":{"key":"X"}}; a swap gives
  // two entries.
  for (const auto& a : scheme.actions()) {
    const ControlAction* d = defaults.Find(a.id);
    if (!a.rebind || !d || d->keys.empty() || a.keys.empty()) continue;
    if (a.keys.front() != d->keys.front())
      out[a.id] = {{"key", std::string(KeyName(a.keys.front()))}};
  }
  return out.dump();
}

ControlScheme ControlSettings::WithOverrides(const ControlScheme& defaults, const std::string& text,
                                             std::vector<std::string>& warnings) {
  // The false turns parse exceptions off; bad text comes back as a discarded value.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    warnings.push_back("the stored key bindings (\"" + storedKey +
                       "\") are not a JSON object; the default keys apply");
    return defaults;
  }
  // Names quoted as excerpts: a stored text can be megabytes long.
  auto ignored = [&warnings](const std::string& id, const std::string& why) {
    warnings.push_back("stored key binding \"" + Excerpt(id) + "\" ignored: " + why);
  };
  std::vector<std::pair<std::string, Key>> wanted;
  for (const auto& item : doc.items()) {
    const std::string& id = item.key();
    const nlohmann::json& value = item.value();
    const ControlAction* a = defaults.Find(id);
    if (!a || !a->rebind) {
      ignored(id, "no action the player can change has that id");
      continue;
    }
    // The order matters: the key is read only once the value is known to be an object that
    // contains it.
    if (!value.is_object() || !value.contains("key") || !value["key"].is_string()) {
      ignored(id, "expected {\"key\": \"NAME\"}");
      continue;
    }
    std::string name = value["key"].get<std::string>();
    Key k = KeyFromName(name);
    if (k == Key::Unknown) {
      ignored(id, "\"" + Excerpt(name) + "\" is not a key");
      continue;
    }
    wanted.emplace_back(id, k);
  }
  // All at once, since a swap stores two actions; an override whose key ends up doing two
  // things is left out, until none does.
  while (true) {
    // Each round starts from the defaults, so a dropped override gives its action the default key
    // back, which can cause a new clash. Say A has F, B has G and a fixed action has H, with A to
    // G and B to H stored: B is dropped first, returns to G, and then A is dropped too. Each round
    // returns or removes one override, so the loop ends.
    ControlScheme scheme = defaults;
    for (const auto& w : wanted) scheme.SetFirstKey(w.first, w.second);
    auto clash = wanted.end();
    const ControlAction* other = nullptr;
    for (auto it = wanted.begin(); it != wanted.end() && !other; ++it) {
      other = scheme.UserOf(it->second, scheme.Find(it->first));
      if (other) clash = it;
    }
    if (!other) return scheme;
    ignored(clash->first,
            std::string(KeyName(clash->second)) + " is also a key of \"" + other->id + "\"");
    // Comes after the warning, which still reads the entry through `clash`.
    wanted.erase(clash);
  }
}

}  // namespace mc
