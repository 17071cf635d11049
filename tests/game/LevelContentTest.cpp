// Each level's own content: built from its file under one "LevelContent" of the played level,
// placed on the city's landmarks, and refused with one clear line when its file is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/ContentFile.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/combat/AI.h"
#include "game/combat/WaypointGroup.h"
#include "game/flow/LevelModel.h"
#include "game/scenes/CityBuilder.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/Landmarks.h"
#include "game/scenes/levelcontent/LevelContent.h"
#include "game/scenes/levelcontent/LevelContentLoader.h"
#include "game/state/GameConstants.h"
#include "tests/support/EngineTestWorld.h"

namespace mc::test {
namespace {

// A missing or malformed file makes the parser throw, so a test reading it fails at once instead
// of going on with empty data.
nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

// Gives the message of the ContentError that `f` throws, or an empty string when it runs through.
// Other exceptions are not caught here, so a crash of another sort cannot pass for a refused file.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

// Every object of the active scene called `name`, active or not.
void Collect(GameObject* o, const std::string& name, std::vector<GameObject*>& out) {
  // A parent goes in before its children, and the walk does not stop at a match, so a second
  // object of the same name further down is found too.
  if (o->name == name) out.push_back(o);
  for (auto& child : o->children()) Collect(child.get(), name, out);
}
// Starts from the root objects and walks down itself, so inactive branches count as well. The
// tests below use the length of the result to prove that exactly one object of a name exists.
std::vector<GameObject*> AllNamed(const std::string& name) {
  std::vector<GameObject*> out;
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
    Collect(root, name, out);
  return out;
}

// Expects an array of at least three numbers. The callers check is_array() first, because a
// position may also be an object that names a landmark.
Vector3 Vec(const nlohmann::json& a) {
  return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}

// Whether `o` faces `yaw` degrees from north (compared by its forward direction).
bool Faces(const GameObject* o, float yaw) {
  // Comparing directions rather than angles makes 270 and -90 the same facing. The limit of 1e-3
  // on the distance between two unit vectors is about 0.06 degrees. A tilt up or down fails too,
  // but a roll about the forward axis would go unnoticed.
  return math::Distance(o->transform().forward(), math::Euler(0.f, yaw, 0.f) * math::Forward) <
         1e-3f;
}

// Plays levels in the real "GamePlay" scene. Each Play() loads the scene anew, so pointers taken
// from an earlier call must not be used after the next one.
class PlayedLevel : public ::testing::Test {
 protected:
  // Starts `level` as a card press would and runs its first frame.
  void Play(int level) {
    // The reset comes before the level is chosen, so that it cannot undo the two settings below.
    GameConstants::ResetForNewRun();
    RegisterGameScenes();
    PlayerPrefs::SetInt("Active", 0);
    // Both globals have to be set before the scene loads, because the set-up picks the level to
    // build from currentLevel while the scene starts.
    GameConstants::currentLevel = level;
    GameConstants::PlayLevel = true;
    w.world.LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
    w.Frame();
    handler = GameObject::Find("LevelHandler");
    // ASSERT_NE leaves the function with a plain return, which is why Play() has to return void.
    ASSERT_NE(handler, nullptr);
  }
  // Looks the content up by path, for example "Level6/LevelContent", and gives null when that
  // level has none. The tests rely on the null to show that a level's content is gone.
  GameObject* Content(int level) const {
    Transform* t = handler->transform().Find("Level" + std::to_string(level) + "/LevelContent");
    return t ? t->gameObject() : nullptr;
  }
  // Goes by child index where Content() goes by name, so the level objects must stand under
  // "LevelHandler" in level order, with level 0 first.
  LevelModel* Model(int level) const {
    return handler->transform().GetChild(level)->gameObject()->GetComponent<LevelModel>();
  }

