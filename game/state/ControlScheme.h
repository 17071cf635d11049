#pragma once
// Which key, pad button or stick does what, from content/input/bindings.json: the actions of
// play (moving, flying, firing, the hero's own keys, the car's), the keys that work the menus,
// and the sticks. The actions marked "rebind" are the ones the player may move to another key;
// their first key is the one shown and changed. Loading validates every field; a bad file
// throws ContentError naming the file, the field and what was expected.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Bindings.h"
#include "engine/input/Input.h"

namespace mc {

// One thing the player does, the keys and pad buttons that do it, and what it drives: a named
// runtime button, one side of a key axis, and/or HUD operations.
struct ControlAction {
  std::string id;
  std::string label;
  bool rebind = false;
  std::vector<Key> keys;
  std::vector<PadButton> pads;
  std::string button;
  std::string axis;
  int direction = 0;  // -1 or 1 with an axis
  std::vector<std::string> operations;
};

struct StickBinding {
  std::string axis;
  PadAxis pad = PadAxis::LeftX;
  bool inverted = false;
};

class ControlScheme {
 public:
  static ControlScheme Load(const std::filesystem::path& file);

  // What a rebind did. `other` is the action that had the key (swapped or refusing).
  struct Change {
    enum class Kind { Unchanged, Moved, Swapped, Refused, NoSuchAction } kind;
    const ControlAction* other = nullptr;
  };
  // Gives action `id` the key `key` as its first key: a key that is another changeable
  // action's first key swaps the two; a key that anything else uses is refused.
  Change Rebind(std::string_view id, Key key);
  // Makes `key` the first key of action `id` whatever else uses it (stored overrides, which
  // are checked as a whole afterwards). False if there is no such changeable action.
  bool SetFirstKey(std::string_view id, Key key);

  const std::vector<ControlAction>& actions() const { return actions_; }
  const std::vector<ControlAction>& menu() const { return menu_; }
  const ControlAction* Find(std::string_view id) const;
  // The play action other than `except` that any of whose keys is `key`, or null. Menu keys
  // only work the menus and share keys with play freely.
  const ControlAction* UserOf(Key key, const ControlAction* except = nullptr) const;

  // The engine's table: named buttons, key and stick axes, HUD operations.
  BindingTable Table() const;

 private:
  ControlAction* FindMutable(std::string_view id);

  std::vector<ControlAction> actions_;
  std::vector<ControlAction> menu_;
  std::vector<StickBinding> sticks_;
  float padDeadZone_ = 0.18f;
  float dragSensitivity_ = 0.05f;
};

}  // namespace mc
