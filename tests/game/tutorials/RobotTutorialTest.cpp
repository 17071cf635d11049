// The robot tutorial: its lessons in the order they teach, the fades that put the robot back,
// the walk targets that fire once for the robot only, and the transform-button hint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/ButtonAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/tutorials/TutorialHandler.h"
#include "game/tutorials/TutorialWalkPoint.h"
#include "game/tutorials/Tutorial_Show_Enabler.h"
#include "tests/game/missions/MissionFixture.h"

namespace mc::test {
namespace {

class RobotTutorial : public MissionTest {
 protected:
  // The tutorial's scene as the level builds it: the hints, the pointer and the fly button under
  // the tutorial's own object; the walk targets and the map marker in the world.
  void Build() {
    sound = MakeSound();
    auto* go = Obj("Tutorial", nullptr, false);
    tutorial = go->AddComponent<TutorialHandler>();
    for (int i = 0; i < 7; ++i) tutorial->tutorialTexts.push_back("line " + std::to_string(i));
    tutorial->tutorialHeading = Obj("Heading", go, false);
    tutorial->tutorialTextField =
        Obj("Text", tutorial->tutorialHeading.get())->AddComponent<Text>();
    tutorial->joyStickButton = Obj("Joystick");
    stick = tutorial->joyStickButton->AddComponent<VirtualJoystick>();
    tutorial->FlyButton = Obj("FlyButton", go, false);
    for (int i = 0; i < 3; ++i)
      tutorial->touchDetails.push_back(Obj("Hint" + std::to_string(i), go, false));
    tutorial->pointerToFly = Obj("PointerToFly", go, false);
    tutorial->playerPoint = Target("FirstTarget", {0.f, 1.f, 20.f}, false, true);
    tutorial->secondPosition = Target("SecondTarget", {30.f, 1.f, 0.f}, true, false);
    tutorial->mapData = Obj("MapData", nullptr, false);
    robot = Robot();
    tutorial->myPlayer = robot;
    tutorial->StartPosition = Obj("Start");
    tutorial->StartPosition->transform().SetPositionAndRotation({0.f, 1.f, -100.f},
                                                                math::Euler(0.f, 45.f, 0.f));
    tutorial->blackImage = Obj("Black", nullptr, false)->AddComponent<Image>();
    tutorial->fadeAmount = 0.25f;
    tutorial->fadeDelay = 0.1f;
  }
  GameObject* Target(const std::string& name, Vector3 at, bool last, bool active) {
    auto* target = Obj(name, nullptr, active);
    target->transform().SetPosition(at);
    auto* box = target->AddComponent<BoxCollider>();
    box->SetSize({4.f, 2.f, 4.f});
    box->SetIsTrigger(true);
    auto* point = target->AddComponent<TutorialWalkPoint>();
    point->tutorialHandler = tutorial;
    point->isLevelComplete = last;
    return target;
  }
  std::string Line() const { return tutorial->tutorialTextField->text; }
  bool Shown(const Ref<GameObject>& o) const { return o && o->activeInHierarchy(); }
  float Alpha() const { return tutorial->blackImage->color.a; }
  bool AtStart() const {
    return math::Distance(robot->transform().position(), Vector3(0.f, 1.f, -100.f)) < 1e-3f;
  }

  // Steps frames until the overlay is gone again, noting each alpha it takes and whether the
  // robot was back at the start when first seen so.
  struct Fade {
    std::vector<float> alphas;
    float alphaWhenReset = -1.f;
    double black = -1.0, reset = -1.0, clearing = -1.0;  // when each began
  };
  Fade WatchFade() {
    Fade f;
    float last = Alpha();
    bool wasAtStart = AtStart();
    for (int i = 0; i < 400 && tutorial->blackImage->gameObject()->activeSelf(); ++i) {
      w.Frame();
      if (Alpha() != last) {
        f.alphas.push_back(Alpha());
        if (Alpha() > 0.9f && f.black < 0.0) f.black = Time::time;
        if (Alpha() < last && f.clearing < 0.0) f.clearing = Time::time;
      }
      last = Alpha();
      if (!wasAtStart && AtStart()) {
        f.alphaWhenReset = Alpha();
        f.reset = Time::time;
      }
      wasAtStart = AtStart();
    }
    return f;
  }

