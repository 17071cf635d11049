// The robots and the city as content: checked files, four distinct rigs, the city's pieces.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/ContentFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenes/CityBuilder.h"
#include "game/scenes/RobotBuilder.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

// Runs f and hands back the text of the ContentError it throws, or an empty string when it throws
// none. The refusal tests search this text, so a spoiled file that loads without complaint fails
// them as surely as a wrong message does. Another type of exception is not caught here and fails
// the test by itself.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

TEST(RobotContent, BadRobotFilesNameTheFieldAndTheExpectation) {
  TempDir dir;
  std::ifstream in(ContentDir() / "robots" / "robots.json");
  nlohmann::json good = nlohmann::json::parse(in);
  // spoil edits a parsed copy of the good file in place. expected is searched for inside the
  // message, so it may be just the opening part of it.
  struct Case {
    std::function<void(nlohmann::json&)> spoil;
    std::string expected;
  };
  // Indexes in the messages count from 0, as in the JSON: robots[1] is the second robot in the
  // list.
  std::vector<Case> cases{{[](nlohmann::json& j) { j["robots"][1]["health"] = -5; },
                           "robots[1].health: expected a number above 0"},
                          {[](nlohmann::json& j) { j["robots"][0]["head"] = "cone"; },
                           "robots[0].head: expected one of box, dome, visor"},
                          {[](nlohmann::json& j) {
                             j["robots"][2]["body"] = {1, 2, 0};
                           },
                           "robots[2].body: expected a colour"},
                          {[](nlohmann::json& j) { j["robots"].erase(3); },
                           "robots: expected a list of exactly 4 robots"},
                          {[](nlohmann::json& j) { j["robots"][3].erase("flySpeed"); },
                           "robots[3].flySpeed: expected a value"},
                          {[](nlohmann::json& j) { j["robots"][1]["health"] = 1e300; },
                           "robots[1].health: expected a number"},
                          {[](nlohmann::json& j) {
                             // One negative size is refused under the name of the whole list,
                             // torso, without an index.
                             j["robots"][0]["torso"] = {-0.9, 0.8, 0.55};
                           },
                           "robots[0].torso: expected sizes"},
                          {[](nlohmann::json& j) {
                             // 1e300 is a valid JSON number, but far beyond the largest float,
                             // about 3.4e38. It is reported at its own element, leg[1], unlike the
                             // negative size in torso above.
                             j["robots"][2]["leg"] = {0.3, 1e300, 0.3};
                           },
                           "robots[2].leg[1]: expected a number"},
                          // A model must be a file of content/models, named plainly.
                          {[](nlohmann::json& j) { j["robots"][1]["model"] = "robot9"; },
                           "robots[1].model: expected the name of a model in content/models"},
                          {[](nlohmann::json& j) { j["robots"][1]["model"] = "../models/robot1"; },
                           "robots[1].model: expected the name of a model in content/models"},
                          {[](nlohmann::json& j) { j["robots"][0]["model"] = "robot0.glb"; },
                           "robots[0].model: expected the name of a model in content/models"}};
  for (auto& c : cases) {
    // Each case starts from a fresh copy, so one case's damage cannot cause or hide the error of
    // the next.
    nlohmann::json j = good;
    c.spoil(j);
    auto file = dir.path() / "robots.json";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // loader opens the file. Opening it again for the next case empties it first.
    std::ofstream(file) << j.dump();
    std::string error = ErrorOf([&] { LoadRobotDesigns(file); });
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  // The shipped file itself has to load, which shows that the refusals above come from the edits
  // and not from the file they started with.
  EXPECT_EQ(LoadRobotDesigns(ContentDir() / "robots" / "robots.json").size(), 4u);
}

TEST(RobotContent, FourDistinctRobotsWithTheirRigsAndMounts) {
  TestWorld w;
  auto* cam = GameObject::Create("MainCamera");
  // Sets drop equal entries, so a size of 4 after four robots means that no two share a value.
  std::set<std::string> names;
  std::set<float> heights;
  for (int i = 0; i < 4; ++i) {
    const RobotDesign& s = RobotDesigns().at(i);
    names.insert(s.name);
    heights.insert(s.torso.x + s.leg.y + s.headSize.y);
    GameObject* r = BuildRobotObject(i, s, cam);
    EXPECT_EQ(r->name, "Robot" + std::to_string(i));
    EXPECT_EQ(r->tag, "Player");
    // The builder returns the robot switched off. Whoever wants it to run has to call
    // SetActive(true), as the HeroTest constructor does.
    EXPECT_FALSE(r->activeSelf());
    for (const char* path :
         {"rootBone", "rootBone/torso", "rootBone/torso/head", "rootBone/torso/leftArm",
          "rootBone/torso/rightArm", "rootBone/leftLeg", "rootBone/rightLeg", "MiniGun", "MiniGun2",
          "RocketLauncher", "Dust", "Hit"})
      EXPECT_NE(r->transform().Find(path), nullptr) << i << " " << path;
    EXPECT_GE(r->GetComponentsInChildren<MeshRenderer>(true).size(), 12u);
  }
  EXPECT_EQ(names.size(), 4u);
  EXPECT_EQ(heights.size(), 4u);
}

// Each robot is its authored model, in the colours of its design: a material slot renamed in
// the art scripts would leave a robot in the model's own colours.
TEST(RobotContent, EachRobotIsItsModelInItsOwnColours) {
  TestWorld w;
  // s is a copy, so the colours set below stay within this test.
  for (RobotDesign s : RobotDesigns()) {
    SCOPED_TRACE(s.name);
    ASSERT_FALSE(s.model.empty());
    // Colours of its own, not those the model was made in.
    s.body = {0.11f, 0.77f, 0.33f, 1.f};
    s.trim = {0.9f, 0.1f, 0.6f, 1.f};
    s.glow = {0.2f, 0.3f, 0.95f, 1.f};
    GameObject* r = BuildRobotModel(s, s.name);
    // A part that is not found gives Color::Clear() instead of a null dereference, so a missing
    // part shows up as a failed colour comparison.
    auto colourOf = [&](const char* part) -> Color {
      Transform* t = r->transform().Find(part);
      if (!t) return Color::Clear();
      return t->gameObject()->GetComponent<SkinnedMeshRenderer>()->material.color;
    };
    // A coloured part hangs under its bone and is named after the bone and the slot: torso:body
    // under rootBone/torso takes the design's body colour.
    EXPECT_EQ(colourOf("rootBone/torso/torso:body"), s.body);
    EXPECT_EQ(colourOf("rootBone/torso/torso:glow"), s.glow);
    EXPECT_EQ(colourOf("rootBone/leftLeg/leftLeg:trim"), s.trim);
    EXPECT_GT(r->transform()
                  .Find("rootBone/torso/torso:glow")
                  ->gameObject()
                  ->GetComponent<MeshRenderer>()
                  ->material.emission,
              0.9f);
    // The hand the game finds on the left arm; the head at the top of the torso.
    EXPECT_NE(r->transform().Find("rootBone/torso/leftArm/Hand"), nullptr);
    Transform* head = r->transform().Find("rootBone/torso/head");
    ASSERT_NE(head, nullptr);
    // The expected height is stacked up from the design's own sizes plus fixed gaps. Legs of 0.9
    // and a torso of 0.8, for example, put the head at 0.9 + 0.05 + 0.16 + 0.8 + 0.04 = 1.95.
    EXPECT_NEAR(head->position().y, s.leg.y + 0.05f + 0.16f + s.torso.y + 0.04f, 1e-3f);
  }
}

// Builds the city from its default layout for each test, with physics registered first and one
// frame run before the test body starts its queries.
class CityContent : public ::testing::Test {
 protected:
  CityContent() {
    // The layer matrix is reached through a static call and belongs to no single world, so it is
    // reset here in case an earlier test changed it.
    Physics::ResetLayerCollisionMatrix();
    w.world.AddSystem(&physics);
    env = BuildCity(GameObject::Create("Environment"));
    w.Frame();
  }
  // physics is declared after w and is therefore destroyed before it. Unregistering it here keeps
  // w from holding a pointer to a system that is already gone.
  ~CityContent() override { w.world.RemoveSystem(&physics); }
  TestWorld w{0.02f};
  PhysicsWorld physics;
  GameObject* env = nullptr;
};

TEST_F(CityContent, HoldsWaterClimbablesPadsAndLandmarks) {
  GameObject* water = env->transform().Find("Water/WaterTrigger")->gameObject();
  ASSERT_NE(water, nullptr);
  EXPECT_TRUE(water->GetComponent<BoxCollider>()->isTrigger());
  // Comparing whole sets works both ways: a missing kind of climbable fails, and so does a
  // collider with another name on layer 9. Several objects of the same name count once.
  std::set<std::string> climbables;
  for (auto* c : env->GetComponentsInChildren<BoxCollider>())
    if (c->gameObject()->layer == 9) climbables.insert(c->gameObject()->name);
  EXPECT_EQ(climbables, (std::set<std::string>{"climbObject", "climbObjectOh", "climbObjectTop",
                                               "climbObjectTopOh", "climbWall", "climbArea"}));
  for (auto& l : CityLandmarks())
    EXPECT_NE(env->transform().Find("Landmarks/" + l.name), nullptr) << l.name;
  int pads = 0;
  for (auto* r : env->GetComponentsInChildren<MeshRenderer>())
    if (r->gameObject()->name == "LandingPad") ++pads;
  EXPECT_GE(pads, 4);
  // Buildings of several heights.
  std::set<int> heights;
  for (auto* c : env->GetComponentsInChildren<BoxCollider>())
    if (c->gameObject()->name == "Building") heights.insert(static_cast<int>(c->size().y));
  EXPECT_GE(heights.size(), 8u);
}

TEST_F(CityContent, TheLevelStartPlazaIsOpen) {
  // Nothing but the ground within 12 m of the start point.
  auto hits = Physics::OverlapSphere({0.f, 2.f, -20.f}, 12.f);
  // The sphere's centre is 2 m up, so at street level it reaches sqrt(144 - 4), about 11.8 m, from
  // the start point.
  for (auto* c : hits) EXPECT_EQ(c->gameObject()->name, "Ground") << c->gameObject()->path();
  // The loop above would also pass with no hits at all. The ray, from 5 m above the street to 5 m
  // below it, proves that there is ground and that it lies at height 0.
  RaycastHit ground;
  ASSERT_TRUE(Physics::Raycast({0.f, 5.f, -20.f}, {0.f, -1.f, 0.f}, ground, 10.f));
  EXPECT_NEAR(ground.point.y, 0.f, 1e-3f);
}

TEST(CityContentFile, ABadLayoutNamesTheField) {
  TestWorld w;
  TempDir dir;
  std::ifstream in(ContentDir() / "city" / "city.json");
  const nlohmann::json good = nlohmann::json::parse(in);
  struct Case {
    std::function<void(nlohmann::json&)> spoil;
    std::string expected;
  };
  // Shared by two cases that miss the range on opposite sides: 0.2 is above the street, -3.5 is
  // below the basin floor.
  const std::string surface =
      "water.surface: expected a height below the street and above the basin floor";
  std::vector<Case> cases{
      {[](nlohmann::json& j) { j["climbables"][0]["name"] = "ladder"; },
       "climbables[0].name: expected one of climbObject"},
      {[](nlohmann::json& j) { j["water"]["surface"] = 0.2; }, surface},
      {[](nlohmann::json& j) { j["water"]["surface"] = -3.5; }, surface},
      {[](nlohmann::json& j) { j["water"].erase("surface"); }, "water.surface: expected"}};
  for (auto& c : cases) {
    nlohmann::json j = good;
    c.spoil(j);
    auto file = dir.path() / "city.json";
    std::ofstream(file) << j.dump();
    std::string error = ErrorOf([&] { BuildCity(GameObject::Create("Environment"), file); });
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

// Numbers the city cannot be built from: huge, negative or empty sizes and far-away points are
// refused with the field named, before any building work starts.
TEST(CityContentFile, SizesAndPlacesOutOfRangeAreRefused) {
  TestWorld w;
  TempDir dir;
  std::ifstream in(ContentDir() / "city" / "city.json");
  const nlohmann::json good = nlohmann::json::parse(in);
  // pointer is a JSON pointer into the layout: /streets/2 is the element that the message calls
  // streets[2].
  struct Case {
    const char* pointer;
    nlohmann::json value;
    const char* expected;
  };
  // The two huge extents fail at different checks. 1e300 does not fit a float and is refused as a
  // number, while 1e30 does fit and gets as far as the range check. 59 is just under the lower
  // limit of 60.
  const Case cases[] = {
      {"/extent", 1e300, "extent: expected a number"},
      {"/extent", 1e30, "extent: expected a number from 60 to 2000"},
      {"/extent", 59, "extent: expected a number from 60 to 2000"},
      {"/streetWidth", -14, "streetWidth: expected a number from 2 to 60"},
      {"/blockSize", 0, "blockSize: expected a number from 4 to 500"},
      {"/streets/2", 1e9, "streets[2]: expected a number from -180 to 180"},
      {"/water/size", {-100, 44}, "water.size[0]: expected a number from 1 to 360"},
      {"/water/depth", 1e300, "water.depth: expected a number"},
      {"/water/depth", 500, "water.depth: expected a depth above 1 m, at most 100 m"},
      {"/landmarks/burningTower/height", 1e9, "landmarks.burningTower.height: expected a height"},
      {"/landmarks/hospital/position",
       {0, 0, 1e6},
       "landmarks.hospital.position: expected [x, y, z] inside the city"},
      {"/landingPads/0/position", {1e300, 0, 0}, "landingPads[0].position[0]: expected a number"},
      {"/climbTower/size", {6, -4.2, 6}, "climbTower.size: expected sizes [x, y, z] above 0"},
      {"/climbables/0/size", {0, 0, 0}, "climbables[0].size: expected sizes [x, y, z] above 0"},
      {"/climbables/0/yaw", 1e20, "climbables[0].yaw: expected a number from -720 to 720"},
  };
  for (auto& c : cases) {
    nlohmann::json j = good;
    // Indexing with a JSON pointer reaches the nested field directly, and the assignment replaces
    // just that value in the copy.
    j[nlohmann::json::json_pointer(c.pointer)] = c.value;
    auto file = dir.path() / "city.json";
    std::ofstream(file) << j.dump();
    std::string error = ErrorOf([&] { BuildCity(GameObject::Create("Environment"), file); });
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.pointer << ": " << error;
  }
  // The other side: the shipped layout, with each of those fields at an edge of its range.
  nlohmann::json edges = good;
  // These three values sit exactly on limits quoted in the messages above: 2 is the narrowest
  // street, 100 the deepest water and -720 the lowest yaw. The limits themselves are therefore
  // allowed.
  edges["streetWidth"] = 2;
  edges["water"]["depth"] = 100;
  edges["climbables"][0]["yaw"] = -720;
  auto file = dir.path() / "city.json";
  std::ofstream(file) << edges.dump();
  // An empty result means that the build threw no ContentError with all three edge values in one
  // file.
  EXPECT_EQ(ErrorOf([&] { BuildCity(GameObject::Create("Environment"), file); }), "");
}

}  // namespace
}  // namespace mc::test
