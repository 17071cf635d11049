// Every rescue, incident, criminals and heist level as the game builds it: its staged scene ends
// with the objective, and the robot, put at each goal in turn, picks its person up, carries the
// level's person group and completes the level at the destination.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "game/flow/GamePlayManager.h"
#include "game/hero/HeroCtrl.h"
#include "game/missions/DropPerson.h"
#include "game/missions/FinalSpotHandler.h"
#include "game/missions/PickUpHandler.h"
#include "game/missions/SceneCue.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameConstants.h"
#include "tests/support/GameLevelTest.h"

namespace mc::test {
namespace {

struct MissionLevel {
  int level;
  const char* cutSceneCam;         // under the level's content; empty for none
  double cutScene;                 // its length in seconds
  std::vector<const char*> goals;  // visited in order, under the level's content
  const char* carried;             // the person group in the robot's arms
};

const MissionLevel kLevels[] = {
    {1, "PersonHit/CutSceneCam", 10.0, {"PersonHit/Victim", "FinalSpot"}, "level2"},
    {2, "Accident/CutSceneCam", 4.5, {"Accident/Victim", "FinalSpot"}, "level5"},
    {4, "Ambulance/CutSceneCam", 8.8, {"Ambulance/Victim", "FinalSpot"}, "level3"},
    {6, "RooftopFire/CutSceneCam", 7.0, {"RooftopFire/Victim", "FinalSpot"}, "level4"},
    {9, "PetrolPump/CutSceneCam", 5.0, {"PetrolPump/Victim", "FinalSpot"}, "level1"},
    {7, "Robbery/CutSceneCam", 6.0, {"Ambush", "Robbery/Victim", "FinalSpot"}, "level6"},
    {11, "Robbery/CutSceneCam", 6.0, {"Ambush", "Robbery/Victim", "FinalSpot"}, "level8"},
    {12, "", 0.0, {"StationYard", "Heist/Victim", "FinalSpot"}, "level9"},
    {13, "", 0.0, {"StationYard", "Heist/Victim", "FinalSpot"}, "level13"},
    {14,
     "Robbery/CutSceneCam",
     6.0,
     {"Robbery/Victim", "DropOff", "Robbery/Victim2", "FinalSpot"},
     "level14"},
    {15,
     "Robbery/CutSceneCam",
     6.0,
     {"Robbery/Victim", "DropOff", "Robbery/Victim2", "FinalSpot"},
     "level15"},
    {16, "", 0.0, {"Victims", "FinalSpot"}, "level16"},
};

class MissionsInGame : public GameLevelTest {
 protected:
  // The stored open levels are left as a new player has them.
  void Play(int level) {
    GameLevelTest::Play(level, std::nullopt);
    content = "LevelHandler/Level" + std::to_string(level) + "/LevelContent/";
  }
  GameObject* Part(const std::string& path) const {
    Transform* t = GameObject::Find("LevelHandler")
                       ->transform()
                       .Find(content.substr(std::string("LevelHandler/").size()) + path);
    return t ? t->gameObject() : nullptr;
  }
  // Puts the robot where a goal wants it: over a person to pick up; in a zone, just inside its
  // edge on the robot's side, the way a robot coming from where it stands enters it (a zone
  // round a scene holds its person too, who must not be picked up on the way in).
  void Reach(GameObject* goal) {
    Vector3 at = goal->transform().position() + Vector3{0.f, 0.3f, 0.f};
    if (goal->GetComponent<PickUpHandler>()) {
      at = goal->transform().TransformPoint({0.f, 0.3f, 1.4f});
    } else if (auto* box = goal->GetComponent<BoxCollider>()) {
      const Vector3 from = gameplay->robot()->transform().position();
      const Vector3 centre = goal->transform().TransformPoint(box->center());
      const float halfX = box->size().x * 0.5f, halfZ = box->size().z * 0.5f;
      at.x = math::Clamp(from.x, centre.x - halfX + 1.f, centre.x + halfX - 1.f);
      at.z = math::Clamp(from.z, centre.z - halfZ + 1.f, centre.z + halfZ - 1.f);
    }
    gameplay->robot()->transform().SetPosition(at);
    w.Frames(3);
  }
  static bool ModelShown(const GameObject* volume) {
    for (auto* r : volume->transform()
                       .GetChild(1)
                       ->gameObject()
                       ->GetComponentsInChildren<SkinnedMeshRenderer>(true))
      if (!r->enabled()) return false;
    return true;
  }

