/*
 * Turns the JSON description of the controls into a checked scheme, changes its keys on request
 * and flattens it into the engine's binding table. Load reads the sticks, then the play and menu
 * actions through one shared reader, and ends with a check of keys that needs the whole play list.
 * Rebind and SetFirstKey touch only play actions marked changeable, so the menu list stays as it
 * was loaded. Table builds a new BindingTable by value on each call, so a key change reaches the
 * engine only when a fresh table is installed.
 */
#include "game/state/ControlScheme.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/ContentFile.h"

namespace mc {

namespace {
constexpr std::array<std::string_view, 9> kActionFields = {
    "id", "label", "rebind", "keys", "pads", "button", "axis", "direction", "operations"};

std::string NonEmpty(const ContentNode& n) {
  std::string s = n.String();
  if (s.empty()) n.Fail("a text that is not empty");
  return s;
}

std::vector<Key> ReadKeys(const ContentNode& action) {
  std::vector<Key> keys;
  if (!action.Has("keys")) return keys;
  auto list = action["keys"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto n = list[i];
    Key k = KeyFromName(n.String());
    if (k == Key::Unknown) n.Fail("a key name such as \"W\", \"Space\", \"LeftShift\" or \"F1\"");
    // A swap replaces only the front key, so a second copy further back would go on triggering the
    // action with the key it gave away.
    if (std::find(keys.begin(), keys.end(), k) != keys.end()) n.Fail("a key not listed twice");
    keys.push_back(k);
  }
  return keys;
}

std::vector<PadButton> ReadPads(const ContentNode& action) {
  std::vector<PadButton> pads;
  if (!action.Has("pads")) return pads;
  auto list = action["pads"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto n = list[i];
    auto p = PadButtonFromName(n.String());
    // Fail has to throw here: the next line dereferences `p` without another check.
    if (!p) n.Fail("a pad button name such as \"A\", \"LeftShoulder\", \"Start\" or \"DpadUp\"");
    pads.push_back(*p);
  }
  return pads;
}

ControlAction ReadAction(const ContentNode& n, bool changeable) {
  // Optional fields fall back to defaults when absent, so a misspelt name would pass unnoticed if
  // unknown fields were not refused.
  for (const auto& field : n.json().items())
    if (std::find(kActionFields.begin(), kActionFields.end(), field.key()) == kActionFields.end())
      n[field.key()].Fail(
          "one of the fields id, label, rebind, keys, pads, button, axis, direction, operations");
  ControlAction a;
  a.id = NonEmpty(n["id"]);
  a.label = NonEmpty(n["label"]);
  a.rebind = n.Bool("rebind", false);
  if (a.rebind && !changeable) n["rebind"].Fail("false: the menu keys cannot be changed");
  a.keys = ReadKeys(n);
  a.pads = ReadPads(n);
  if (a.keys.empty() && a.pads.empty()) n.Fail("an action with \"keys\" or \"pads\"");
  // Rebind and SetFirstKey work on the front key, so a changeable action with pads alone is not
  // enough.
  if (a.rebind && a.keys.empty())
    n["keys"].Fail("at least one key for an action the player can change");
  if (n.Has("button")) a.button = NonEmpty(n["button"]);
  if (n.Has("axis")) {
    a.axis = NonEmpty(n["axis"]);
    // "direction" is required once there is an axis and ignored without one, where it stays 0.
    // Table sends -1 to the negative side of the axis and 1 to the positive side.
    auto d = n["direction"];
    a.direction = d.Int();
    if (a.direction != -1 && a.direction != 1) d.Fail("-1 or 1");
  }
  if (n.Has("operations")) {
    auto ops = n["operations"];
    for (std::size_t i = 0; i < ops.size(); ++i) a.operations.push_back(NonEmpty(ops[i]));
  }
  if (a.button.empty() && a.axis.empty() && a.operations.empty())
    n.Fail("an action that drives a \"button\", an \"axis\" or \"operations\"");
  return a;
}

// `ids` is carried from the call for the play actions into the call for the menu, so an id is
// unique across both lists.
std::vector<ControlAction> ReadActions(const ContentNode& list, bool changeable,
                                       std::vector<std::string>& ids) {
  std::vector<ControlAction> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    out.push_back(ReadAction(list[i], changeable));
    const std::string& id = out.back().id;
    if (std::find(ids.begin(), ids.end(), id) != ids.end())
      list[i]["id"].Fail("an id no other action has (\"" + id + "\" is taken)");
    ids.push_back(id);
  }
  return out;
}

bool Uses(const ControlAction& a, Key k) {
  return std::find(a.keys.begin(), a.keys.end(), k) != a.keys.end();
}
}  // namespace