  // Declared first, so the world exists before any test body creates or loads objects.
  EngineTestWorld w;
  GameObject* handler = nullptr;
};

// Plays each level in turn and compares the built objects with the JSON read directly from the
// level's file, so the loader is not checked against its own reading.
TEST_F(PlayedLevel, OnlyThePlayedLevelGetsItsContentFromItsFile) {
  const int levels =
      static_cast<int>(ReadJson(ContentDir() / "levels" / "levels.json")["levels"].size());
  // Keeps the loop from passing with little or nothing to check. Levels count from 0, so 21 of
  // them reach level 20, the highest one the next test plays.
  ASSERT_GE(levels, 21);
  for (int level = 0; level < levels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Play(level);
    std::vector<GameObject*> contents = AllNamed(kLevelContentName);
    // The search covers the whole scene, so a single hit proves that no other level was given
    // content. Together with the next check it also proves that the hit hangs under the right
    // level.
    ASSERT_EQ(contents.size(), 1u);
    GameObject* content = Content(level);
    ASSERT_EQ(contents[0], content);
    // Built now, shown with the level's model when the robot is placed.
    EXPECT_FALSE(content->activeInHierarchy());

    // Every item of the file has its object, and nothing else is there.
    nlohmann::json items = ReadJson(LevelContentFile(level))["items"];
    // `expected` follows the order of the file and `built` the order of the children, so comparing
    // the two lists at the end catches missing, extra and reordered objects in one go.
    std::vector<std::string> expected, built;
    // The items are not const, so asking one for an "at" it lacks adds a null instead of failing.
    // Null is no array, and such an item then has only its name and order checked.
    for (auto& item : items) {
      std::string kind = item["kind"];
      // Three kinds carry no name in the file and get a fixed one: an item of kind "start" must
      // become an object called "StartPosition". The other kinds use the name they give
      // themselves.
      expected.push_back(kind == "start"      ? "StartPosition"
                         : kind == "pickUp"   ? "PickingPosition"
                         : kind == "carStart" ? "CarStartPosition"
                                              : item["name"].get<std::string>());
      if (kind == "markerGroup" || kind == "checkPointCourse") {
        Transform* group = content->transform().Find(expected.back());
        ASSERT_NE(group, nullptr);
        // A course also holds its bar beside its points.
        if (kind == "markerGroup") {
          // With the count equal and each numbered point found below, a marker group can hold
          // nothing but its points.
          ASSERT_EQ(group->childCount(), static_cast<int>(item["points"].size()));
        }
        for (std::size_t i = 0; i < item["points"].size(); ++i) {
          // Points are numbered from 0 in the order of the file, so the first one is "Point0".
          Transform* point = group->Find("Point" + std::to_string(i));
          ASSERT_NE(point, nullptr) << expected.back() << " point " << i;
          auto& at = item["points"][i]["at"];
          // A position given by landmark is an object, not an array. Working it out here would
          // only repeat the loader's sums, so those places are checked against fixed numbers in
          // the next test.
          if (!at.is_array()) continue;
          EXPECT_LT(math::Distance(point->position(), Vec(at)), 1e-3f)
              << expected.back() << " point " << i;
        }
      } else if (item["at"].is_array()) {
        auto& at = item["at"];
        Transform* marker = content->transform().Find(expected.back());
        ASSERT_NE(marker, nullptr) << expected.back();
        EXPECT_LT(math::Distance(marker->position(), Vec(at)), 1e-3f);
        // An item without a yaw must face north, the same as yaw 0.
        EXPECT_TRUE(Faces(marker->gameObject(), item.value("yaw", 0.f)));
      }
    }
    for (auto& child : content->children()) built.push_back(child->name);
    // Equal only if names, count and order all agree.
    EXPECT_EQ(built, expected);

    // The model's markers are the content's.
    LevelModel* model = Model(level);
    // Each level must have a start, whatever its type. The pick-up below is demanded only of
    // rescue and dual levels.
    ASSERT_TRUE(model->startPosition);
    // The parent shows that the model points at the marker just built and not at some other object
    // of the scene.
    EXPECT_EQ(model->startPosition->transform().parent(), &content->transform());
    if (model->isRescueLevel || model->isDualLevel) {
      ASSERT_TRUE(model->pickingPosition);
      EXPECT_EQ(model->pickingPosition->transform().parent(), &content->transform());
    }
  }
}

// The expected places are fixed numbers instead of sums over the landmarks, so a mistake in
// turning or adding offsets cannot cancel itself out. Moving a landmark in city.json means working
// the affected rows out again.
TEST_F(PlayedLevel, MarkersStandOnTheLandmarksTheDataNames) {
  // Where the roster puts each mission, worked out by hand from city.json.
  struct Case {
    int level;
    const char* path;  // under LevelContent
    // World position in city metres, after the landmark's own place and facing have been applied.
    Vector3 at;
    // World facing in degrees: the landmark's yaw plus the item's own.
    float yaw;
  };
  // Heights add up the same way as places: the pick-up on the tower roof stands at 37.3 m, and the
  // last row's check point at 49.3 m is 12 m above that height.
  const Case cases[] = {
      {0, "StartPosition", {0, 0, -20}, 0},  // the plaza start
      {12, "StartPosition", {0, 0, -20}, 0},
      // On the burning tower's roof (37 m plus the roof slab), away from the fire.
      {6, "PickingPosition", {-51, 37.3f, -51}, 225},
      // In front of the pumps; the station faces east, so "ahead" is +X and the yaw adds up.
      {9, "PickingPosition", {-53, 0, 0}, 270},
      // The police station's yard, facing its door.
      {12, "PickingPosition", {60, 0, -50}, 180},
      {13, "PickingPosition", {63, 0, -49}, 180},
      {16, "PickingPosition", {150, 0, 0}, 270},  // the ring road's east side
      // The hospital faces south: its ambulance bay lies south of it.
      {1, "FinalSpot", {0, 0, 51}, 180},
      {16, "FinalSpot", {0, 0, 51}, 180},
      // The course's first check point hangs 8 m over the plaza pad.
      {20, "CheckPoints/Point0", {12, 8, -4}, 0},
      {20, "CheckPoints/Point3", {-47, 49.3f, -47}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + c.path);
    // Some levels appear in two rows. Each row still loads the scene afresh, so no row depends on
    // the one before it.
    Play(c.level);
    Transform* marker = Content(c.level)->transform().Find(c.path);
    ASSERT_NE(marker, nullptr);
    // On failure only x and z are printed; a wrong height shows up as a failure with both of them
    // right.
    EXPECT_LT(math::Distance(marker->position(), c.at), 1e-3f)
        << marker->position().x << ", " << marker->position().z;
    EXPECT_TRUE(Faces(marker->gameObject(), c.yaw));
  }
}

// Covers three ways to start again: the scene loaded anew for another level, the same level set up
// again on living objects, and another level set up on those same objects.
TEST_F(PlayedLevel, ALevelStartedAnewLeavesNothingOfTheOneBefore) {
  Play(6);
  // A Ref turns false once its object is destroyed, whereas a raw pointer would keep its old value
  // and could not be tested after the reload.
  Ref<GameObject> before = Content(6);
  Ref<GameObject> beforePickUp = Model(6)->pickingPosition.get();
  ASSERT_TRUE(before);

  // Next level: "GamePlay" is loaded again for level 9.
  Play(9);
  // Both the content and a marker inside it have to be gone, so nothing can still hold on to the
  // old pick-up.
  EXPECT_FALSE(before);
  EXPECT_FALSE(beforePickUp);
  EXPECT_EQ(Content(6), nullptr);
  ASSERT_NE(Content(9), nullptr);
  EXPECT_EQ(AllNamed(kLevelContentName).size(), 1u);

  // The set-up started again on the same objects: the same level keeps its content ...
  GameObject* nine = Content(9);
  // (level 9's victim will ride in the robot's arms)
  ASSERT_EQ(AllNamed("Carried_level1").size(), 1u);
  // Switching the handler off and on runs its set-up again without loading the scene, so this is
  // the path where old content could pile up.
  handler->SetActive(false);
  handler->SetActive(true);
  w.Frame();
  EXPECT_EQ(Content(9), nine);
  // ... another level replaces it.
  handler->SetActive(false);
  // Changed while the handler is off, so that the set-up reads the new level when it is switched
  // on again.
  GameConstants::currentLevel = 12;
  handler->SetActive(true);
  // Checked before a frame has run: the new level's markers must be linked as soon as the handler
  // is active. That the old content has disappeared is checked only after the next frame, which
  // gives the destroyed objects time to go.
  ASSERT_TRUE(Model(12)->startPosition);
  EXPECT_EQ(Model(12)->startPosition->transform().parent()->gameObject(), Content(12));
  w.Frame();
  EXPECT_EQ(Content(9), nullptr);
  // The model of level 9 lives on while its content is gone, so its reference must have become
  // empty.
  EXPECT_FALSE(Model(9)->pickingPosition);
  EXPECT_EQ(AllNamed(kLevelContentName).size(), 1u);
  // ... and what it had put in the robot's arms goes with it.
  EXPECT_TRUE(AllNamed("Carried_level1").empty());
  // The number in these names is not the mission's: level 9 has "Carried_level1" and level 12 has
  // "Carried_level9". Exactly one may be left, the new level's.
  EXPECT_EQ(AllNamed("Carried_level9").size(), 1u);
  EXPECT_NE(Content(12), nullptr);
}

// The city's landmarks and the lookup level content uses.
class CityLandmarksTest : public ::testing::Test {
 protected:
  // Builds the city without any level or "GamePlay" scene. The environment is switched off here,
  // so these tests also show that landmarks are found in an inactive tree.
  CityLandmarksTest() {
    env = BuildCity(GameObject::Create("Environment"));
    env->SetActive(false);  // as in "GamePlay" until a level opens
  }
  // The world has to exist before the constructor creates the first object. Members are made
  // before the constructor's body runs, so it does.
  TestWorld w;
  GameObject* env = nullptr;
};

// Takes the list of landmarks as the layout gives them and looks each one up among the built
// objects, so data and scene are compared place by place and facing by facing.
TEST_F(CityLandmarksTest, EachStandsWhereTheLayoutPutsIt) {
  std::vector<CityLandmark> listed = CityLandmarks();
  // Stops an empty or shortened list from passing the loop without real checks.
  ASSERT_GE(listed.size(), 13u);
  for (const CityLandmark& l : listed) {
    SCOPED_TRACE(l.name);
    GameObject* found = FindLandmark(env, l.name);
    ASSERT_NE(found, nullptr);
    EXPECT_LT(math::Distance(found->transform().position(), l.position), 1e-3f);
    EXPECT_TRUE(Faces(found, l.yaw));
  }
  // A building's parts keep the facing and place the layout gives them under their turned
  // landmark: the petrol station (facing east) has its kiosk 12 m behind it, to the west.
  GameObject* kiosk = env->transform().Find("Landmarks/petrolPump/Kiosk")->gameObject();
  // The station faces +X, so behind it is -X: from x = -60, going 12 m back gives -72.
  EXPECT_LT(math::Distance(kiosk->transform().position(), Vector3(-72, 2, 0)), 1e-3f);
  EXPECT_TRUE(Faces(kiosk, 90.f));
  // The builder's own: the roofs and roof pads of the landmark buildings.
  for (const char* derived : {"burningTowerRoof", "hospitalPad", "policeStationPad"})
    EXPECT_NE(FindLandmark(env, derived), nullptr) << derived;
}

TEST_F(CityLandmarksTest, TheLookupFindsLandmarksOnly) {
  // Shows that the lookup works at all, so that the nulls expected below mean a refusal and not a
  // broken search.
  EXPECT_NE(FindLandmark(env, "hospital"), nullptr);
  // A building's parts and other city objects are not landmarks.
  ASSERT_NE(env->transform().Find("Landmarks/hospital/Wing"), nullptr);
  // Transform::Find accepts such a path, as the line above shows, but the landmark lookup must
  // not, or level files could tie themselves to the parts of a building.
  EXPECT_EQ(FindLandmark(env, "hospital/Wing"), nullptr);
  EXPECT_EQ(FindLandmark(env, "Wing"), nullptr);
  EXPECT_EQ(FindLandmark(env, "Water"), nullptr);
  EXPECT_EQ(FindLandmark(env, ""), nullptr);
  EXPECT_EQ(FindLandmark(env, "Hospital"), nullptr);  // names are exact
  // With no environment the lookup answers null instead of failing.
  EXPECT_EQ(FindLandmark(nullptr, "hospital"), nullptr);
  std::vector<std::string> names = LandmarkNames(env);
  // The names come sorted, which agrees with the refusal text tested further down, where the list
  // of landmarks begins with burningTower.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_NE(std::find(names.begin(), names.end(), "plazaStart"), names.end());
}

// Works on a changed copy in a temporary folder, so the real city layout stays as it is.
TEST_F(CityLandmarksTest, ALayoutWithTwoLandmarksOfOneNameIsRefused) {
  TempDir dir;
  nlohmann::json layout = ReadJson(ContentDir() / "city" / "city.json");
  // Gives the second landing pad a name that is already in use. The error has to point at this
  // later entry, index 1, and not at the first holder of the name.
  layout["landingPads"][1]["name"] = "plazaPad";
  auto file = dir.path() / "city.json";
  // The stream is a temporary and closes at the end of this statement, so the whole text is on
  // disk before BuildCity reads it.
  std::ofstream(file) << layout.dump();
  std::string error = ErrorOf([&] { BuildCity(GameObject::Create("Environment"), file); });
  // The message gives the file, then the path of the field, then what was expected there. The
  // refusals of level files below follow the same form.
  EXPECT_NE(error.find(file.string() + ": landingPads[1].name: expected a name no other landmark"),
            std::string::npos)
      << error;
}

// A level's content file spoilt one way at a time, built against the real city.
class LevelContentFileTest : public CityLandmarksTest {
 protected:
  // Builds `items` for a level of the given type; returns the error, empty if it built.
  std::string Build(const nlohmann::json& doc, bool rescue = false) {
    // Each call makes a new level object, and `model` then points at that one, so a test that
    // builds twice must read its results from the latest call. The level stays inactive, as levels
    // are before they are shown.
    auto* level = GameObject::Create("Level5");
    level->SetActive(false);
    model = level->AddComponent<LevelModel>();
    // Set before building, because a rescue level must have a 'pickUp' item and the builder
    // refuses the file without one.
    model->isRescueLevel = rescue;
    std::ofstream(file) << doc.dump();
    // When the builder throws, the assignment never happens and `content` keeps its former value.
    // A test that expects a refusal therefore has to clear it first.
    return ErrorOf([&] { content = BuildLevelContent(model, file, env); });
  }
  TempDir dir;
  // Has to come after `dir`, since members are initialised in the order they are declared and this
  // one asks `dir` for its path.
  std::filesystem::path file = dir.path() / "level05.json";
  LevelModel* model = nullptr;
  GameObject* content = nullptr;
};

TEST_F(LevelContentFileTest, AGoodFileBuilds) {
  nlohmann::json good = ReadJson(ContentDir() / "levels" / "level12.json");
  // Built as a rescue level, which this file can satisfy because it holds a pick-up.
  EXPECT_EQ(Build(good, true), "");
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->name, kLevelContentName);
  EXPECT_EQ(model->pickingPosition->transform().parent(), &content->transform());
  // Items may also sit in plain city metres, and groups may mix both.
  nlohmann::json mixed = R"({"items": [
      {"kind": "start", "at": [1, 2, 3], "yaw": 90},
      {"kind": "markerGroup", "name": "Patrol", "points": [
          {"at": [5, 0, 5]}, {"at": {"landmark": "hospital"}, "yaw": 10}]}]})"_json;
  // Not a rescue this time, so a start alone is enough and the missing pick-up is no error.
  EXPECT_EQ(Build(mixed), "");
  EXPECT_LT(math::Distance(model->startPosition->transform().position(), Vector3(1, 2, 3)), 1e-4f);
  EXPECT_TRUE(Faces(model->startPosition.get(), 90.f));
  Transform* second = content->transform().Find("Patrol/Point1");
  ASSERT_NE(second, nullptr);
  // Without an offset the point stands on the landmark itself, here at z = 64. The hospital's
  // final spot at z = 51 in the test above lies 13 m ahead of it, to the south.
  EXPECT_LT(math::Distance(second->position(), Vector3(0, 0, 64)), 1e-3f);
  EXPECT_TRUE(Faces(second->gameObject(), 190.f));  // the hospital's facing plus 10
  // A place may lie anywhere over the city's ground, up to its edge.
  EXPECT_EQ(Build(R"({"items": [{"kind": "start", "at": [179.5, 499, -179.5]}]})"_json), "");
}

