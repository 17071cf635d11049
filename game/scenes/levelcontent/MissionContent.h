#pragma once
// What the mission kinds of level content share: their timings, cut-scene shots, the volumes of
// the people they rescue, and the calls a cue makes. Everything a mission builds sits under one
// object named after its item, placed at the item's "at" and "yaw": positions inside a mission
// are in that frame (x to its right, z ahead, y up).
#include <string>
#include <vector>

#include "engine/core/ContentFile.h"
#include "game/missions/CutSceneCamera.h"
#include "game/missions/SceneCue.h"

namespace mc {

class GameObject;
class LevelContentItem;
class Transform;

// The mission's own object: `name` at the item's placement.
GameObject* MissionRoot(const LevelContentItem& item);

// A number of seconds (or any float) in lo..hi, the fallback when the field is absent.
float NumberOf(const ContentNode& node, const std::string& field, float fallback, float lo,
               float hi);

// A cut scene's camera under `root`: its "camera" list of shots, each {"at": [x, y, z],
// "lookAt": [x, y, z], "seconds": s} in the mission's frame. Rolling from the level's start
// unless the mission shows it itself.
GameObject* BuildMissionCamera(const LevelContentItem& item, GameObject* root, bool rolling);

// A trigger box on `object`, `size` across, its centre `centre` over the object's origin.
void AddTriggerBox(GameObject* object, const Vector3& size, const Vector3& centre);

// Makes `volume` the volume of a person to rescue, from `fields`:
//   {"person": GROUP, "destination": NAME, "pose": "lying" | "standing", "at": ..., "yaw": ...}
// It stands where the robot will stand to pick the person up, facing the person 1.4 m ahead:
// at the level's pick-up point unless `fields` has its own "at" (then it is its own pick-up point
// and carries its own map marker). Children: 0 the goal's beam, 1 the waiting person(s).
// Returns child 1. The caller checks which fields `fields` may have.
GameObject* BuildRescueVolume(const LevelContentItem& item, const ContentNode& fields,
                              GameObject* volume);
// A volume of a mission, `name` under `parent`, from the mission's victim entry `fields` (checked
// here); hidden until the mission shows it.
GameObject* BuildMissionVictim(const LevelContentItem& item, const ContentNode& fields,
                               GameObject* parent, const std::string& name);

// The "calls" of a cue: [{"do": "show" | "ShowCriminals" | "ShowPickingPosition", "on": NAME,
// "after": seconds}], linked to the items they name once the level is built.
void ReadCalls(const LevelContentItem& item, const ContentNode& list, SceneCue* cue);

}  // namespace mc
