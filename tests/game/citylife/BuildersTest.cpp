// The car and person builders: every kind of car with its rolling, steering wheels and lights,
// crashed cars, people of each build, and every pose a person takes.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "engine/anim/AnimContent.h"
#include "engine/anim/Animation.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "game/citylife/PersonPose.h"
#include "game/scenes/CarBuilder.h"
#include "game/scenes/PersonBuilder.h"
#include "game/vehicles/CarModel.h"
#include "game/vehicles/EmergencyLights.h"
#include "tests/support/EngineTestWorld.h"

namespace mc::test {
namespace {

// Builds cars and people with BuildCar and BuildPerson, then finds their parts by transform path
// and reads the components on them. Each test creates its EngineTestWorld before building
// anything, and steps it by frames or seconds where a result develops over time. The look structs
// choose the variant. CarModel then takes steering and speed, EmergencyLights reports which lamp
// is lit, and PersonPose switches poses. The tests that cover every car kind loop over this array,
// so a new kind is only covered once it is added here.
const CarKind kAllKinds[] = {CarKind::Sedan,  CarKind::Hatchback, CarKind::Van,       CarKind::Taxi,
                             CarKind::Police, CarKind::Ambulance, CarKind::FireEngine};

TEST(CarBuilder, EveryKindHasItsWheelsSteeringAndLights) {
  EngineTestWorld w;
  for (CarKind kind : kAllKinds) {
    SCOPED_TRACE(CarKindName(kind));
    EXPECT_EQ(CarKindFromName(CarKindName(kind)), kind);
    GameObject* car = BuildCar(CarLook{kind}, "Car");
    auto* model = car->GetComponent<CarModel>();
    // Stops the test here, because the lines below read through the pointer.
    ASSERT_NE(model, nullptr);
    const CarSize size = CarSizeOf(kind);
    EXPECT_EQ(model->length, size.length);
    EXPECT_EQ(model->wheelBase, size.wheelBase);
    const bool six = kind == CarKind::FireEngine;
    for (const char* wheel :
         {"Wheels/SteerFL/WheelFL", "Wheels/SteerFR/WheelFR", "Wheels/WheelRL", "Wheels/WheelRR"})
      EXPECT_NE(car->transform().Find(wheel), nullptr) << wheel;
    // Comparing two booleans checks both directions: the extra rear wheel must exist on the fire
    // engine and must be absent from every other kind.
    EXPECT_EQ(car->transform().Find("Wheels/WheelRL2") != nullptr, six);
    EXPECT_EQ(model->steering.size(), 2u);
    // An assert rather than an expect, since element 0 is read just below.
    ASSERT_EQ(model->wheelSpins.size(), 1u);
    EXPECT_EQ(model->rollClip, six ? "roll6" : "roll4");
    EXPECT_NE(model->wheelSpins[0]->State(model->rollClip), nullptr);
    // Wheels touch the ground, inside the car's length.
    Transform* rear = car->transform().Find("Wheels/WheelRL");
    // The wheel's transform sits at its axle, so a height equal to the radius puts the bottom of
    // the rim at y = 0.
    EXPECT_NEAR(rear->position().y, size.wheelRadius, 1e-4f);
    // The car is built about its middle, so half the length is the furthest a wheel may lie along
    // z in either direction.
    EXPECT_LT(std::fabs(rear->position().z), size.length / 2);
    const bool emergency =
        kind == CarKind::Police || kind == CarKind::Ambulance || kind == CarKind::FireEngine;
    EXPECT_EQ(car->transform().Find("Body/LightBar") != nullptr, emergency);
    EXPECT_EQ(car->transform().Find("Body/TaxiSign") != nullptr, kind == CarKind::Taxi);
    EXPECT_EQ(car->transform().Find("Body/Smoke"), nullptr);
  }
  // An unknown name gives an empty result, not some default kind.
  EXPECT_FALSE(CarKindFromName("tank").has_value());
}

TEST(CarBuilder, FrontWheelsSteerAndAllWheelsRollWithTheSpeedGiven) {
  EngineTestWorld w;
  GameObject* car = BuildCar(CarLook{CarKind::Van}, "Van");
  auto* model = car->GetComponent<CarModel>();
  model->SetSteerAngle(20.f);
  // No frame has run since SetSteerAngle, so the pivots must already hold the angle, in degrees
  // about y.
  for (auto& pivot : model->steering)
    EXPECT_NEAR(math::EulerAngles(pivot->transform().localRotation()).y, 20.f, 1e-3f);
  // At 6 m/s for 0.1 s, every wheel turns 0.6 m of its rim; the front ones turn under the steer.
  model->SetRollingSpeed(6.f);
  // One frame passes before the starting rotations are taken, so the measured stretch is six
  // frames of steady rolling.
  w.Frame();
  Transform* rear = car->transform().Find("Wheels/WheelRL");
  Transform* front = car->transform().Find("Wheels/SteerFL/WheelFL");
  // Local rotations are relative to the parent. The front wheel hangs under its steering pivot, so
  // the 20 degrees of steer stay out of its measured roll.
  const Quaternion rearBefore = rear->localRotation(), frontBefore = front->localRotation();
  w.Frames(6);
  // Distance over radius gives radians: with a 0.3 m wheel, 0.6 / 0.3 = 2 rad, about 115 degrees.
  // Keep the stretch short, because the angle between two rotations cannot show more than half a
  // turn.
  const float expected = 6.f * 0.1f / model->wheelRadius * math::Rad2Deg;
  EXPECT_NEAR(math::Angle(rearBefore, rear->localRotation()), expected, 2.f);
  EXPECT_NEAR(math::Angle(frontBefore, front->localRotation()), expected, 2.f);
  model->SetRollingSpeed(0.f);
  w.Frame();
  // Sampled one frame after the speed drops to zero, so that only movement after the stop counts.
  const Quaternion still = rear->localRotation();
  w.Frames(10);
  EXPECT_LT(math::Angle(still, rear->localRotation()), 1e-3f);
}

TEST(CarBuilder, ACrashedCarSmokesAndItsWheelsDoNotRoll) {
  EngineTestWorld w;
  // The third member of CarLook makes the car a wreck. Its paint is reused for the intact car, so
  // any difference in colour comes from the crash alone.
  CarLook look{CarKind::Sedan, {0.2f, 0.36f, 0.7f, 1.f}, true};
  GameObject* wreck = BuildCar(look, "Wreck");
  GameObject* intact = BuildCar(CarLook{CarKind::Sedan, look.paint}, "Intact");
  EXPECT_NE(wreck->transform().Find("Body/Smoke"), nullptr);
  auto paint = [](GameObject* car) {
    return car->transform()
        .Find("Body/Paint")
        ->gameObject()
        ->GetComponent<MeshRenderer>()
        ->material.color;
  };
  // With the blue of 0.7 shown as given on the intact car, the wreck's must come out below 0.49.
  EXPECT_LT(paint(wreck).b, paint(intact).b * 0.7f);  // scorched
  auto* model = wreck->GetComponent<CarModel>();
  // The speed is still set on the wreck, to show that it has no effect: over 20 frames a rolling
  // wheel would cover 8 * 20 / 60, about 2.7 m.
  model->SetRollingSpeed(8.f);
  Transform* rear = wreck->transform().Find("Wheels/WheelRL");
  const Quaternion before = rear->localRotation();
  w.Frames(20);
  EXPECT_LT(math::Angle(before, rear->localRotation()), 1e-3f);
}

// The renderer of a car's body part ("Paint", "Headlights").
const MeshRenderer* BodyPart(GameObject* car, const char* part) {
  Transform* t = car->transform().Find(std::string("Body/") + part);
  // Null when the body has no part of that name.
  return t ? t->gameObject()->GetComponent<MeshRenderer>() : nullptr;
}

TEST(CarBuilder, EveryKindHasAnAuthoredWreckOfItsOwnShape) {
  EngineTestWorld w;
  // Holds mesh pointers, so the comparisons below ask whether two kinds share one mesh object, not
  // whether their shapes look alike.
  std::map<CarKind, Mesh::Ptr> wrecks;
  for (CarKind kind : kAllKinds) {
    SCOPED_TRACE(CarKindName(kind));
    GameObject* intact = BuildCar(CarLook{kind}, "Car");
    GameObject* wreck = BuildCar(CarLook{kind, {}, true}, "Wreck");
    ASSERT_NE(BodyPart(wreck, "Paint"), nullptr);
    // Crumpled: not the intact body recoloured.
    EXPECT_NE(BodyPart(wreck, "Paint")->mesh, BodyPart(intact, "Paint")->mesh);
    // A wreck's lights are dead, an intact car's glow.
    EXPECT_GT(BodyPart(intact, "Headlights")->material.emission, 0.f);
    EXPECT_EQ(BodyPart(wreck, "Headlights")->material.emission, 0.f);
    wrecks[kind] = BodyPart(wreck, "Paint")->mesh;
  }
  // The taxi and the police car are saloons: their wrecks are the sedan's. Every other shape
  // has a wreck of its own.
  EXPECT_EQ(wrecks[CarKind::Taxi], wrecks[CarKind::Sedan]);
  EXPECT_EQ(wrecks[CarKind::Police], wrecks[CarKind::Sedan]);
  const CarKind shapes[] = {CarKind::Sedan, CarKind::Hatchback, CarKind::Van, CarKind::Ambulance,
                            CarKind::FireEngine};
  for (CarKind a : shapes)
    for (CarKind b : shapes) {
      // A shape always shares its mesh with itself, so only different pairs are compared.
      if (a == b) continue;
      EXPECT_NE(wrecks[a], wrecks[b]) << CarKindName(a) << " " << CarKindName(b);
    }
}

TEST(CarBuilder, EmergencyLightsTakeTurnsWhileFlashingAndStayDarkOtherwise) {
  EngineTestWorld w;
  // The fourth member of CarLook starts the light bar flashing.
  GameObject* police = BuildCar(CarLook{CarKind::Police, {}, false, true}, "Police");
  auto* lights =
      police->transform().Find("Body/LightBar")->gameObject()->GetComponent<EmergencyLights>();
  ASSERT_TRUE(lights->flashing);
  // These latch over the whole second: one frame with both lamps lit is enough to leave `both` set
  // and fail the test.
  bool red = false, blue = false, both = false;
  for (int i = 0; i < 60; ++i) {
    w.Frame();
    red |= lights->redLit();
    blue |= lights->blueLit();
    both |= lights->redLit() && lights->blueLit();
  }
  EXPECT_TRUE(red && blue);
  EXPECT_FALSE(both);
  lights->flashing = false;
  // The lamps are read after a frame has run with flashing off, not straight after the flag
  // changes.
  w.Frame();
  EXPECT_FALSE(lights->redLit() || lights->blueLit());
  // Built without asking for flashing, so the bar is present but must stay dark.
  GameObject* quiet = BuildCar(CarLook{CarKind::Ambulance}, "Ambulance");
  auto* off =
      quiet->transform().Find("Body/LightBar")->gameObject()->GetComponent<EmergencyLights>();
  w.Frames(30);
  EXPECT_FALSE(off->redLit() || off->blueLit());
}

TEST(PersonBuilder, EveryBuildHasTheRigTheClipsPoseAndHandsToHoldThings) {
  EngineTestWorld w;
  float childHeight = 0.f, adultHeight = 0.f;
  for (PersonBuild build :
       {PersonBuild::Slim, PersonBuild::Average, PersonBuild::Broad, PersonBuild::Child}) {
    PersonLook look;
    look.build = build;
    GameObject* p = BuildPerson(look, "Person");
    for (const char* limb :
         {"rootBone", "rootBone/torso", "rootBone/torso/head", "rootBone/torso/leftArm",
          "rootBone/torso/rightArm", "rootBone/leftLeg", "rootBone/rightLeg",
          "rootBone/leftLeg/leftKnee", "rootBone/rightLeg/rightKnee",
          "rootBone/torso/leftArm/leftHand", "rootBone/torso/rightArm/rightHand"})
      EXPECT_NE(p->transform().Find(limb), nullptr) << limb;
    // Feet on the ground, head at the build's height.
    w.Frame();
    Transform* head = p->transform().Find("rootBone/torso/head");
    // The head's transform sits below the crown, so the rest of the head is added: 0.31 m for
    // adults, and 0.31 * 0.86, about 0.27 m, for a child.
    EXPECT_NEAR(head->position().y + 0.31f * (build == PersonBuild::Child ? 0.86f : 1.f),
                PersonHeightOf(build), 0.1f);
    (build == PersonBuild::Child ? childHeight : adultHeight) = PersonHeightOf(build);
  }
  // Each adult build overwrites adultHeight, so the child is compared with Broad, the last adult
  // in the loop. Against a 1.8 m adult the child must be under 1.35 m.
  EXPECT_LT(childHeight, adultHeight * 0.75f);
  for (const char* outfit :
       {"casual", "suit", "dress", "hoodie", "police", "medic", "firefighter", "worker"})
    EXPECT_TRUE(OutfitFromName(outfit).has_value()) << outfit;
  EXPECT_FALSE(OutfitFromName("armour").has_value());
}

// The mesh and colour of a person's part in one material ("torso:top"), as placed.
const MeshRenderer* PartOf(GameObject* person, const char* limb, const char* material) {
  // A part is a child named after its own limb: "rootBone/torso/head" with "skin" looks up
  // "rootBone/torso/head/head:skin". The limb path must contain a slash, since the text after the
  // last one is used.
  Transform* t = person->transform().Find(
      std::string(limb) + "/" + std::string(std::strrchr(limb, '/') + 1) + ":" + material);
  return t ? t->gameObject()->GetComponent<MeshRenderer>() : nullptr;
}

TEST(PersonBuilder, APersonIsTheOutfitsModelInTheirOwnColours) {
  EngineTestWorld w;
  const Color top{0.6f, 0.1f, 0.5f, 1.f}, skin{0.4f, 0.3f, 0.2f, 1.f};
  // Pairs an outfit with the model it should be built from. Casual and Hoodie expect the same
  // model.
  struct Case {
    Outfit outfit;
    const char* model;
    bool ownTop;  // the person's top colour, or the uniform's
  } cases[] = {{Outfit::Casual, "person_casual", true},
               {Outfit::Hoodie, "person_casual", true},
               {Outfit::Police, "person_police", false},
               {Outfit::Medic, "person_medic", false},
               {Outfit::Firefighter, "person_firefighter", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    PersonLook look;
    look.outfit = c.outfit;
    look.top = top;
    look.skin = skin;
    GameObject* p = BuildPerson(look, "Person");
    const ModelAsset::Ptr model = ModelAsset::Get(c.model);
    const ModelNode& torso = model->nodes[static_cast<std::size_t>(model->FindNode("torso"))];
    const MeshRenderer* shirt = PartOf(p, "rootBone/torso", "top");
    ASSERT_NE(shirt, nullptr);
    // The model's own mesh, not a copy, so every person of a model shares the renderer's batch.
    bool fromModel = false;
    Color made;
    for (const ModelPrimitive& prim : torso.primitives)
      if (prim.mesh == shirt->mesh) {
        fromModel = true;
        // The primitive whose mesh matches also gives the material index, and so the colour
        // authored in the model, which a uniform must keep.
        made = model->materials[static_cast<std::size_t>(prim.material)].baseColor;
      }
    EXPECT_TRUE(fromModel);
    EXPECT_EQ(shirt->material.color, c.ownTop ? top : made);
    // Skin follows the person in every case, uniforms included.
    EXPECT_EQ(PartOf(p, "rootBone/torso/head", "skin")->material.color, skin);
  }
  // A balaclava darkens the head, hair and all; without one the face is the skin's.
  PersonLook masked;
  masked.mask = true;
  GameObject* criminal = BuildPerson(masked, "Criminal");
  const Color face = PartOf(criminal, "rootBone/torso/head", "skin")->material.color;
  EXPECT_NE(face, masked.skin);
  EXPECT_EQ(PartOf(criminal, "rootBone/torso/head", "hair")->material.color, face);
  // The torso has a skin part of its own, which the mask must leave alone.
  EXPECT_EQ(PartOf(criminal, "rootBone/torso", "skin")->material.color, masked.skin);  // the neck
}

TEST(PersonPose, EveryPoseHasItsClipAndPutsTheBodyWhereItBelongs) {
  EngineTestWorld w;
  using Pose = PersonPose::Pose;
  auto clips = AnimContent::Clips("people");
  // Which way the torso points, and how high the hips are, once the pose has settled.
  struct Case {
    Pose pose;
    bool upright;  // torso up, or lying along the ground
    float hips;    // 0 standing height, 1 lying height, 2 sitting height, 3 at the origin
  };
  const Case cases[] = {{Pose::Stand, true, 0},    {Pose::Walk, true, 0},
                        {Pose::Run, true, 0},      {Pose::Flee, true, 0},
                        {Pose::Stumble, true, 0},  {Pose::Fall, false, 1},
                        {Pose::Lie, false, 1},     {Pose::Sit, true, 2},
                        {Pose::Carried, false, 3}, {Pose::HandsUp, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(PersonPose::ClipOf(c.pose));
    ASSERT_NE(clips->Find(PersonPose::ClipOf(c.pose)), nullptr);
    GameObject* p = BuildPerson(PersonLook{}, "Person");
    auto* pose = p->GetComponent<PersonPose>();
    w.Frames(3);
    pose->Play(c.pose);
    // Long enough for the slowest change to settle; the fall test below expects the body to be
    // down after 1.45 s.
    w.Seconds(1.5);
    EXPECT_EQ(pose->pose(), c.pose);
    Transform* torso = p->transform().Find("rootBone/torso");
    // 1 when the torso is vertical and 0 when it is level. Above 0.7 allows a lean of about 45
    // degrees; within 0.35 of zero means at most about 20 degrees off level, face up or face down.
    const float up = glm::dot(torso->up(), math::Up);
    if (c.upright)
      EXPECT_GT(up, 0.7f);  // leaning at most as far as a stumble
    else
      EXPECT_LT(std::fabs(up), 0.35f);
    // The order must match the numbers in Case::hips: Sit's 2 picks sittingHeight and Carried's 3
    // picks 0.
    const float heights[] = {pose->hipHeight, pose->lyingHeight, pose->sittingHeight, 0.f};
    EXPECT_NEAR(p->transform().Find("rootBone")->localPosition().y,
                heights[static_cast<int>(c.hips)], 1e-3f);
    // Everyone is built in the same world, so each person is switched off before the next is
    // built.
    p->SetActive(false);
  }
}

TEST(PersonPose, AFallTakesTheBodyDownAsItTipsAndASceneCanStartLying) {
  EngineTestWorld w;
  GameObject* p = BuildPerson(PersonLook{}, "Person");
  auto* pose = p->GetComponent<PersonPose>();
  Transform* hips = p->transform().Find("rootBone");
  w.Frame();
  pose->Play(PersonPose::Pose::Fall);
  // Catches the fall midway. With hips at 0.9 m standing and 0.2 m lying, the height must be
  // between 0.4 and 0.7 m. The two heights must differ by more than 0.4 m for that band to exist.
  w.Seconds(0.45);
  // Half way down, not dropped at once nor still standing.
  EXPECT_LT(hips->localPosition().y, pose->hipHeight - 0.2f);
  EXPECT_GT(hips->localPosition().y, pose->lyingHeight + 0.2f);
  w.Seconds(1.0);
  EXPECT_NEAR(hips->localPosition().y, pose->lyingHeight, 1e-3f);

  GameObject* victim = BuildPerson(PersonLook{}, "Victim");
  // With a time of 0 the pose must apply inside Play itself, as no frame runs before the height is
  // read.
  victim->GetComponent<PersonPose>()->Play(PersonPose::Pose::Lie, 0.f);
  EXPECT_NEAR(victim->transform().Find("rootBone")->localPosition().y,
              victim->GetComponent<PersonPose>()->lyingHeight, 1e-4f);
}

}  // namespace
}  // namespace mc::test