// The gang has one member for each behaviour: one that patrols, one that hunts and one that
// watches its post. The marker group is listed before the gang because a patrol may only name a
// group that came earlier.
TEST_F(LevelContentFileTest, AnEnemiesItemBuildsItsGangWithItsPatrols) {
  nlohmann::json gang = R"({"items": [
      {"kind": "start", "at": [0, 0, -20]},
      {"kind": "markerGroup", "name": "Beat", "points": [{"at": [5, 0, 5]}, {"at": [-5, 0, 5]}]},
      {"kind": "enemies", "name": "realCriminals", "members": [
          {"type": "criminal", "at": [1, 0, 2], "yaw": 90, "patrol": "Beat", "firstWaypoint": 2,
           "patrolOnce": true, "run": true},
          {"type": "robot", "at": {"landmark": "hospital", "offset": [0, 0, 10]}, "hunts": true},
          {"type": "criminal", "at": [3, 0, 3], "watch": true}]},
      {"kind": "enemies", "name": "Reinforcements", "hidden": true, "members": [
          {"type": "criminal", "at": [9, 0, 9]}]}]})"_json;
  ASSERT_EQ(Build(gang), "");
  Transform* group = content->transform().Find("realCriminals");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->childCount(), 3);
  struct Expect {
    const char* name;
    bool hunts, watches, patrols;
  };
  // A member's name is its type with a capital and its index in the whole list. The index does not
  // start again for each type, so the second criminal is "Criminal2" and there is no "Criminal1".
  const Expect expect[] = {{"Criminal0", false, false, true},
                           {"Robot1", true, false, false},
                           {"Criminal2", false, true, false}};
  for (const Expect& e : expect) {
    SCOPED_TRACE(e.name);
    Transform* t = group->Find(e.name);
    ASSERT_NE(t, nullptr);
    auto* ai = t->gameObject()->GetComponent<AI>();
    ASSERT_NE(ai, nullptr);
    // Asks for the object's own flag, because the level above it is inactive and
    // activeInHierarchy() would be false for everybody.
    EXPECT_TRUE(t->gameObject()->activeSelf());  // it starts with the level
    EXPECT_EQ(ai->huntPlayer, e.hunts);
    EXPECT_EQ(ai->standWatch, e.watches);
    // The group is set only for the member that names a patrol; the other two must be left without
    // one.
    EXPECT_EQ(static_cast<bool>(ai->waypointGroup), e.patrols);
  }
  auto* patroller = group->Find("Criminal0")->gameObject()->GetComponent<AI>();
  // The patrol is given by name in the file and has to end up as the very group object built from
  // the item "Beat".
  EXPECT_EQ(patroller->waypointGroup->gameObject(),
            content->transform().Find("Beat")->gameObject());
  EXPECT_EQ(patroller->waypointGroup->count(), 2);
  // Waypoints count from 1, unlike the objects "Point0" and "Point1", and the number is passed on
  // as written. So 2 is the last point of this two-point patrol.
  EXPECT_EQ(patroller->firstWaypoint, 2);
  EXPECT_TRUE(patroller->patrolOnce);
  // The file says "run" while the component stores the opposite, so run = true must turn walking
  // off.
  EXPECT_FALSE(patroller->walkOnPatrol);
  EXPECT_TRUE(Faces(patroller->gameObject(), 90.f));
  // Offsets turn with their landmark. The hospital faces south, so 10 m ahead of z = 64 is z = 54,
  // not 74.
  EXPECT_LT(math::Distance(group->Find("Robot1")->position(), Vector3(0, 0, 54)), 1e-3f);
  // A hidden gang waits for a mission to show it.
  Transform* later = content->transform().Find("Reinforcements");
  ASSERT_NE(later, nullptr);
  // Its own flag has to be off: only then does it stay hidden when the level itself is shown.
  EXPECT_FALSE(later->gameObject()->activeSelf());
}

