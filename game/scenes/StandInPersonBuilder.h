#pragma once
// STAND-IN for the traffic work's person builder (game/scenes/PersonBuilder.h), with the same
// names and meaning for what the missions use, so that the missions switch to the real one by
// their include alone: delete this pair of files once PersonBuilder lands.
//
// People as compounds of rigid limbs that the people clip set poses: "rootBone" (the hips),
// "rootBone/torso", "rootBone/torso/head", "rootBone/torso/leftArm", "rootBone/torso/rightArm",
// "rootBone/leftLeg", "rootBone/rightLeg". A person's origin is on the ground between the feet,
// +Z forward.
#include <string>

#include "engine/core/Color.h"

namespace mc {

class GameObject;
class Transform;

enum class PersonBuild { Slim, Average, Broad, Child };
enum class Outfit { Casual, Suit, Dress, Hoodie, Police, Medic, Firefighter, Worker };
enum class HairStyle { Short, Long, Bald };

struct PersonLook {
  PersonBuild build = PersonBuild::Average;
  Outfit outfit = Outfit::Casual;
  HairStyle hairStyle = HairStyle::Short;
  Color skin{0.87f, 0.68f, 0.55f, 1.f};
  Color hair{0.22f, 0.15f, 0.10f, 1.f};
  Color top{0.25f, 0.45f, 0.70f, 1.f};
  Color bottom{0.20f, 0.22f, 0.30f, 1.f};
  Color shoes{0.15f, 0.12f, 0.10f, 1.f};
  bool mask = false;  // a balaclava (criminals)
};

// Standing height of a build, head included.
float PersonHeightOf(PersonBuild build);

// The person `name` under `parent` (at the root when null), standing, with an Animation that
// holds the people clips ("idle", "walk", "run", "GotShot") and plays "idle". No physics.
GameObject* BuildPerson(const PersonLook& look, const std::string& name,
                        Transform* parent = nullptr);

}  // namespace mc
