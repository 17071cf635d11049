// The flying-car level: it starts in the car, its tutorial runs its lessons on time, and its
// course of check points completes the level.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/state/PlayerIntent.h"
#include "game/tutorials/FlyingCarTutorial.h"
#include "game/vehicles/CarDriveInput.h"
#include "game/vehicles/CheckPointCourse.h"
#include "game/vehicles/FlyingBusScript.h"
#include "game/vehicles/FlyingCarVisuals.h"
#include "tests/support/GameLevelTest.h"

using namespace mc;

namespace {

const char* kContent = "LevelHandler/Level20/LevelContent/";
const std::string kHud = "Canvas/GpUiManager/FlyingControls/";

class CarLevel : public test::GameLevelTest {
 protected:
  static std::string At(const std::string& path) { return kContent + path; }
  FlyingCarTutorial* Tutorial() const {
    return GameObject::Find(At("FlyingCarTutorial"))->GetComponent<FlyingCarTutorial>();
  }
  // Runs frames until `done`, at most `seconds`; the time it took, or -1.
  double Until(const std::function<bool()>& done, double seconds) {
    double start = Time::time;
    while (!done()) {
      if (Time::time - start > seconds) return -1.0;
      w.Frame();
    }
    return Time::time - start;
  }
  Button* FlyButton() const {
    return GameObject::Find("Canvas/GpUiManager/Fly")->GetComponent<Button>();
  }
};

TEST_F(CarLevel, StartsInTheCarWithTheObjectiveLeftToTheTutorial) {
  Play(20);
  w.Seconds(9.2);
  EXPECT_TRUE(Active("FlyingCar"));
  EXPECT_TRUE(Active("CarCamera"));
  EXPECT_FALSE(gameplay->robot()->activeSelf());
  EXPECT_TRUE(GameConstants::isCarFlying);
  EXPECT_TRUE(gameplay->inCarMode());
  EXPECT_FALSE(Active("ObjectiveDialogue"));
  // The car stands at its start, on the ground, with the engine off.
  Vector3 car = gameplay->flyingCar->transform().position();
  EXPECT_NEAR(car.x, 0.f, 0.1f);
  EXPECT_NEAR(car.z, -20.f, 0.1f);
  EXPECT_LT(car.y, 1.2f);
  // The real fly button is locked and invisible until the lesson ends.
  EXPECT_FALSE(FlyButton()->interactable);
  EXPECT_FALSE(FlyButton()->graphic()->enabled());
  // The course waits for the tutorial.
  EXPECT_FALSE(Active(At("CheckPoints/Point0")));
  EXPECT_FALSE(Active(At("CheckPoints/CourseCanvas/CheckPointBar")));
}

TEST_F(CarLevel, TheLessonsComeOnTime) {
  Play(20);
  w.Seconds(9.0);
  const std::string heading = At("FlyingCarTutorial/TutorialCanvas/Heading");
  const std::string respawn = At("FlyingCarTutorial/TutorialCanvas/RespawnButton");
  const std::string fly = At("FlyingCarTutorial/TutorialCanvas/FlyButton");
  const std::string pointer = At("FlyingCarTutorial/TutorialCanvas/PointerToFly");
  const std::string hint = At("FlyingCarTutorial/TutorialCanvas/HintForward");
  // The opening fade clears; the driving lesson with its controls.
  ASSERT_GT(Until([&] { return Active(heading); }, 6.0), 0.0);
  EXPECT_TRUE(Active(kHud + std::string("Arrows")));
  EXPECT_TRUE(Active(kHud + std::string("EngineStart")));
  EXPECT_FALSE(Active(kHud + std::string("HandBrake")));
  EXPECT_FALSE(Active(kHud + std::string("Lift")));
  double shown = Until([&] { return Active(respawn); }, 25.0);
  EXPECT_NEAR(shown, 20.0, 0.05);
  EXPECT_FALSE(Active(kHud + std::string("Arrows")));
  EXPECT_TRUE(Active(kHud + std::string("HandBrake")));
  EXPECT_TRUE(Active(kHud + std::string("Gauge")));

  Click(respawn);
  EXPECT_FALSE(Active(respawn));
  EXPECT_EQ(Tutorial()->tutorialTextField->text, " ");
  EXPECT_NEAR(Until([&] { return Active(fly); }, 3.0), 2.0, 0.05);

  Click(fly);
  EXPECT_NEAR(Until([&] { return Active(pointer); }, 5.0), 4.0, 0.05);
  EXPECT_TRUE(Active(kHud + std::string("Lift")));
  EXPECT_TRUE(Active(kHud + std::string("LiftHint")));
  EXPECT_NEAR(Until([&] { return Active(hint); }, 7.0), 6.0, 0.05);
  EXPECT_FALSE(Active(pointer));
  EXPECT_FALSE(FlyButton()->interactable);
  EXPECT_NEAR(Until([&] { return FlyButton()->interactable; }, 11.0), 10.0, 0.05);
  EXPECT_TRUE(FlyButton()->graphic()->enabled());
  EXPECT_FALSE(Active(hint));
  EXPECT_FALSE(Active(heading));
  EXPECT_FALSE(Active(kHud + std::string("LiftHint")));
  EXPECT_TRUE(Active(kHud + std::string("Arrows")));
  EXPECT_TRUE(Active(kHud + std::string("Respawn")));
  // The lift ends at the bottom, in the slider and in the car.
  auto* lift = GameObject::Find("Canvas/GpUiManager/FlyingControls/Lift")->GetComponent<Slider>();
  EXPECT_FLOAT_EQ(lift->value(), 0.f);
  EXPECT_FLOAT_EQ(gameplay->flyingCarHandler->liftValue, 0.f);

  // Black, the car goes to the course's start, the screen clears and the objective shows.
  EXPECT_GT(Until([&] { return Active("ObjectiveDialogue"); }, 6.0), 0.0);
  Vector3 car = gameplay->flyingCar->transform().position();
  EXPECT_NEAR(car.x, 0.f, 0.5f);
  EXPECT_NEAR(car.z, -20.f, 0.5f);
  EXPECT_FALSE(Active(At("CheckPoints/Point0")));
  EXPECT_NEAR(Until([&] { return Active(At("CheckPoints/Point0")); }, 3.0), 2.0, 0.05);
  EXPECT_TRUE(Active(At("CheckPoints/CourseCanvas/CheckPointBar")));
  Click("Canvas/GpUiManager/ObjectiveDialogue/Box/Ok");
  EXPECT_TRUE(Active(kHud));
}

TEST_F(CarLevel, TheCourseCountsTheCarThroughItsRingsInOrder) {
  Play(20);
  w.Seconds(9.2);
  auto* course = GameObject::Find(At("CheckPoints"))->GetComponent<CheckPointCourse>();
  ASSERT_EQ(course->count(), 7);
  course->checkPoints[0]->SetActive(true);  // as the tutorial does when it ends
  ASSERT_EQ(course->vehicle.get(), gameplay->flyingCar.get());
  Rigidbody* car = gameplay->flyingCarRigidbody.get();
  car->SetUseGravity(false);
  auto fly = [&](int point) {
    car->SetPosition(course->checkPoints[point]->transform().position());
    w.Frames(3);
    car->SetPosition({0.f, 60.f, 0.f});  // clear of every ring
    w.Frames(3);
  };
  // A ring that is not the next one does not count, even if it shows.
  course->checkPoints[2]->SetActive(true);
  fly(2);
  EXPECT_EQ(course->passed(), 0);
  course->checkPoints[2]->SetActive(false);
  // Something else than the car does not count.
  GameObject* robot = gameplay->robot();
  robot->SetActive(true);
  robot->GetComponent<Rigidbody>()->SetPosition(course->checkPoints[0]->transform().position());
  w.Frames(3);
  EXPECT_EQ(course->passed(), 0);
  robot->SetActive(false);

  for (int i = 0; i < 6; ++i) {
    fly(i);
    EXPECT_EQ(course->passed(), i + 1);
    EXPECT_FALSE(course->checkPoints[i]->activeSelf());
    EXPECT_TRUE(course->checkPoints[i + 1]->activeSelf()) << "one shown at a time";
  }
  EXPECT_EQ(course->barText->text, "CHECK POINTS 6/7");
  EXPECT_FALSE(Active("LevelCompleteDialogue"));
  fly(6);
  EXPECT_EQ(course->passed(), 7);
  EXPECT_EQ(Until([&] { return Active("LevelCompleteDialogue"); }, 1.5) > 0.9, true);
}

TEST_F(CarLevel, WheelsRollAndSteerOnTheRoadAndTheThrustersGlowWithTheLift) {
  Play(20);
  w.Seconds(9.5);
  GameObject* car = gameplay->flyingCar.get();
  auto* looks = car->GetComponent<FlyingCarVisuals>();
  Transform* frontLeft = car->transform().Find("Wheel0");
  ASSERT_NE(frontLeft, nullptr);
  Quaternion parked = frontLeft->localRotation();
  float restingGlow = looks->glow();
  EXPECT_LT(restingGlow, 0.15f);

  gameplay->OnEngineStart();
  gameplay->OnFlyCarForward(true);
  gameplay->OnFlyCarRight(true);
  w.Seconds(2.0);
  EXPECT_GT(car->GetComponent<Rigidbody>()->velocity().z, 2.f);  // driving north
  // The front wheel is turned right and has rolled.
  Vector3 axle = frontLeft->localRotation() * math::Right;
  EXPECT_GT(math::Angle(frontLeft->localRotation(), parked), 10.f);
  EXPECT_LT(axle.z, -0.2f) << "steered to the right";
  gameplay->OnFlyCarForward(false);
  gameplay->OnFlyCarRight(false);
  EXPECT_LT(looks->glow(), 0.15f) << "driving needs no lift";

  Slider* lift = hud->flyLiftSlider.get();  // hidden by the lesson, but there
  lift->SetValue(1.f);
  w.Seconds(1.0);
  EXPECT_GT(looks->glow(), 0.9f);
  lift->SetValue(0.f);
  w.Seconds(1.0);
  EXPECT_LT(looks->glow(), 0.3f);
}

// The player's move drives the car on the road as the direction buttons do, past the stick's
// dead zone only.
TEST_F(CarLevel, TheMoveDrivesTheCarOnTheRoadPastTheDeadZone) {
  Play(20);
  w.Seconds(9.5);
  GameObject* car = gameplay->flyingCar.get();
  auto* drive = car->GetComponent<CarDriveInput>();
  ASSERT_NE(drive, nullptr);
  gameplay->OnEngineStart();
  PlayerIntent intent;
  intent.move = {0.f, drive->stickDeadZone - 0.01f};
  PlayerIntent::Hold(intent);
  w.Seconds(1.0);
  EXPECT_LT(std::fabs(car->GetComponent<Rigidbody>()->velocity().z), 0.5f);
  intent.move = {0.f, 1.f};
  PlayerIntent::Hold(intent);
  w.Seconds(2.0);
  EXPECT_GT(car->GetComponent<Rigidbody>()->velocity().z, 2.f);  // driving north
  PlayerIntent::Release();
}

// The fades step the overlay's alpha by the step size until it is past the end.
TEST(CarTutorialFade, AlphaStepsUntilFullyBlack) {
  struct Case {
    float amount;
    std::vector<float> steps;
  };
  for (const Case& c :
       {Case{0.25f, {0.25f, 0.5f, 0.75f, 1.f}}, Case{0.3f, {0.3f, 0.6f, 0.9f, 1.2f}}}) {
    SCOPED_TRACE(c.amount);
    test::TestWorld w;
    auto* go = GameObject::Create("Tutorial");
    auto* overlay = GameObject::Create("Black", &go->transform());
    overlay->SetActive(false);
    auto* image = overlay->AddComponent<Image>();
    auto* t = go->AddComponent<FlyingCarTutorial>();
    t->blackImage = image;
    t->fadeAmount = c.amount;
    t->fadeDelay = 0.1f;
    std::vector<float> seen;
    for (int i = 0; i < 120; ++i) {
      w.Frame();
      float a = overlay->activeSelf() ? image->color.a : -1.f;
      if (a > 0.f && (seen.empty() || a != seen.back())) seen.push_back(a);
      if (!seen.empty() && seen.back() >= 1.f - 1e-4f) break;
    }
    ASSERT_EQ(seen.size(), c.steps.size());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.steps[i], 1e-5f);
  }
}

}  // namespace