// A check-point course and the flying-car tutorial that starts it, for the cases below.
nlohmann::json Course() {
  // Gives no radius, so the cases built on it also depend on that field being optional.
  return R"({"kind": "checkPointCourse", "name": "Rings", "points": [{"at": [0, 9, 0]}]})"_json;
}
nlohmann::json Tutorial() {
  // Valid only after a 'carStart' and the course "Rings". The cases leave out or spoil one of
  // these at a time, so the name here must match the one in Course().
  return R"({"kind": "flyingCarTutorial", "name": "Lesson", "course": "Rings", "at": [0, 0, 0],
             "texts": ["drive", "respawn", "fly", "lift", "steer"]})"_json;
}

nlohmann::json Spawns() {
  // Three points, so the valid spawn point numbers in a battle are 0 to 2.
  return R"({"kind": "markerGroup", "name": "Spawns",
             "points": [{"at": [0, 0, 30]}, {"at": [30, 0, 0]}, {"at": [-30, 0, 0]}]})"_json;
}
nlohmann::json Battle() {
  // A sound battle as long as "Spawns" is listed before it. The two numbers under "enemies" are
  // the fewest and the most of a wave.
  return R"({"kind": "battle", "name": "Fight", "at": [0, 0, 0], "spawnPoints": "Spawns",
             "enemies": [2, 3], "waves": 2})"_json;
}