  std::string content;
};

TEST_F(MissionsInGame, EachMissionTellsItsStoryAndIsWonAtItsDestination) {
  for (const MissionLevel& m : kLevels) {
    SCOPED_TRACE("level " + std::to_string(m.level));
    Play(m.level);
    w.Seconds(9.2);  // the level's content is out, the robot at its start
    if (*m.cutSceneCam) {
      // The staged scene first, with the objective held until its end.
      GameObject* cam = Part(m.cutSceneCam);
      ASSERT_NE(cam, nullptr);
      EXPECT_TRUE(cam->activeInHierarchy());
      EXPECT_TRUE(Active("Letterbox"));
      EXPECT_FALSE(Active("ObjectiveDialogue"));
      w.Seconds(m.cutScene - 0.3);
      EXPECT_TRUE(cam->activeInHierarchy());
      EXPECT_FALSE(Active("ObjectiveDialogue"));
      w.Seconds(0.5);
      EXPECT_FALSE(cam->activeInHierarchy());
      EXPECT_FALSE(Active("Letterbox"));
    }
    ASSERT_TRUE(Active("ObjectiveDialogue"));
    Click("Canvas/GpUiManager/ObjectiveDialogue/Box/Ok");
    EXPECT_TRUE(Active("RobotControls"));

    for (const char* path : m.goals) {
      SCOPED_TRACE(path);
      GameObject* goal = Part(path);
      ASSERT_NE(goal, nullptr);
      if (goal->GetComponent<SceneCue>() && !goal->GetComponent<DropPerson>()) {
        Reach(goal);
        w.Seconds(0.2);
      } else if (goal->GetComponent<PickUpHandler>()) {
        ASSERT_TRUE(goal->activeInHierarchy());
        EXPECT_TRUE(ModelShown(goal));
        GameObject* destination = goal->GetComponent<PickUpHandler>()->finalSpot.get();
        ASSERT_NE(destination, nullptr);
        EXPECT_FALSE(destination->activeSelf());
        Reach(goal);
        ASSERT_TRUE(Active("PickUp"));
        EXPECT_FALSE(ModelShown(goal));
        EXPECT_TRUE(destination->activeSelf());
        Click("Canvas/GpUiManager/PickUp");
        w.Seconds(2.0);
        // In the played robot's arms.
        Transform* carried = gameplay->robot()->transform().Find(
            std::string("rootBone/torso/CarryAnchor/Carried_") + m.carried);
        ASSERT_NE(carried, nullptr);
        EXPECT_TRUE(carried->gameObject()->activeInHierarchy());
        EXPECT_TRUE(Active("Joystick"));
      } else if (goal->GetComponent<DropPerson>()) {
        ASSERT_TRUE(goal->activeInHierarchy());
        Reach(goal);
        // The fade to black, the carried person put away, the second person and the criminals.
        w.Seconds(0.6);
        EXPECT_TRUE(Active("BlackFade"));
        w.Seconds(5.0);
        EXPECT_FALSE(Active("BlackFade"));
        EXPECT_FALSE(GameObject::Find(std::string("Carried_") + m.carried));
        EXPECT_TRUE(Part("Criminals")->activeSelf());
      } else {
        ASSERT_NE(goal->GetComponent<FinalSpotHandler>(), nullptr);
        ASSERT_TRUE(goal->activeInHierarchy());
        Reach(goal);
        EXPECT_FALSE(gameplay->robot()->GetComponent<HeroCtrl>()->enabled());
        w.Seconds(1.8);
        EXPECT_FALSE(Active("LevelCompleteDialogue"));
        w.Seconds(0.4);
        EXPECT_TRUE(Active("LevelCompleteDialogue"));
      }
    }
  }
}

}  // namespace
}  // namespace mc::test

namespace mc::test {
namespace {

TEST_F(MissionsInGame, TheRobotWalkingIntoTheDestinationStopsThere) {
  Play(16);  // no cut scene: the victims wait on the ring road
  w.Seconds(9.2);
  Click("Canvas/GpUiManager/ObjectiveDialogue/Box/Ok");
  Reach(Part("Victims"));
  Click("Canvas/GpUiManager/PickUp");
  w.Seconds(2.0);
  // Eight metres short of the hospital's bay, facing it, walking.
  GameObject* robot = gameplay->robot();
  GameObject* bay = Part("FinalSpot");
  robot->transform().SetPositionAndRotation(
      bay->transform().TransformPoint({0.f, 0.f, 8.f}),
      bay->transform().rotation() * math::Euler(0.f, 180.f, 0.f));
  Input::SetAxis("Vertical", 1.f);
  auto* hero = robot->GetComponent<HeroCtrl>();
  for (int i = 0; i < 600 && hero->enabled(); ++i) w.Frame();
  ASSERT_FALSE(hero->enabled());
  // The stick is still held, but the robot has been stopped: it stands in the bay.
  const Vector3 arrived = robot->transform().position();
  w.Seconds(1.5);
  EXPECT_LT(math::Distance(robot->transform().position(), arrived), 0.6f);
  EXPECT_LT(math::Distance(robot->transform().position(), bay->transform().position()), 4.5f);
  Input::SetAxis("Vertical", 0.f);
  w.Seconds(0.6);
  EXPECT_TRUE(Active("LevelCompleteDialogue"));
}

}  // namespace
}  // namespace mc::test
