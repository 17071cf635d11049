// How traffic cars drive: behind the car ahead, through crossings in turn, slower in bends, with
// rolling wheels and steering front wheels.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/motion/LaneLoops.h"
#include "game/vehicles/CarModel.h"
#include "game/vehicles/StreetTraffic.h"
#include "game/vehicles/TrafficDriver.h"
#include "tests/game/citylife/CityLifeFixture.h"

namespace mc::test {
namespace {

class TrafficDriverTest : public CityLifeTest {
 protected:
  TrafficDriverTest() {
    auto* group = GameObject::Create("Traffic");
    streets = group->AddComponent<StreetTraffic>();
  }
  GameObject* Car(const std::string& name, std::shared_ptr<const Path> lane, float at, float speed,
                  CarKind kind = CarKind::Sedan) {
    CarLook look;
    look.kind = kind;
    return BuildTrafficCar(name, look, std::move(lane), at, speed, DrivingStyle{}, streets,
                           &streets->transform());
  }
  static TrafficDriver* Driver(GameObject* car) { return car->GetComponent<TrafficDriver>(); }
  // Bumper to bumper, along the way the cars drive.
  static float Gap(GameObject* behind, GameObject* ahead) {
    const float along = glm::dot(ahead->transform().position() - behind->transform().position(),
                                 behind->transform().forward());
    return along - Driver(behind)->halfLength() - Driver(ahead)->halfLength();
  }

