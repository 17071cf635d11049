// The rescue volumes on real physics: the robot's first entry fires each one, nothing else does,
// and the destination completes the level two seconds after the robot's arrival.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/hero/HeroCtrl.h"
#include "game/missions/DropPerson.h"
#include "game/missions/FinalSpotHandler.h"
#include "game/missions/PickUpHandler.h"
#include "tests/game/missions/MissionFixture.h"

namespace mc::test {
namespace {

class RescueVolumes : public MissionTest {
 protected:
  // A trigger volume at the origin, 4 m wide: child 0 a marker, child 1 a person.
  GameObject* Volume(const std::string& name) {
    auto* volume = Obj(name);
    volume->transform().SetPosition({0.f, 1.f, 0.f});
    auto* box = volume->AddComponent<BoxCollider>();
    box->SetSize({4.f, 2.f, 4.f});
    box->SetIsTrigger(true);
    Obj("Marker", volume);
    person = Person("Person", volume);
    return volume;
  }
  // Every skinned renderer of the waiting person is on.
  bool PersonShown() const {
    for (auto* r : person->GetComponentsInChildren<SkinnedMeshRenderer>(true))
      if (!r->enabled()) return false;
    return true;
  }
  bool PersonHidden() const {
    for (auto* r : person->GetComponentsInChildren<SkinnedMeshRenderer>(true))
      if (r->enabled()) return false;
    return true;
  }

  GameObject* person = nullptr;
};

// Each volume kind, how it is set up and which event says it fired.
struct VolumeCase {
  const char* kind;
  std::function<void(GameObject* volume, GameObject* mapPoint, GameObject* finalSpot)> attach;
  std::function<int(const std::function<void()>& play)> countRaises;
  double fireDelay;  // seconds from the entry to the event
};

const VolumeCase kVolumes[] = {
    {"pick-up",
     [](GameObject* v, GameObject* map, GameObject* spot) {
       auto* h = v->AddComponent<PickUpHandler>();
       h->mapPoint = map;
       h->finalSpot = spot;
     },
     [](const std::function<void()>& play) {
       Raises raised(PickUpHandler::OnPickingPosition);
       play();
       return raised.count();
     },
     0.0},
    {"drop-off",
     [](GameObject* v, GameObject* map, GameObject*) {
       v->AddComponent<DropPerson>()->mapPoint = map;
     },
     [](const std::function<void()>& play) {
       Raises raised(DropPerson::OnDropingPosition);
       play();
       return raised.count();
     },
     0.0},
    {"destination",
     [](GameObject* v, GameObject*, GameObject*) { v->AddComponent<FinalSpotHandler>(); },
     [](const std::function<void()>& play) {
       Raises raised(FinalSpotHandler::LevelCompleteHandler);
       play();
       return raised.count();
     },
     2.0},
};

// The robot here carries nobody: a drop-off fires all the same (what follows is the level's).
TEST_F(RescueVolumes, TheRobotsFirstEntryFiresEachVolumeOnceAndLaterEntriesNothing) {
  for (const VolumeCase& c : kVolumes) {
    SCOPED_TRACE(c.kind);
    GameObject* volume = Volume(c.kind);
    GameObject* mapPoint = Obj("MapPoint");
    GameObject* finalSpot = Obj("FinalSpot", nullptr, false);
    c.attach(volume, mapPoint, finalSpot);
    GameObject* robot = Robot();
    w.Frames(2);
    int raised = c.countRaises([&] {
      MoveTo(robot, {0.f, 1.f, 0.f});
      Run(c.fireDelay + 0.1);
      MoveTo(robot, {0.f, 1.f, -50.f});
      MoveTo(robot, {0.5f, 1.f, 0.5f});  // back in
      Run(c.fireDelay + 0.5);
    });
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(PersonHidden());
    const std::string kind = c.kind;
    if (kind != "destination") {
      EXPECT_FALSE(mapPoint->activeSelf());
    }
    if (kind == "pick-up") {
      EXPECT_TRUE(finalSpot->activeSelf());
    }
    for (GameObject* o : {volume, mapPoint, finalSpot, robot}) Destroy(o);
    w.Frame();
  }
}

TEST_F(RescueVolumes, OnlyAColliderTaggedPlayerFiresAVolume) {
  for (const VolumeCase& c : kVolumes) {
    SCOPED_TRACE(c.kind);
    GameObject* volume = Volume(c.kind);
    GameObject* mapPoint = Obj("MapPoint");
    GameObject* finalSpot = Obj("FinalSpot", nullptr, false);
    c.attach(volume, mapPoint, finalSpot);
    // A stray body, and the robot's body reaching in with a child collider of another tag.
    GameObject* stray = Robot("Untagged");
    GameObject* reaching = Robot();
    Destroy(reaching->GetComponent<CapsuleCollider>());
    GameObject* arm = Obj("Arm", reaching);
    arm->AddComponent<BoxCollider>()->SetSize(Vector3{0.5f});
    arm->transform().SetLocalPosition({0.f, 0.f, 3.f});
    w.Frames(2);
    int raised = c.countRaises([&] {
      MoveTo(stray, {0.f, 1.f, 0.f});
      MoveTo(reaching, {0.f, 1.f, -3.f});  // only the arm is inside
      Run(c.fireDelay + 0.5);
    });
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(PersonShown());
    EXPECT_TRUE(mapPoint->activeSelf());
    EXPECT_FALSE(finalSpot->activeSelf());

    // The robot itself still fires it afterwards: nothing was used up.
    GameObject* robot = Robot();
    w.Frame();
    raised = c.countRaises([&] {
      MoveTo(robot, {0.f, 1.f, 0.f});
      Run(c.fireDelay + 0.1);
    });
    EXPECT_EQ(raised, 1);
    for (GameObject* o : {volume, mapPoint, finalSpot, stray, reaching, robot}) Destroy(o);
    w.Frame();
  }
}

TEST_F(RescueVolumes, TheDestinationTakesTheControlsAtOnceAndCompletesTwoSecondsLater) {
  GameObject* volume = Volume("FinalSpot");
  volume->AddComponent<FinalSpotHandler>();
  GameObject* robot = Robot();
  auto* hero = robot->AddComponent<HeroCtrl>();
  w.Frames(2);
  Raises complete(FinalSpotHandler::LevelCompleteHandler);
  MoveTo(robot, {0.f, 1.f, 0.f});
  const double arrived = Time::time;
  EXPECT_FALSE(hero->enabled());
  Run(1.9);
  EXPECT_EQ(complete.count(), 0);
  EXPECT_TRUE(PersonShown());
  Run(0.2);
  ASSERT_EQ(complete.count(), 1);
  EXPECT_NEAR(complete.times[0] - arrived, 2.0, 0.05);
  // The model goes only after the level is complete.
  EXPECT_TRUE(PersonHidden());
}

TEST_F(RescueVolumes, APickUpWithoutADestinationOrMarkerStillReportsTheRobot) {
  GameObject* volume = Obj("Bare");
  volume->transform().SetPosition({0.f, 1.f, 0.f});
  auto* box = volume->AddComponent<BoxCollider>();
  box->SetSize({4.f, 2.f, 4.f});
  box->SetIsTrigger(true);
  volume->AddComponent<PickUpHandler>();  // no children, no map point, no destination
  GameObject* robot = Robot();
  w.Frames(2);
  Raises picked(PickUpHandler::OnPickingPosition);
  MoveTo(robot, {0.f, 1.f, 0.f});
  EXPECT_EQ(picked.count(), 1);
}

}  // namespace
}  // namespace mc::test
