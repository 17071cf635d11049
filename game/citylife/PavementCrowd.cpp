/*
 * Keeps a list of walkers without duplicates or ownership, and a cached reference to the player's
 * robot.
 */
#include "game/citylife/PavementCrowd.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/citylife/Pedestrian.h"
#include "game/state/Tags.h"

namespace mc {

void PavementCrowd::Join(Pedestrian* walker) {
  if (std::find(walkers_.begin(), walkers_.end(), walker) == walkers_.end())
    walkers_.push_back(walker);
}

void PavementCrowd::Leave(Pedestrian* walker) {
  std::erase(walkers_, walker);
}

PavementCrowd::~PavementCrowd() {
  // Walkers can outlive the crowd; clearing the flag lets them join another.
  for (Pedestrian* w : walkers_) w->joined_ = false;
}

GameObject* PavementCrowd::Player() {
  if (player_ && player_->activeInHierarchy() && player_->CompareTag(Tags::Player))
    return player_.get();
  // Between lookups a missing robot gives null, sparing a tag search on every call.
  if (Time::time < nextLookup_) return nullptr;
  nextLookup_ = Time::time + 0.5;
  player_ = GameObject::FindWithTag(Tags::Player);
  return player_.get();
}

}  // namespace mc