  StreetTraffic* streets = nullptr;
  // A long loop, north up x = 0 and back down x = 40: no crossings on it.
  std::shared_ptr<const Path> lane = Loop({{0, 0, -150}, {0, 0, 150}, {40, 0, 150}, {40, 0, -150}});
};

TEST_F(TrafficDriverTest, KeepsItsDistanceBehindASlowerCarAndCruisesWhenTheRoadIsClear) {
  GameObject* slow = Car("Slow", lane, 40.f, 4.f);
  GameObject* fast = Car("Fast", lane, 0.f, 10.f);
  float closest = 1e9f;
  for (int i = 0; i < 30 * 60; ++i) {
    w.Frame();
    closest = std::min(closest, Gap(fast, slow));
  }
  // It came up behind the slow car and stays there at its pace, never closer than it could stop.
  EXPECT_LT(Gap(fast, slow), 10.f);
  EXPECT_GT(closest, 1.5f);
  EXPECT_NEAR(Driver(fast)->speed(), 4.f, 0.3f);

  // The slow car turns off (gone from the road): the other one goes up to its own speed.
  slow->SetActive(false);
  w.Seconds(5.0);
  EXPECT_NEAR(Driver(fast)->speed(), 10.f, 0.05f);
}

TEST_F(TrafficDriverTest, StopsBehindAHeldCarAndSetsOffWhenItGoes) {
  GameObject* front = Car("Front", lane, 60.f, 8.f);
  GameObject* back = Car("Back", lane, 30.f, 8.f);
  w.Seconds(3.0);
  front->GetComponent<PathMover>()->Pause();
  w.Seconds(8.0);
  EXPECT_EQ(Driver(back)->speed(), 0.f);
  EXPECT_GT(Gap(back, front), 1.5f);
  EXPECT_LT(Gap(back, front), 3.5f);
  front->GetComponent<PathMover>()->Resume();
  w.Seconds(3.0);
  EXPECT_GT(Driver(back)->speed(), 2.f);
  EXPECT_GT(Gap(back, front), 1.5f);
}

// Two streets crossing at the origin, and a lane up each: one northwards along x = 3.5, one
// eastwards along z = -3.5, meeting in the crossing.
class CrossingTest : public TrafficDriverTest {
 protected:
  CrossingTest() { streets->SetStreets({0.f}, {0.f}, 14.f); }
  bool Inside(GameObject* car) const {
    const Vector3 p = car->transform().position(), f = car->transform().forward();
    const float half = Driver(car)->halfLength();
    return streets->CrossingAt(p + f * half) == 0 || streets->CrossingAt(p) == 0 ||
           streets->CrossingAt(p - f * half) == 0;
  }
  std::shared_ptr<const Path> north =
      Loop({{3.5f, 0, -60}, {3.5f, 0, 60}, {200, 0, 60}, {200, 0, -60}});
  std::shared_ptr<const Path> east =
      Loop({{-60, 0, -3.5f}, {60, 0, -3.5f}, {60, 0, -200}, {-60, 0, -200}});
};

TEST_F(CrossingTest, CarsFromDifferentWaysTakeTheCrossingInTurn) {
  // Both 30 m short of the crossing at the same speed: they would meet in it.
  GameObject* a = Car("North", north, 30.f, 8.f);
  GameObject* b = Car("East", east, 30.f, 8.f);
  bool both = false, aThrough = false, bThrough = false, waited = false;
  for (int i = 0; i < 20 * 60; ++i) {
    w.Frame();
    both |= Inside(a) && Inside(b);
    waited |= Driver(a)->waitingFor() == 0 || Driver(b)->waitingFor() == 0;
    aThrough |= a->transform().position().z > 10.f;
    bThrough |= b->transform().position().x > 10.f;
  }
  EXPECT_FALSE(both);
  EXPECT_TRUE(waited);
  EXPECT_TRUE(aThrough);
  EXPECT_TRUE(bThrough);
}

TEST_F(CrossingTest, CarsFromTheSameWayFollowEachOtherIn) {
  GameObject* lead = Car("Lead", north, 40.f, 8.f);
  GameObject* next = Car("Next", north, 31.f, 8.f);
  bool both = false;
  for (int i = 0; i < 15 * 60; ++i) {
    w.Frame();
    both |= Inside(lead) && Inside(next);
    EXPECT_EQ(Driver(next)->waitingFor(), -1);
  }
  EXPECT_TRUE(both);
}

TEST_F(CrossingTest, ACarFromAnotherWayWaitsItsTurnBehindOneAlreadyWaiting) {
  // The crossing is held by a car standing in it; one from the east waits, then one from the
  // north that arrives later waits behind it in time, even though the north car could follow
  // nobody: first come, first through.
  GameObject* blocker = Car("Blocker", north, 58.f, 8.f);
  w.Frames(2);
  blocker->GetComponent<PathMover>()->Pause();
  GameObject* east1 = Car("East", east, 45.f, 8.f);
  w.Seconds(4.0);
  ASSERT_EQ(Driver(east1)->waitingFor(), 0);
  GameObject* north2 = Car("North", north, 35.f, 8.f);
  w.Seconds(4.0);
  blocker->GetComponent<PathMover>()->Resume();
  double eastIn = -1, northIn = -1;
  for (int i = 0; i < 20 * 60 && (eastIn < 0 || northIn < 0); ++i) {
    w.Frame();
    if (eastIn < 0 && Inside(east1)) eastIn = Time::time;
    if (northIn < 0 && Inside(north2) && !Inside(blocker)) northIn = Time::time;
  }
  ASSERT_GT(eastIn, 0.0);
  ASSERT_GT(northIn, 0.0);
  EXPECT_LT(eastIn, northIn);
}

TEST_F(TrafficDriverTest, SlowsIntoBendsAndSteersIntoThem) {
  // One block between streets at 0 and 60 each way: the loops turn in the four crossings.
  StreetGrid grid;
  grid.alongZ = grid.alongX = {0.f, 60.f};
  auto inBend = [](const Vector3& p) {
    return std::fabs(p.x - std::round(p.x / 60.f) * 60.f) < 7.f &&
           std::fabs(p.z - std::round(p.z / 60.f) * 60.f) < 7.f;
  };
  struct Case {
    LaneTurn turn;
    float steerSign;  // right turns steer right
    float bendSpeed;  // tighter bends are taken slower
  };
  for (Case c : {Case{LaneTurn::Right, 1.f, 4.5f}, Case{LaneTurn::Left, -1.f, 7.f}}) {
    SCOPED_TRACE(c.turn == LaneTurn::Right ? "right" : "left");
    auto loop = std::make_shared<const Path>(LaneLoop(grid, 0, 1, 0, 1, c.turn), true,
                                             Path::Curve::CatmullRom);
    GameObject* car = Car(c.turn == LaneTurn::Right ? "Right" : "Left", loop, 0.f, 11.f);
    auto* model = car->GetComponent<CarModel>();
    float fastest = 0.f, slowestInBend = 1e9f, steer = 0.f, straightSteer = 0.f;
    for (int i = 0; i < 40 * 60; ++i) {
      w.Frame();
      const float v = Driver(car)->speed();
      const Vector3 p = car->transform().position();
      fastest = std::max(fastest, v);
      if (std::fabs(model->steerAngle()) > std::fabs(steer)) steer = model->steerAngle();
      if (inBend(p) && Time::time > 5.0) slowestInBend = std::min(slowestInBend, v);
      if (std::fabs(p.x - 30.f) < 1.f || std::fabs(p.z - 30.f) < 1.f)  // half way along a side
        straightSteer = std::max(straightSteer, std::fabs(model->steerAngle()));
      EXPECT_FLOAT_EQ(model->rollingSpeed(), v);  // the wheels roll with the car
    }
    EXPECT_NEAR(fastest, 11.f, 0.05f);
    EXPECT_LT(slowestInBend, c.bendSpeed);
    EXPECT_GT(slowestInBend, 1.f);  // slower, not stopping
    EXPECT_GT(steer * c.steerSign, 15.f);
    EXPECT_LT(straightSteer, 1.f);
    car->SetActive(false);
  }
}

TEST_F(TrafficDriverTest, WheelsTurnAsFastAsTheCarRollsAndStandStillWithIt) {
  GameObject* car = Car("Car", lane, 0.f, 8.f);
  w.Seconds(6.0);
  ASSERT_NEAR(Driver(car)->speed(), 8.f, 0.05f);
  Transform* wheel = car->transform().Find("Wheels/WheelRL");
  ASSERT_NE(wheel, nullptr);
  auto* model = car->GetComponent<CarModel>();
  // Over a tenth of a second the wheel turns by distance / radius.
  const Quaternion before = wheel->localRotation();
  w.Frames(6);
  const float turned = math::Angle(before, wheel->localRotation());
  EXPECT_NEAR(turned, 8.f * 0.1f / model->wheelRadius * math::Rad2Deg, 3.f);
  car->GetComponent<PathMover>()->Pause();
  w.Seconds(1.0);
  const Quaternion held = wheel->localRotation();
  w.Seconds(1.0);
  EXPECT_LT(math::Angle(held, wheel->localRotation()), 0.01f);
}

}  // namespace
}  // namespace mc::test
