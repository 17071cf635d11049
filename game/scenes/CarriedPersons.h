#pragma once
// The people a rescue carries. Each level's person group (the scene's "level2", "level14", ...
// named by the gameplay's code, not by level) has a look; its waiting model lies (or stands) in
// the pick-up volume and its carried model rides in the played robot's arms. Both are handed to
// the person switcher, which swaps one for the other during the pick-up.
#include <string>
#include <string_view>
#include <vector>

#include "game/scenes/PersonBuilder.h"

namespace mc {

class GameObject;
class Transform;
struct LevelScene;

// The group names the person switcher knows.
const std::vector<std::string>& PersonGroupNames();
bool IsPersonGroup(std::string_view group);
// How many people wait in the group's first pick-up (two for "level16").
int PeopleWaitingIn(std::string_view group);
// The look of person `index` of the group.
PersonLook PersonGroupLook(std::string_view group, int index = 0);

// Registers `waiting` as the group's next lying person with the switcher of `scene` (the first,
// then the second for the groups that have two), and builds the group's carried model once, in
// the played robot's arms and hidden until the switch; it is removed with `holder`. Nothing
// without a scene or a played robot.
void RegisterPersonGroup(const LevelScene* scene, std::string_view group, GameObject* waiting,
                         Transform* holder);

// The point in the robot's rig where a carried person rests on its forearms (made on first use).
GameObject* CarryAnchorOf(GameObject* robot);

}  // namespace mc
