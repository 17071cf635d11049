#pragma once
// People for the city's pavements and the missions' scenes (victims, hostages, crews) and the
// base of the armed criminals: a build, an outfit and colours on the authored people
// (content/models/person_*.glb), rigid limbs that the people clip set poses (PersonPose). A
// person's origin is on the ground between the feet, +Z forward.
//
// The rig, named as the clips name it: "rootBone" (the hips), "rootBone/torso",
// "rootBone/torso/head", "rootBone/torso/leftArm", "rootBone/torso/rightArm",
// "rootBone/leftLeg" and "rootBone/rightLeg" (thighs), "rootBone/leftLeg/leftKnee" and
// "rootBone/rightLeg/rightKnee" (shins). Hands: empty anchors "leftHand" and "rightHand" at the
// end of each arm, where a carried weapon or object goes.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/render/ModelAsset.h"

namespace mc {

class GameObject;
class Transform;

enum class PersonBuild { Slim, Average, Broad, Child };
// Uniforms (police, medic, firefighter) wear their own colours; the others wear `top` and
// `bottom`. A hoodie comes with its hood up.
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
  // A balaclava (criminals): the face hidden but for the eyes.
  bool mask = false;
};

// Names as content uses them: builds "slim", "average", "broad", "child"; outfits "casual",
// "suit", "dress", "hoodie", "police", "medic", "firefighter", "worker"; hair "short", "long",
// "bald".
std::optional<PersonBuild> PersonBuildFromName(std::string_view name);
std::optional<Outfit> OutfitFromName(std::string_view name);
std::optional<HairStyle> HairStyleFromName(std::string_view name);

// The colours a person's model wears, by material slot ("skin", "hair", "top", "bottom",
// "shoes", "detail"): a uniform keeps its own top, bottom and detail.
ModelAsset::Recolour PersonColours(const PersonLook& look);

// Standing height of a build, head included.
float PersonHeightOf(PersonBuild build);

// Builds the person `name` under `parent` (at the root when null), standing, with an Animation
// holding the people clips and a PersonPose. No physics: walkers and missions add the bodies
// they need.
GameObject* BuildPerson(const PersonLook& look, const std::string& name,
                        Transform* parent = nullptr);

}  // namespace mc