// Each case takes a good file, spoils one thing in it and names the text the refusal must contain.
// The fixed indices used below, such as items[1] or items[4], depend on the order of items in
// level12.json, so reordering that file means changing the cases.
TEST_F(LevelContentFileTest, ABadFileNamesTheFieldAndWhatWasExpected) {
  // Level 12's file: a start, a pick-up at the police station, a final spot at the hospital, and
  // the heist's items after them.
  const nlohmann::json good = ReadJson(ContentDir() / "levels" / "level12.json");
  // Where an item added at the end lands.
  const std::string added = "items[" + std::to_string(good["items"].size()) + "]";
  // For cases that append two or three items: with N items in the good file, the first lands at N,
  // the second at N + 1 and the third at N + 2. Taking N from the file lets the level grow at its
  // end without touching these cases.
  const std::string added1 = "items[" + std::to_string(good["items"].size() + 1) + "]";
  const std::string added2 = "items[" + std::to_string(good["items"].size() + 2) + "]";
  struct Case {
    // Shown in the trace when a case fails, so it should tell the cases apart.
    const char* what;
    // Changes the case's own copy of the document in place.
    std::function<void(nlohmann::json&)> spoil;
    std::string expected;
  };
  // The expected texts are searched for as parts of the message. Some stop early, for example
  // right after the first landmark, so that adding more landmarks does not break them.
  const std::vector<Case> cases{
      {"unknown kind", [](auto& j) { j["items"][1]["kind"] = "enemy"; },
       "items[1].kind: expected one of start, pickUp, marker, markerGroup, carStart, "
       "checkPointCourse, flyingCarTutorial, enemies, battle, meteorZone, pickUpVolume, "
       "finalSpot, dropOff, cue, personHit, carAccident, ambulanceBreakdown, rooftopFire, "
       "petrolPumpBlast, criminals, heist, robotTutorial, not 'enemy'"},
      {"kind missing", [](auto& j) { j["items"][2].erase("kind"); },
       "items[2].kind: expected a value"},
      {"unknown landmark", [](auto& j) { j["items"][1]["at"]["landmark"] = "hospitl"; },
       "items[1].at.landmark: expected the name of a city landmark (one of burningTower,"},
      {"a building's part is no landmark",
       [](auto& j) { j["items"][1]["at"]["landmark"] = "policeStation/Hall"; },
       "items[1].at.landmark: expected the name of a city landmark"},
      {"misspelt field", [](auto& j) { j["items"][1]["yaww"] = 10; },
       "items[1].yaww: expected only the fields kind, at, yaw"},
      {"misspelt position field",
       [](auto& j) {
         // A braced list of numbers becomes a JSON array, here [0, 0, 1]. The value is fine, so
         // only the misspelt name can be the cause of the refusal.
         j["items"][1]["at"]["ofset"] = {0, 0, 1};
       },
       "items[1].at.ofset: expected only the fields landmark, offset"},
      {"short offset",
       [](auto& j) {
         // Two numbers where three are needed.
         j["items"][1]["at"]["offset"] = {1, 2};
       },
       "items[1].at.offset: expected [x, y, z]"},
      {"position of the wrong type", [](auto& j) { j["items"][0]["at"] = "plaza"; },
       "items[0].at: expected [x, y, z] in city metres or {\"landmark\""},
      {"yaw as text", [](auto& j) { j["items"][0]["yaw"] = "north"; },
       "items[0].yaw: expected a number"},
      {"no start", [](auto& j) { j["items"].erase(0); }, "items: expected a 'start' item"},
      {"a rescue without its pick-up", [](auto& j) { j["items"].erase(1); },
       "items: expected a 'pickUp' item"},
      {"two starts", [](auto& j) { j["items"].push_back(j["items"][0]); },
       added + ".kind: expected one 'start' item per level, not two"},
      {"two items of one name", [](auto& j) { j["items"].push_back(j["items"][2]); },
       added + ".name: expected a name no other item of this level uses ('FinalSpot' is taken)"},
      {"a name with a slash", [](auto& j) { j["items"][2]["name"] = "Final/Spot"; },
       "items[2].name: expected a name without '/'"},
      {"an empty group",
       [](auto& j) {
         j["items"].push_back(R"({"kind": "markerGroup", "name": "Patrol", "points": []})"_json);
       },
       added + ".points: expected a list of at least one point"},
      {"a group point with a stray field",
       [](auto& j) {
         j["items"].push_back(R"({"kind": "markerGroup", "name": "Patrol",
                                  "points": [{"at": [0, 0, 0], "name": "x"}]})"_json);
       },
       added + ".points[0].name: expected only the fields at, yaw"},
      {"an enemy of an unknown kind",
       [](auto& j) {
         j["items"].push_back(R"({"kind": "enemies", "name": "Gang",
                                  "members": [{"type": "cop", "at": [0, 0, 0]}]})"_json);
       },
       added + ".members[0].type: expected one of criminal, robot, not 'cop'"},
      {"a gang of nobody",
       [](auto& j) {
         j["items"].push_back(R"({"kind": "enemies", "name": "Gang", "members": []})"_json);
       },
       added + ".members: expected a list of at least one enemy"},
      {"an enemy with a misspelt field",
       [](auto& j) {
         j["items"].push_back(R"({"kind": "enemies", "name": "Gang",
                                  "members": [{"type": "criminal", "at": [0, 0, 0], "hunt": true}]})"_json);
       },
       added + ".members[0].hunt: expected only the fields type, at, yaw, patrol"},
      {"a patrol of no group before it",
       [](auto& j) {
         j["items"].push_back(R"({"kind": "enemies", "name": "Gang",
                                  "members": [{"type": "criminal", "at": [0, 0, 0], "patrol": "Beat"}]})"_json);
         // The group does exist, but after the gang that names it. A patrol may only look back in
         // the list, so the name counts as unknown.
         j["items"].push_back(
             R"({"kind": "markerGroup", "name": "Beat", "points": [{"at": [0, 0, 5]}]})"_json);
       },
       added + ".members[0].patrol: expected the name of a markerGroup listed before this item, "
               "not 'Beat'"},
      {"a first waypoint the patrol lacks",
       [](auto& j) {
         j["items"].push_back(R"({"kind": "markerGroup", "name": "Beat",
                                  "points": [{"at": [0, 0, 5]}, {"at": [0, 0, 9]}]})"_json);
         // The patrol has two points and waypoints count from 1, so 3 is the first number out of
         // range.
         j["items"].push_back(R"({"kind": "enemies", "name": "Gang", "members": [
             {"type": "criminal", "at": [0, 0, 0], "patrol": "Beat", "firstWaypoint": 3}]})"_json);
       },
       added1 + ".members[0].firstWaypoint: expected a point of the patrol, 1 to 2"},
      {"a hunter on patrol",
       [](auto& j) {
         j["items"].push_back(
             R"({"kind": "markerGroup", "name": "Beat", "points": [{"at": [0, 0, 5]}]})"_json);
         // The patrol itself is valid; it is refused only because it comes together with "hunts".
         j["items"].push_back(R"({"kind": "enemies", "name": "Gang", "members": [
             {"type": "criminal", "at": [0, 0, 0], "patrol": "Beat", "hunts": true}]})"_json);
       },
       added1 + ".members[0].patrol: expected no patrol for an enemy that hunts or watches its "
                "post"},
      {"patrol settings without a patrol",
       [](auto& j) {
         j["items"].push_back(R"({"kind": "enemies", "name": "Gang",
                                  "members": [{"type": "criminal", "at": [0, 0, 0], "run": true}]})"_json);
       },
       added + ".members[0]: expected a 'patrol' for the patrol settings given"},
      {"items not a list",
       [](auto& j) {
         // A pair whose first part is a string becomes an object, so "items" turns into {"kind":
         // "start"} and is no longer a list.
         j["items"] = {{"kind", "start"}};
       },
       "items: expected a list"},
      {"stray top-level field", [](auto& j) { j["itemz"] = nlohmann::json::array(); },
       "itemz: expected only the fields about, items"},
      {"two car starts",
       [](auto& j) {
         j["items"].push_back(R"({"kind": "carStart", "at": [0, 0, 0]})"_json);
         // Both car starts are good by themselves. The error must name the second one, which is
         // why `added1` is expected.
         j["items"].push_back(R"({"kind": "carStart", "at": [5, 0, 0]})"_json);
       },
       added1 + ".kind: expected one 'carStart' item per level, not two"},
      {"a course ring too small",
       [](auto& j) {
         // 1 m lies below the smallest radius allowed, 3 m.
         j["items"].push_back(R"({"kind": "checkPointCourse", "name": "Rings", "radius": 1,
                                  "points": [{"at": [0, 9, 0]}]})"_json);
       },
       added + ".radius: expected a radius of 3 to 20 m"},
      {"a course without points",
       [](auto& j) {
         j["items"].push_back(
             R"({"kind": "checkPointCourse", "name": "Rings", "points": []})"_json);
       },
       added + ".points: expected a list of at least one point"},
      {"a tutorial without the car start", [](auto& j) { j["items"].push_back(Tutorial()); },
       added + ".kind: expected a 'carStart' item before it"},
      {"a tutorial short of its lines",
       [](auto& j) {
         j["items"].push_back(R"({"kind": "carStart", "at": [0, 0, 0]})"_json);
         j["items"].push_back(Course());
         nlohmann::json t = Tutorial();
         // Drops the last of the five lines, leaving four.
         t["texts"].erase(4);
         j["items"].push_back(t);
       },
       added2 + ".texts: expected a list of the 5 instruction lines"},
      {"a tutorial naming no course",
       [](auto& j) {
         j["items"].push_back(R"({"kind": "carStart", "at": [0, 0, 0]})"_json);
         nlohmann::json t = Tutorial();
         t["course"] = "FinalSpot";  // an item, but no course
         j["items"].push_back(t);
       },
       added1 + ".course: expected the name of a 'checkPointCourse' item listed before it"},
      {"a battle of no spawn points before it", [](auto& j) { j["items"].push_back(Battle()); },
       added + ".spawnPoints: expected the name of a markerGroup listed before this item, not "
               "'Spawns'"},
      {"a battle of one spawn point",
       [](auto& j) {
         // The group itself is valid, since one point is enough for a markerGroup; it is the
         // battle that needs two. The error therefore belongs to the battle, one index later.
         j["items"].push_back(R"({"kind": "markerGroup", "name": "Spawns",
                                  "points": [{"at": [0, 0, 30]}]})"_json);
         j["items"].push_back(Battle());
       },
       added1 + ".spawnPoints: expected a markerGroup of at least 2 points"},
      {"a battle wave bigger at its fewest than at its most",
       [](auto& j) {
         j["items"].push_back(Spawns());
         nlohmann::json b = Battle();
         // Each number is allowed by itself, but the fewest, 4, is above the most, 3.
         b["enemies"] = nlohmann::json::array({4, 3});
         j["items"].push_back(b);
       },
       added1 + ".enemies: expected [fewest, most] with 1 <= fewest <= most <= 12"},
      {"a battle wave of nobody",
       [](auto& j) {
         j["items"].push_back(Spawns());
         nlohmann::json b = Battle();
         // In the right order this time, but a wave must have at least one enemy.
         b["enemies"] = nlohmann::json::array({0, 2});
         j["items"].push_back(b);
       },
       added1 + ".enemies: expected [fewest, most] with 1 <= fewest <= most <= 12"},
      {"a battle of no waves",
       [](auto& j) {
         j["items"].push_back(Spawns());
         nlohmann::json b = Battle();
         b["waves"] = 0;
         j["items"].push_back(b);
       },
       added1 + ".waves: expected 1 to 10"},
      {"a battle avoiding a spawn point it lacks",
       [](auto& j) {
         j["items"].push_back(Spawns());
         nlohmann::json b = Battle();
         // Spawn points count from 0, unlike the waypoints of a patrol, so 3 is one past the last
         // of the three.
         b["firstAvoided"] = 3;
         j["items"].push_back(b);
       },
       added1 + ".firstAvoided: expected a spawn point, 0 to 2"},
      {"a battle with a misspelt cut-scene field",
       [](auto& j) {
         j["items"].push_back(Spawns());
         nlohmann::json b = Battle();
         // Becomes an object with one field. The nested object has its own list of allowed fields,
         // and the error path leads into it.
         b["cutScene"] = {{"lenght", 3}};
         j["items"].push_back(b);
       },
       added1 + ".cutScene.lenght: expected only the fields group2At, length"},
      {"a meteor zone too small",
       [](auto& j) {
         j["items"].push_back(R"({"kind": "meteorZone", "name": "Rain", "at": [0, 0, 0],
                                  "radius": 2})"_json);
       },
       added + ".radius: expected 4 to 40 metres"},
      {"meteors from under the ground",
       [](auto& j) {
         // The height is the only part out of range: -5 where 20 to 200 is allowed.
         j["items"].push_back(R"({"kind": "meteorZone", "name": "Rain", "at": [0, 0, 0],
                                  "from": [10, -5, 0]})"_json);
       },
       added + ".from: expected [x, y, z] metres from the zone's centre, y (its height) 20 to 200"},
      {"a tutorial that never fades",
       [](auto& j) {
         j["items"].push_back(R"({"kind": "carStart", "at": [0, 0, 0]})"_json);
         j["items"].push_back(Course());
         nlohmann::json t = Tutorial();
         // A step of 0 would never bring the fade any further, so the range starts above 0 and not
         // at it.
         t["fadeAmount"] = 0;
         j["items"].push_back(t);
       },
       added2 + ".fadeAmount: expected a step above 0, at most 1"},
      // The heist (items[4]) and the cue of the station's yard (items[5]).
      {"a person group the game has not got",
       [](auto& j) { j["items"][4]["victim"]["person"] = "level7"; },
       "items[4].victim.person: expected a person group (one of level1, level2,"},
      {"a misspelt field of the person to rescue",
       [](auto& j) { j["items"][4]["victim"]["persn"] = "level9"; },
       "items[4].victim.persn: expected only the fields person, destination, pose, at, yaw"},
      {"a pose no person takes", [](auto& j) { j["items"][4]["victim"]["pose"] = "sitting"; },
       "items[4].victim.pose: expected lying or standing"},
      {"a destination that is no item",
       [](auto& j) { j["items"][4]["victim"]["destination"] = "Hospital"; },
       "items[4].victim.destination: expected the name of an item of this level, not 'Hospital'"},
      {"a cue calling what no mission does",
       [](auto& j) { j["items"][5]["calls"][0]["do"] = "Explode"; },
       "items[5].calls[0].do: expected one of show, ShowCriminals, ShowPickingPosition, not "
       "'Explode'"},
      {"a cue calling on no item", [](auto& j) { j["items"][5]["calls"][0]["on"] = "Nobody"; },
       "items[5].calls[0].on: expected the name of an item of this level, not 'Nobody'"},
      {"a cue calling on a mission that cannot",
       [](auto& j) { j["items"][5]["calls"][0]["do"] = "ShowCriminals"; },
       "items[5].calls[0].on: expected the name of a criminals item of this level, not 'Heist' "
       "(a heist item)"},
      {"a cue that shows itself",
       [](auto& j) {
         // Both fields are well formed and the name exists, but "StationYard" is the very cue that
         // makes the call.
         j["items"][5]["calls"][0] = {{"do", "show"}, {"on", "StationYard"}};
       },
       "items[5].calls[0].on: expected the name of another item of this level, not this item's "
       "own"},
      {"a destination naming a cue",
       [](auto& j) { j["items"][4]["victim"]["destination"] = "StationYard"; },
       "items[4].victim.destination: expected the name of a finalSpot or dropOff item of this "
       "level, not 'StationYard' (a cue item)"},
      {"a destination naming the gang",
       [](auto& j) { j["items"][4]["victim"]["destination"] = "Criminals"; },
       "items[4].victim.destination: expected the name of a finalSpot or dropOff item of this "
       "level, not 'Criminals' (an enemies item)"},
      {"a heist whose robbers are a spot",
       [](auto& j) { j["items"][4]["criminals"] = "FinalSpot"; },
       "items[4].criminals: expected the name of an enemies item of this level, not 'FinalSpot' (a "
       "finalSpot item)"},
      {"a start far outside the city",
       [](auto& j) {
         // The expected text ends after the digits of 1e7, so it does not depend on how the rest
         // of the position is printed.
         j["items"][0]["at"] = {1e7, 0, 0};
       },
       "items[0].at: expected a place in the city (x from -180 to 180, z from -180 to 180, y from "
       "-100 to 500), not [10000000"},
      {"a spot high above the city",
       [](auto& j) {
         // The limit applies to the finished place, landmark plus offset. That is why the error
         // names "at" as a whole and not its offset.
         j["items"][2]["at"]["offset"] = {0, 600, 0};
       },
       "items[2].at: expected a place in the city"},
      {"a patrol along the gang",
       [](auto& j) {
         // "Criminals" is listed earlier and so would pass a check of order alone; it is refused
         // because it is a gang and not a markerGroup.
         j["items"].push_back(R"({"kind": "enemies", "name": "More", "members": [
             {"type": "criminal", "at": [0, 0, 0], "patrol": "Criminals"}]})"_json);
       },
       added + ".members[0].patrol: expected the name of a markerGroup listed before this item, "
               "not 'Criminals'"},
      {"a cue of no size",
       [](auto& j) {
         // One side of 0 is enough to refuse the size, even with the other two in order.
         j["items"][5]["size"] = {0, 30, 40};
       },
       "items[5].size: expected a size [x, y, z] above 0 m"},
      {"a cue without calls", [](auto& j) { j["items"][5]["calls"] = nlohmann::json::array(); },
       "items[5].calls: expected a list of at least one call"},
      {"a call before its cue", [](auto& j) { j["items"][5]["calls"][0]["after"] = -1; },
       "items[5].calls[0].after: expected a number from 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so the damage done by one never reaches the next.
    nlohmann::json doc = good;
    c.spoil(doc);
    // Cleared because a refused build does not assign it. Without this, a pointer left from before
    // would make the check below meaningless.
    content = nullptr;
    // Built as a rescue for all cases, which the one without a pick-up needs in order to fail.
    std::string error = Build(doc, true);
    // Searching backwards from position 0 can only match at the very start, so the message has to
    // begin with the file's path. An empty string, meaning the bad file was built, fails here too.
    EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // Nothing of the bad file stays.
    EXPECT_EQ(content, nullptr);
    // The model outlives the refused build, so it must not be left holding a marker from it.
    EXPECT_FALSE(model->startPosition);
    // Objects destroyed during the refusal get a frame to disappear before the level is searched
    // for leftovers.
    w.Frame();
    EXPECT_EQ(model->transform().Find(kLevelContentName), nullptr);
  }
}

}  // namespace
}  // namespace mc::test