  SoundManager* sound = nullptr;
  TutorialHandler* tutorial = nullptr;
  VirtualJoystick* stick = nullptr;
  GameObject* robot = nullptr;
};

bool Faces(const GameObject* o, float yaw) {
  return math::Distance(o->transform().forward(), math::Euler(0.f, yaw, 0.f) * math::Forward) <
         1e-3f;
}

const std::vector<float> kFourSteps{0.25f, 0.5f, 0.75f, 1.f, 0.75f, 0.5f, 0.25f, 0.f};

void ExpectAlphas(const std::vector<float>& got, const std::vector<float>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-5f) << i;
}

TEST_F(RobotTutorial, TheLessonsComeInOrderAndTheLevelEndsAfterTheLastFlyPress) {
  Build();
  Raises disabled(TutorialHandler::DisableJoyStick);
  Raises complete(TutorialHandler::LevelCompleteHandler);
  robot->transform().SetPosition({0.f, 1.f, -60.f});
  tutorial->gameObject()->SetActive(true);
  w.Frame();  // started: gameplay music on, the opening fade puts the robot at the start
  EXPECT_TRUE(sound->gp->isPlaying());
  EXPECT_TRUE(tutorial->blackImage->gameObject()->activeSelf());
  Fade opening = WatchFade();
  ExpectAlphas(opening.alphas, kFourSteps);
  EXPECT_FLOAT_EQ(opening.alphaWhenReset, 1.f);  // while the screen is black
  // Black for a step and half a second before the reset, half a second after it.
  EXPECT_NEAR(opening.reset - opening.black, 0.1 + 0.5, 0.03);
  EXPECT_NEAR(opening.clearing - opening.reset, 0.5, 0.03);
  EXPECT_TRUE(AtStart());
  EXPECT_TRUE(Faces(robot, 45.f));

  // 1. The joystick lesson.
  EXPECT_TRUE(Shown(tutorial->tutorialHeading));
  EXPECT_TRUE(Shown(tutorial->joyStickButton));
  EXPECT_EQ(Line(), "line 0");
  stick->PointerDown({0.f, 100.f});  // the player's finger holds the stick
  ASSERT_TRUE(stick->held());

  // 2. The first target: the stick lets go, the screen fades and the robot is back at the start.
  MoveTo(robot, {0.f, 1.f, 20.f});
  EXPECT_FALSE(Shown(tutorial->playerPoint));
  EXPECT_FALSE(Shown(tutorial->tutorialHeading));
  EXPECT_FALSE(Shown(tutorial->joyStickButton));
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(stick->deflection(), Vector2(0.f));
  EXPECT_EQ(disabled.count(), 1);
  Fade second = WatchFade();
  ExpectAlphas(second.alphas, kFourSteps);
  EXPECT_FLOAT_EQ(second.alphaWhenReset, 1.f);

  // 3. The touch pad: every hint for six seconds, then the fly button.
  EXPECT_TRUE(Shown(tutorial->tutorialHeading));
  EXPECT_EQ(Line(), "line 1");
  for (const Ref<GameObject>& hint : tutorial->touchDetails) EXPECT_TRUE(Shown(hint));
  EXPECT_FALSE(Shown(tutorial->FlyButton));
  Run(5.9);
  EXPECT_EQ(Line(), "line 1");
  Run(0.2);
  for (const Ref<GameObject>& hint : tutorial->touchDetails) EXPECT_FALSE(Shown(hint));
  EXPECT_EQ(Line(), "line 2");
  EXPECT_TRUE(Shown(tutorial->FlyButton));

  // 4. The first press: flying, then steering, then the second target on the map.
  tutorial->FlyButtonClicked();
  EXPECT_TRUE(tutorial->flyLessonBegun());
  EXPECT_FALSE(Shown(tutorial->FlyButton));
  EXPECT_EQ(Line(), "line 3");
  EXPECT_TRUE(Shown(tutorial->touchDetails[0]));
  EXPECT_TRUE(Shown(tutorial->pointerToFly));
  Run(5.9);
  EXPECT_EQ(Line(), "line 3");
  Run(0.15);
  EXPECT_EQ(Line(), "line 4");
  EXPECT_FALSE(Shown(tutorial->pointerToFly));
  EXPECT_TRUE(Shown(tutorial->joyStickButton));
  EXPECT_FALSE(Shown(tutorial->secondPosition));
  Run(6.0);
  EXPECT_EQ(Line(), "line 5");
  EXPECT_TRUE(Shown(tutorial->mapData));
  EXPECT_TRUE(Shown(tutorial->secondPosition));

  // 5. The second target asks for the last press.
  MoveTo(robot, {30.f, 1.f, 0.f});
  EXPECT_FALSE(Shown(tutorial->mapData));
  EXPECT_FALSE(Shown(tutorial->secondPosition));
  EXPECT_FALSE(Shown(tutorial->joyStickButton));
  EXPECT_EQ(disabled.count(), 2);
  EXPECT_TRUE(Shown(tutorial->tutorialHeading));
  EXPECT_EQ(Line(), "line 6");
  EXPECT_TRUE(Shown(tutorial->FlyButton));

  // 6. The last press ends the tutorial: the level four seconds later, its objects a second after.
  tutorial->FlyButtonClicked();
  const double pressed = Time::time;
  EXPECT_FALSE(Shown(tutorial->FlyButton));
  EXPECT_FALSE(Shown(tutorial->tutorialHeading));
  Run(3.95);
  EXPECT_EQ(complete.count(), 0);
  Run(0.1);
  ASSERT_EQ(complete.count(), 1);
  EXPECT_NEAR(complete.times[0] - pressed, 4.0, 0.03);
  EXPECT_TRUE(tutorial->gameObject()->activeSelf());
  EXPECT_TRUE(Shown(tutorial->touchDetails[0]));  // the steering hint stays to the end
  Run(1.0);
  EXPECT_FALSE(tutorial->gameObject()->activeSelf());
  EXPECT_FALSE(Shown(tutorial->touchDetails[0]));
}

TEST_F(RobotTutorial, TheSecondTargetCannotBeReachedAheadOfItsLesson) {
  Build();
  tutorial->gameObject()->SetActive(true);
  w.Frame();
  WatchFade();
  // Straight to where the second target will be: it is not there yet.
  MoveTo(robot, {30.f, 1.f, 0.f});
  EXPECT_EQ(Line(), "line 0");
  EXPECT_FALSE(tutorial->secondPosition->GetComponent<TutorialWalkPoint>()->reached());
  EXPECT_FALSE(Shown(tutorial->FlyButton));
  // The first target still runs its lesson, and a second visit changes nothing.
  MoveTo(robot, {0.f, 1.f, 20.f});
  WatchFade();
  EXPECT_EQ(Line(), "line 1");
  MoveTo(robot, {0.f, 1.f, 20.f + 50.f});
  MoveTo(robot, {0.f, 1.f, 20.f});
  EXPECT_FALSE(tutorial->blackImage->gameObject()->activeSelf());
  EXPECT_EQ(Line(), "line 1");
}

TEST_F(RobotTutorial, OnlyTheRobotSetsOffAWalkTarget) {
  Build();
  tutorial->gameObject()->SetActive(true);
  w.Frame();
  WatchFade();
  Raises disabled(TutorialHandler::DisableJoyStick);
  GameObject* stray = Robot("Untagged");
  MoveTo(stray, {0.f, 1.f, 20.f});
  EXPECT_EQ(disabled.count(), 0);
  EXPECT_TRUE(Shown(tutorial->playerPoint));
  EXPECT_EQ(Line(), "line 0");
  MoveTo(robot, {0.f, 1.f, 20.f});
  EXPECT_EQ(disabled.count(), 1);
}

class TransformHint : public MissionTest {
 protected:
  Tutorial_Show_Enabler* Build(bool active = true) {
    auto* zone = Obj("HintZone", nullptr, false);
    zone->transform().SetPosition({0.f, 1.f, 0.f});
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize({6.f, 3.f, 6.f});
    box->SetIsTrigger(true);
    auto* hint = zone->AddComponent<Tutorial_Show_Enabler>();
    hint->transformButton = Obj("Transform");
    pulse = hint->transformButton->AddComponent<ButtonAnimation>();
    pulse->SetEnabled(false);
    hint->car = Obj("TutorialCar");
    carBody = hint->car->AddComponent<Rigidbody>();
    carBody->SetUseGravity(false);
    zone->SetActive(active);
    return hint;
  }
  // A car-like body under a root with `tag`.
  GameObject* Vehicle(const std::string& tag) {
    auto* root = Obj("Car");
    root->tag = tag;
    root->transform().SetPosition({0.f, 1.f, -40.f});
    auto* body = root->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    GameObject* shell = Obj("Body", root);
    shell->AddComponent<BoxCollider>()->SetSize({2.f, 1.f, 4.f});
    return root;
  }
  ButtonAnimation* pulse = nullptr;
  Rigidbody* carBody = nullptr;
};

TEST_F(TransformHint, TheStoredTutorialDoneSwitchesTheHintOffAndNothingElseDoes) {
  const struct {
    int stored;
    bool absent;
    bool on;
  } cases[] = {{0, true, true}, {0, false, true}, {2, false, true}, {1, false, false}};
  // (absent, then 0, 2 and 1)
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // The cases run in order on one store: the first finds no key at all.
    ASSERT_EQ(PlayerPrefs::HasKey("Tutorial_Done"), !c.absent);
    if (!c.absent) PlayerPrefs::SetInt("Tutorial_Done", c.stored);
    Tutorial_Show_Enabler* hint = Build();
    w.Frame();
    EXPECT_EQ(hint->gameObject()->activeSelf(), c.on);
    Destroy(hint->gameObject());
    w.Frame();
    if (c.absent) PlayerPrefs::SetInt("Tutorial_Done", 0);
  }
}

TEST_F(TransformHint, ThePlayersCarFreezesTheCarAndStartsThePulseOnEveryEntry) {
  Build();
  w.Frame();
  GameObject* other = Vehicle("Untagged");
  GameObject* car = Vehicle("PlayerCar");
  w.Frame();
  MoveTo(other, {0.f, 1.f, 0.f});
  EXPECT_FALSE(carBody->isKinematic());
  EXPECT_FALSE(pulse->enabled());
  MoveTo(other, {0.f, 1.f, -40.f});
  MoveTo(car, {0.f, 1.f, 0.f});
  EXPECT_TRUE(carBody->isKinematic());
  EXPECT_TRUE(pulse->enabled());
  // It fires again on the next entry.
  carBody->SetIsKinematic(false);
  pulse->SetEnabled(false);
  MoveTo(car, {0.f, 1.f, -40.f});
  MoveTo(car, {0.f, 1.f, 0.f});
  EXPECT_TRUE(carBody->isKinematic());
  EXPECT_TRUE(pulse->enabled());
}

}  // namespace
}  // namespace mc::test
