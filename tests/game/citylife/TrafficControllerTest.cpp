// A traffic car stops while the robot or an enemy stands in the trigger volume in front of it,
// and drives on once they leave; nothing else stops it.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/Templates.h"
#include "game/state/Tags.h"
#include "game/vehicles/CarModel.h"
#include "game/vehicles/TrafficDriver.h"
#include "tests/game/citylife/CityLifeFixture.h"

namespace mc::test {
namespace {

class TrafficControllerTest : public CityLifeTest {
 protected:
  TrafficControllerTest() {
    // A long loop: north up x = 0 past the bodies, back down x = 30.
    car =
        BuildTrafficCar("Car", CarLook{}, Loop({{0, 0, 0}, {0, 0, 200}, {30, 0, 200}, {30, 0, 0}}),
                        0.f, 8.f, DrivingStyle{}, nullptr, nullptr);
    mover = car->GetComponent<PathMover>();
    wheels = car->GetComponent<CarModel>()->wheelSpins.at(0).get();
    w.Frames(2);
  }
  float Nose() const {
    return car->transform().position().z + car->GetComponent<CarModel>()->length / 2;
  }
  bool Held() const { return mover->paused() && !wheels->isPlaying(); }

  GameObject* car = nullptr;
  PathMover* mover = nullptr;
  Animation* wheels = nullptr;
};

TEST_F(TrafficControllerTest, StopsForTheRobotOrAnEnemyInFrontAndDrivesOnWhenTheyLeave) {
  for (std::string_view tag : {Tags::Player, Tags::Enemy}) {
    SCOPED_TRACE(std::string(tag));
    const float ahead = car->transform().position().z + 40.f;
    GameObject* body = Stander(std::string(tag), {0.f, 0.f, ahead});
    ASSERT_TRUE(Until([&] { return Held(); }, 10.0));
    // It stopped in front of the body, inside the reach of its trigger, without touching it.
    const float gap = ahead - 0.5f - Nose();
    EXPECT_GT(gap, 0.f);
    EXPECT_LT(gap, 5.1f);
    const float stoppedAt = car->transform().position().z;
    w.Seconds(3.0);
    EXPECT_TRUE(Held());
    EXPECT_NEAR(car->transform().position().z, stoppedAt, 1e-3f);

    // The body steps off the road: the car sets off again, wheels rolling, and passes the spot.
    body->GetComponent<Rigidbody>()->SetPosition({-10.f, 0.f, ahead});
    ASSERT_TRUE(Until([&] { return !mover->paused(); }, 0.5));
    EXPECT_TRUE(wheels->isPlaying());
    ASSERT_TRUE(Until([&] { return car->transform().position().z > ahead + 3.f; }, 10.0));
    Destroy(body);
    w.Frame();
  }
}

TEST_F(TrafficControllerTest, AnythingElseInFrontNeverStopsIt) {
  struct Case {
    const char* what;
    std::string tag;
    bool trigger;
  };
  const Case cases[] = {{"a person", std::string(Tags::Untagged), false},
                        {"scenery", std::string(Tags::Envirenment), false},
                        {"a target", std::string(Tags::Target), false},
                        // An enemy's own sensing volume reaching over the road is not the enemy.
                        {"an enemy's trigger", std::string(Tags::Enemy), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float ahead = car->transform().position().z + 30.f;
    GameObject* thing = Stander(c.tag, {0.f, 0.f, ahead});
    if (c.trigger) {
      thing->GetComponent<Rigidbody>()->SetIsKinematic(true);
      thing->GetComponent<CapsuleCollider>()->SetIsTrigger(true);
    }
    bool everHeld = false;
    ASSERT_TRUE(Until(
        [&] {
          everHeld |= mover->paused();
          return car->transform().position().z > ahead + 3.f;
        },
        12.0));
    EXPECT_FALSE(everHeld);
    Destroy(thing);
    w.Frame();
  }
}

TEST_F(TrafficControllerTest, TwoBodiesInFrontHoldItUntilBothHaveLeft) {
  const float ahead = car->transform().position().z + 30.f;
  GameObject* first = Stander(std::string(Tags::Player), {-0.6f, 0.f, ahead});
  GameObject* second = Stander(std::string(Tags::Enemy), {0.6f, 0.f, ahead});
  ASSERT_TRUE(Until([&] { return Held(); }, 10.0));
  const float stoppedAt = car->transform().position().z;

  // The first one leaving lets the car go; the next notice of the one still there holds it
  // again before it gets anywhere.
  first->GetComponent<Rigidbody>()->SetPosition({-10.f, 0.f, ahead});
  w.Seconds(2.0);
  EXPECT_TRUE(Held());
  EXPECT_NEAR(car->transform().position().z, stoppedAt, 0.05f);

  second->GetComponent<Rigidbody>()->SetPosition({10.f, 0.f, ahead});
  ASSERT_TRUE(Until([&] { return car->transform().position().z > ahead + 3.f; }, 10.0));
  EXPECT_TRUE(wheels->isPlaying());
}

TEST_F(TrafficControllerTest, SetsOffFromStandingAfterAStop) {
  const float ahead = car->transform().position().z + 40.f;
  GameObject* body = Stander(std::string(Tags::Player), {0.f, 0.f, ahead});
  ASSERT_TRUE(Until([&] { return Held(); }, 10.0));
  auto* driver = car->GetComponent<TrafficDriver>();
  body->GetComponent<Rigidbody>()->SetPosition({-10.f, 0.f, ahead});
  ASSERT_TRUE(Until([&] { return !mover->paused(); }, 0.5));
  w.Frames(3);
  // Picking speed up again, not jumping back to cruising.
  EXPECT_GT(driver->speed(), 0.f);
  EXPECT_LT(driver->speed(), 1.f);
  w.Seconds(6.0);
  EXPECT_NEAR(driver->speed(), 8.f, 0.05f);
}

}  // namespace
}  // namespace mc::test
