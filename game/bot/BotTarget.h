#pragma once
// What a bot command goes to, faces or waits for. In a script line a target is one word: an
// object's name or hierarchy path, as everywhere in a script ("FinalSpot",
// "Landmarks/hospital", "PersonHit/Victim"); or two: "nearest TAG", the nearest active object
// with that tag ("nearest Enemy").
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace mc {

class GameObject;

class BotTarget {
 public:
  // Reads a target from `words` at `at`, moving `at` past it; false (with `error`) if there
  // is none there.
  static bool Parse(const std::vector<std::string>& words, std::size_t& at, BotTarget& target,
                    std::string& error);

  // The object now, seen from `from` (for "nearest"): active, or null when there is none.
  GameObject* Find(const Vector3& from);
  // As written in the script.
  const std::string& text() const { return text_; }
  bool nearest() const { return !tag_.empty(); }

 private:
  std::string text_;
  std::string name_;  // a name or path
  std::string tag_;   // "nearest TAG"
  Ref<GameObject> last_;
  double lastSearch_ = -1.0;
};

}  // namespace mc