ControlScheme ControlScheme::Load(const std::filesystem::path& file) {
  nlohmann::json storage;
  auto root = ContentNode::Load(file, storage);
  ControlScheme s;
  auto deadZone = root["padDeadZone"];
  s.padDeadZone_ = deadZone.Float();
  if (s.padDeadZone_ < 0.f || s.padDeadZone_ > 0.9f) deadZone.Fail("a number from 0 to 0.9");
  auto drag = root["dragSensitivity"];
  s.dragSensitivity_ = drag.Float();
  if (s.dragSensitivity_ <= 0.f) drag.Fail("a number above 0");

  auto sticks = root["sticks"];
  for (std::size_t i = 0; i < sticks.size(); ++i) {
    auto n = sticks[i];
    StickBinding b;
    b.axis = NonEmpty(n["axis"]);
    auto pad = n["pad"];
    auto axis = PadAxisFromName(pad.String());
    if (!axis) pad.Fail("a stick axis: LeftX, LeftY, RightX, RightY, LeftTrigger or RightTrigger");
    b.pad = *axis;
    b.inverted = n.Bool("inverted", false);
    s.sticks_.push_back(b);
  }

  std::vector<std::string> ids;
  auto actions = root["actions"];
  s.actions_ = ReadActions(actions, true, ids);
  s.menu_ = ReadActions(root["menu"], false, ids);

  // The keys of a changeable action are its own, so that a swap never leaves a key doing two
  // things.
  for (std::size_t i = 0; i < s.actions_.size(); ++i) {
    const ControlAction& a = s.actions_[i];
    // Two fixed actions may share a key. A changeable one is compared with the whole play list,
    // before and after it, so a clash is found whichever of the two comes first.
    if (!a.rebind) continue;
    for (std::size_t k = 0; k < a.keys.size(); ++k)
      if (const ControlAction* other = s.UserOf(a.keys[k], &a))
        actions[i]["keys"][k].Fail("a key no other action uses (it is also a key of \"" +
                                   other->id + "\")");
  }
  return s;
}

// Searches the play actions only, so a menu id gives null and Rebind reports NoSuchAction for it.
// The pointer goes into `actions_` and must not be kept once the scheme is assigned to or
// destroyed.
const ControlAction* ControlScheme::Find(std::string_view id) const {
  for (const auto& a : actions_)
    if (a.id == id) return &a;
  return nullptr;
}

ControlAction* ControlScheme::FindMutable(std::string_view id) {
  return const_cast<ControlAction*>(std::as_const(*this).Find(id));
}

// `except` is compared by address, so it must come from this same scheme. A pointer taken from a
// copy would exclude nothing, and the action would be reported as the user of its own key.
const ControlAction* ControlScheme::UserOf(Key key, const ControlAction* except) const {
  for (const auto& a : actions_)
    if (&a != except && Uses(a, key)) return &a;
  return nullptr;
}

// With A on [W, Up] and B on [S], both changeable, Rebind(A, S) gives A [S, Up] and B [W] and
// returns Swapped with B. Rebind(A, Up) finds no other user, so it goes on to SetFirstKey. The
// refusals return before anything is written.
ControlScheme::Change ControlScheme::Rebind(std::string_view id, Key key) {
  ControlAction* a = FindMutable(id);
  if (!a || !a->rebind || a->keys.empty() || key == Key::Unknown)
    return {Change::Kind::NoSuchAction};
  const Key old = a->keys.front();
  if (old == key) return {Change::Kind::Unchanged};
  if (const ControlAction* user = UserOf(key, a)) {
    // Only first keys can trade places: a fixed action, or a changeable one that has `key` further
    // back in its list, refuses.
    if (!user->rebind || user->keys.front() != key) return {Change::Kind::Refused, user};
    // Load made the keys of a changeable action its own, so `old` can be handed over without a
    // third action holding it.
    FindMutable(user->id)->keys.front() = old;
    a->keys.front() = key;
    return {Change::Kind::Swapped, user};
  }
  SetFirstKey(id, key);
  return {Change::Kind::Moved};
}

bool ControlScheme::SetFirstKey(std::string_view id, Key key) {
  ControlAction* a = FindMutable(id);
  if (!a || !a->rebind || a->keys.empty() || key == Key::Unknown) return false;
  // One of its own other keys (Up for "Move forward") moves to the front.
  std::erase(a->keys, key);
  // The list is empty here when `key` was the action's only key, and front() on an empty vector is
  // undefined. Otherwise the front is overwritten: [W, Up] given X becomes [X, Up].
  if (a->keys.empty())
    a->keys.push_back(key);
  else
    a->keys.front() = key;
  return true;
}

BindingTable ControlScheme::Table() const {
  BindingTable t;
  t.padDeadZone = padDeadZone_;
  t.dragSensitivity = dragSensitivity_;
  // Finds the axis by name or appends it. The reference is good only until the next append to
  // `t.axes`, so callers use it at once and do not hold two.
  auto axis = [&t](const std::string& name) -> AxisBinding& {
    for (auto& a : t.axes)
      if (a.axis == name) return a;
    // An axis of keys only reads no stick.
    t.axes.push_back({name, {}, {}, PadAxis::Count, false});
    return t.axes.back();
  };
  for (const auto& s : sticks_) {
    AxisBinding& a = axis(s.axis);
    a.pad = s.pad;
    a.padInverted = s.inverted;
  }
  // One action can feed a button, an axis side and operations together. Actions naming the same
  // button merge: keys F and G from two actions end up in one binding. Operations are not merged;
  // each action adds its own entry.
  auto add = [&](const ControlAction& a) {
    if (!a.button.empty()) {
      auto it = std::find_if(t.buttons.begin(), t.buttons.end(),
                             [&a](const ButtonBinding& b) { return b.name == a.button; });
      if (it == t.buttons.end()) it = t.buttons.insert(t.buttons.end(), {a.button, {}, {}});
      it->keys.insert(it->keys.end(), a.keys.begin(), a.keys.end());
      it->pads.insert(it->pads.end(), a.pads.begin(), a.pads.end());
    }
    if (!a.axis.empty()) {
      auto& side = a.direction < 0 ? axis(a.axis).negative : axis(a.axis).positive;
      side.insert(side.end(), a.keys.begin(), a.keys.end());
    }
    if (!a.operations.empty()) t.ops.push_back({a.keys, a.pads, a.operations});
  };
  for (const auto& a : actions_) add(a);
  for (const auto& a : menu_) add(a);
  return t;
}

}  // namespace mc
