#pragma once
// The two transformations between the robot and the flying car: for each hero robot, its model
// with the car's pieces hanging from its parts, and the tweens that fold one into the other.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace mc {

// Builds the change under `parent`, inactive: robot to car (`toCar`, the effect standing at
// the robot's feet) or car to robot (standing at the car's centre), lasting `seconds`.
GameObject* BuildTransformation(GameObject* parent, const std::string& name, bool toCar,
                                float seconds);

// Robot to car starts from the pose the robot in play stands in: `robots` in the order of the
// designs.
void StartFromRobotsInPlay(GameObject* change, const std::vector<Ref<GameObject>>& robots);

}  // namespace mc
