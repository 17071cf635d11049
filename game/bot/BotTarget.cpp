/*
 * Reads a target from script words and finds its object again on request, keeping the last result
 * to save searches. A non-empty tag_ selects the nearest-by-tag search; otherwise the name or path
 * is looked up.
 */
#include "game/bot/BotTarget.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/harness/TargetFinder.h"

namespace mc {

namespace {
// "nearest" looks round again this often: enemies move, and die.
constexpr double kNearestSearchEvery = 0.25;
}  // namespace

// On failure neither the position nor the target has been changed.
bool BotTarget::Parse(const std::vector<std::string>& words, std::size_t& at, BotTarget& t,
                      std::string& error) {
  if (at >= words.size()) {
    error = "a target (an object's name or path, or nearest TAG)";
    return false;
  }
  if (words[at] == "nearest") {
    if (at + 1 >= words.size()) {
      error = "a tag after 'nearest' (nearest Enemy)";
      return false;
    }
    t.tag_ = words[at + 1];
    t.text_ = "nearest " + t.tag_;
    at += 2;
    return true;
  }
  t.name_ = t.text_ = words[at];
  at += 1;
  return true;
}

GameObject* BotTarget::Find(const Vector3& from) {
  if (!nearest()) {
    GameObject* o = last_.get();
    if (!o || !o->activeInHierarchy()) o = FindTarget(name_, false);
    last_ = o;
    return o;
  }
  GameObject* kept = last_.get();
  bool keptCounts = kept && kept->activeInHierarchy() && kept->CompareTag(tag_);
  // A target found at 10.00 s is kept until 10.25 s even if another comes closer, but one that
  // turns inactive or loses its tag is replaced at once. With nothing kept, every call searches.
  if (keptCounts && Time::unscaledTime - lastSearch_ < kNearestSearchEvery) return kept;
  lastSearch_ = Time::unscaledTime;
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (GameObject* o : GameObject::FindGameObjectsWithTag(tag_)) {
    if (!o->activeInHierarchy()) continue;
    float d = math::Distance(o->transform().position(), from);
    if (d < bestDistance) bestDistance = d, best = o;
  }
  last_ = best;
  return best;
}

}  // namespace mc
