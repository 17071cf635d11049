// The flying car's flight controller on a real physics body: lift, the four directions, the
// shaping of turns, and landing on a marked surface.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "game/vehicles/FlyingBusScript.h"
#include "tests/support/TestWorld.h"

using namespace mc;

namespace {

// Flies a FlyingBusScript on a real Rigidbody in a small world with physics and no level around
// it. Lift() moves the slider, whose change handler passes it to the controller; the controller
// then acts on the body in the physics steps. Landing reports come back through the static
// OnFlyButtonHandle and are collected in landings. Car() has to run before Lift() or any read of
// bus and body, and tests that loop over cases destroy the car and run a frame before building the
// next one.
class Flight : public ::testing::Test {
 protected:
  Flight() {
    // The same length as the world's frame, so that one Frame() stands for one physics step; the
    // tests that count landings per frame rely on it.
    Time::fixedDeltaTime = 0.02f;
    w.world.AddSystem(&physics);
    auto* ui = GameObject::Create("Lift");
    slider = ui->AddComponent<Slider>();
    slider->SetValueWithoutNotify(0.5f);
    // The HUD's chain: the slider's change reaches the controller.
    slider->OnValueChanged("FlyLiftValueChanged", [this](float) {
      // bus is null until Car() has run. After a Destroy it still holds the old pointer, so the
      // slider must not move until the next Car().
      if (bus) bus->OnLiftValueChange(slider);
    });
    FlyingBusScript::OnFlyButtonHandle += Handler();
  }
  // The delegate is static and outlives the fixture; left subscribed, it would call into a
  // destroyed object in the next test.
  ~Flight() override { FlyingBusScript::OnFlyButtonHandle -= Handler(); }

  FlyingBusScript::FlyButtonHandle Handler() {
    // Built anew for += and for -=. Two lambdas cannot be compared, so `this` is passed along to
    // identify the pair.
    return FlyingBusScript::FlyButtonHandle::FromFunction(
        [this](bool on) { landings.push_back(on); }, this);
  }

  // A 100 kg car at `at`, in hold as the coordinator leaves it after the transformation.
  FlyingBusScript* Car(Vector3 at, bool gravity = true) {
    auto* car = GameObject::Create("Car");
    car->transform().SetPosition(at);
    // Half the height is 0.5, so the box ends 0.5 below the body's position; the landing tests
    // depend on this.
    car->AddComponent<BoxCollider>()->SetSize({2.f, 1.f, 4.f});
    body = car->AddComponent<Rigidbody>();
    body->SetMass(100.f);
    body->SetDrag(1.f);
    body->SetAngularDrag(4.f);
    body->SetUseGravity(gravity);
    auto* pivot = GameObject::Create("Pivot", &car->transform());
    // Just inside the underside: 0.45 below the centre, where the box ends at 0.5.
    pivot->transform().SetLocalPosition({0.f, -0.45f, 0.f});
    bus = car->AddComponent<FlyingBusScript>();
    bus->liftControls = slider;
    bus->pivot = pivot;
    bus->_engineUpForce = 10.f;
    bus->_engineDownForce = 1.f;
    bus->colliderTobeStop = "LandingPad";
    bus->DetectorLength = 0.3f;
    // Switched on for car mode only, as the coordinator does.
    bus->SetEnabled(false);
    // Runs with the controller off and the body still free, so with gravity on the car may sink a
    // little before the hold begins.
    w.Frame();
    bus->SetEnabled(true);
    bus->ResetAllValues();
    body->SetIsKinematic(true);
    // Drops whatever was reported while setting up, so the tests see just their own landings.
    landings.clear();
    return bus;
  }
  // The top face lies at centre.y + size.y / 2: a pad at 0.06 with height 0.12 ends at 0.12. The
  // default tag does not match colliderTobeStop.
  GameObject* Slab(const char* name, Vector3 centre, Vector3 size, const char* tag = "Untagged") {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition(centre);
    go->AddComponent<BoxCollider>()->SetSize(size);
    go->tag = tag;
    return go;
  }
  void Lift(float v) { slider->SetValue(v); }
  float Height() const { return body->position().y; }

  test::TestWorld w{0.02f};
  PhysicsWorld physics;
  Slider* slider = nullptr;
  FlyingBusScript* bus = nullptr;
  Rigidbody* body = nullptr;
  std::vector<bool> landings;
};

TEST_F(Flight, HoldKeepsTheCarStillUntilTheSliderLeavesTheBand) {
  Car({0, 30, 0});
  EXPECT_TRUE(bus->isNeutral);
  EXPECT_FLOAT_EQ(bus->liftValue, 0.5f);
  // Read back and not assumed to be 30, because of the free frame inside Car().
  float held = Height();
  w.Seconds(1.0);
  EXPECT_FLOAT_EQ(Height(), held);
  EXPECT_TRUE(body->isKinematic());
  Lift(0.8f);
  w.Frame();
  EXPECT_FALSE(body->isKinematic());  // the first active step lets physics have the car
}

TEST_F(Flight, InHoldADirectionFliesTheCarLevelAndTheGroundLeavesItToItsWheels) {
  struct Case {
    const char* where;
    bool overGround;
  };
  for (Case c : {Case{"air", false}, Case{"ground", true}}) {
    GameObject* slab = c.overGround ? Slab("Road", {0, 9.5f, 0}, {200, 1, 200}) : nullptr;
    // Resting on the road (the detector inside its reach), or hanging high in the air.
    Car({0, c.overGround ? 10.65f : 30.f, 0});
    const Vector3 start = body->position();
    bus->isForward = true;
    w.Seconds(2.0);
    bus->isForward = false;
    ASSERT_TRUE(bus->isNeutral) << c.where;
    if (c.overGround) {
      // Hold does nothing on the ground: no flight there, the wheels drive.
      EXPECT_TRUE(body->isKinematic()) << c.where;
      EXPECT_LT(math::Distance(body->position(), start), 1e-3f) << c.where;
    } else {
      EXPECT_FALSE(body->isKinematic()) << c.where;
      Vector3 moved = body->position() - start;
      EXPECT_GT(moved.z, 3.f) << c.where;          // forward at once
      EXPECT_NEAR(moved.y, 0.f, 0.5f) << c.where;  // neither climbing nor sinking
      // Released, it glides to a stop at its height rather than falling.
      const float flying = glm::length(body->velocity());
      w.Seconds(3.0);
      EXPECT_NEAR(body->position().y, start.y, 0.6f) << c.where;
      EXPECT_LT(glm::length(body->velocity()), flying * 0.1f) << c.where;
    }
    Destroy(body->gameObject());
    if (slab) Destroy(slab);
    w.Frame();
  }
}

// The band runs from 0.45 to 0.55 with both ends outside it. No frame is run: the slider's handler
// updates isNeutral itself.
TEST_F(Flight, NeutralBandIsOpenOnBothEnds) {
  Car({0, 30, 0});
  struct Case {
    float value;
    bool neutral;
  };
  for (Case c : {Case{0.45f, false}, Case{0.46f, true}, Case{0.5f, true}, Case{0.54f, true},
                 Case{0.55f, false}, Case{0.1f, false}}) {
    Lift(c.value);
    EXPECT_EQ(bus->isNeutral, c.neutral) << c.value;
  }
}

TEST_F(Flight, LiftAboveTheHoverValueClimbsAndBelowItSinks) {
  struct Case {
    float lift;
    int way;  // +1 climbs, -1 sinks
  };
  // 0.56 is just past the neutral band and already climbs; 0.35 is the descent threshold itself
  // and already sinks.
  for (Case c : {Case{0.8f, 1}, Case{0.5f + 0.06f, 1}, Case{0.35f, -1}, Case{0.f, -1}}) {
    SCOPED_TRACE(c.lift);
    Car({0, 30, 0});
    Lift(c.lift);
    w.Seconds(1.0);
    // Multiplied by way, a sink from 30 to 28 gives +2, so one bound serves both directions.
    EXPECT_GT((Height() - 30.f) * c.way, 1.f);
    EXPECT_EQ(bus->isUp, c.way > 0);
    EXPECT_EQ(bus->isDown, c.way < 0);
    EXPECT_FLOAT_EQ(bus->EngineForce(), c.way > 0 ? 10.f : 1.f);
    // The next row's car starts at the same spot, so the old one is removed first, and the frame
    // lets that take effect.
    Destroy(bus->gameObject());
    w.Frame();
  }
}

TEST_F(Flight, BetweenTheThresholdsTheLastWayGoesOn) {
  struct Case {
    float from;
    int way;
  };
  for (Case c : {Case{0.8f, 1}, Case{0.2f, -1}}) {
    SCOPED_TRACE(c.from);
    Car({0, 30, 0});
    Lift(c.from);
    w.Seconds(0.5);
    // Measured at the moment of the change, so that the distance covered before it does not count.
    float before = Height();
    Lift(0.4f);  // between 0.35 and 0.45: neither climb nor descent is asked for anew
    w.Seconds(0.5);
    EXPECT_GT((Height() - before) * c.way, 0.5f);
    EXPECT_EQ(bus->isUp, c.way > 0);
    Destroy(bus->gameObject());
    w.Frame();
  }
}

TEST_F(Flight, NoClimbOrDescentForceAtTheEffectiveHeight) {
  struct Case {
    float height, lift;
    bool moves;
  };
  // At 135 neither way has force; at 120 the climb still works, so the limit lies between them.
  for (Case c : {Case{135, 0.8f, false}, Case{135, 0.2f, false}, Case{120, 0.8f, true}}) {
    SCOPED_TRACE(testing::Message() << c.height << " " << c.lift);
    // Without gravity a car that gets no force stays put; with it, the fall alone would count as
    // movement.
    Car({0, c.height, 0}, /*gravity=*/false);
    Lift(c.lift);
    w.Seconds(0.5);
    EXPECT_EQ(std::fabs(Height() - c.height) > 0.05f, c.moves);
    Destroy(bus->gameObject());
    w.Frame();
  }
}

// Each direction, flown with the lift between its thresholds so that only the direction acts.
TEST_F(Flight, EachDirectionMovesAndTiltsTheCarItsWay) {
  struct Case {
    const char* name;
    bool FlyingBusScript::*flag;
    float forwardSpeed;  // sign of the speed along +Z (0: none)
    float pitch;         // sign of the nose-down pitch
    float roll;          // sign of the roll (+ lifts the right side)
    float heading;       // sign of the heading change (+ turns right)
  };
  const Case cases[] = {
      {"forward", &FlyingBusScript::isForward, 1, 1, 0, 0},
      {"backward", &FlyingBusScript::isBackward, 0, -1, 0, 0},
      {"left", &FlyingBusScript::isLeft, 0, 0, 1, -1},
      {"right", &FlyingBusScript::isRight, 0, 0, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Car({0, 40, 0}, /*gravity=*/false);
    // 0.4 also lies outside the neutral band, so the hold ends; at 0.5 the body would stay
    // kinematic and no direction could act.
    Lift(0.4f);
    bus->*c.flag = true;
    w.Seconds(1.0);
    Vector3 v = body->velocity();
    if (c.forwardSpeed > 0)
      EXPECT_GT(v.z, 5.f);
    else
      EXPECT_NEAR(v.z, 0.f, 0.05f) << "no thrust backwards or sideways";
    Vector3 e = math::EulerAngles(body->rotation());
    // DeltaAngle brings the angles into a signed range, so 350 becomes -10 and the sign tells the
    // direction.
    float pitch = math::DeltaAngle(0, e.x), yaw = math::DeltaAngle(0, e.y),
          roll = math::DeltaAngle(0, e.z);
    // Below half a degree counts as no tilt, so small physics noise is not taken for a direction.
    auto sign = [](float a) { return std::fabs(a) < 0.5f ? 0.f : a > 0 ? 1.f : -1.f; };
    EXPECT_EQ(sign(pitch), c.pitch) << pitch;
    EXPECT_EQ(sign(roll), c.roll) << roll;
    EXPECT_EQ(sign(yaw), c.heading) << yaw;
    // The heading grows by 0.25 per step, and one second is 50 steps of 0.02: 12.5 in all. The
    // tolerance of 0.26 allows for one step more or less.
    EXPECT_NEAR(std::fabs(bus->heading()), c.heading ? 0.25f * 50 : 0.f, 0.26f);
    Destroy(bus->gameObject());
    w.Frame();
  }
}

TEST_F(Flight, TiltsStayWithinTheirLimits) {
  Car({0, 40, 0}, false);
  Lift(0.4f);
  bus->isBackward = true;
  bus->isLeft = true;
  // Long enough for both tilts to settle, so the values below are the limits and not a point on
  // the way there.
  w.Seconds(8.0);
  EXPECT_NEAR(bus->tilt().y, -8.f, 0.05f);  // ForwardTiltForce
  EXPECT_NEAR(bus->tilt().x, -30.f, 0.2f);  // TurnTiltForce
  EXPECT_FLOAT_EQ(bus->moveInput().y, -1.f);
  // Released, the input drifts back to the centre at one unit a second.
  bus->isBackward = false;
  w.Seconds(0.5);
  // From -1, half a second at one unit a second leads to -0.5; 0.03 leaves room for one step of
  // 0.02.
  EXPECT_NEAR(bus->moveInput().y, -0.5f, 0.03f);
}

TEST_F(Flight, RightTurnsAreShapedLeftTurnsPassUnchanged) {
  struct Case {
    float in, out;
  };
  // A right turn of 0.5 is raised to 0.625 while 0 and 1 stay as they are; -0.5 comes out as -0.5.
  // The function is static, so no car is needed.
  for (Case c : {Case{1, 1}, Case{-1, -1}, Case{0.5f, 0.625f}, Case{-0.5f, -0.5f}, Case{0, 0}})
    EXPECT_FLOAT_EQ(FlyingBusScript::ShapedTurn(c.in, 2.f), c.out) << c.in;
}

TEST_F(Flight, DescendingOntoAMarkedSurfaceStopsTheCarAndOffersTheRobot) {
  Slab("Ground", {0, -0.5f, 0}, {200, 1, 200});
  Slab("Pad", {0, 0.06f, 0}, {6, 0.12f, 6}, "LandingPad");
  Car({0, 6, 0});
  Lift(0.f);
  w.Seconds(4.0);
  ASSERT_TRUE(body->isKinematic());
  // The pad's top is at 0.12 and the box reaches 0.5 down, so a resting car sits near 0.62.
  EXPECT_LT(Height(), 0.9f);  // down on the pad, not hanging above it
  ASSERT_FALSE(landings.empty());
  EXPECT_TRUE(landings.back());
  std::size_t raised = landings.size();
  w.Frames(10);
  EXPECT_EQ(landings.size(), raised + 10) << "once a step while it rests there";

  // Lifting off hides the way back once.
  Lift(1.f);
  w.Frames(10);
  EXPECT_FALSE(body->isKinematic());
  // Ten frames add a single entry, the false: unlike the landing, the take-off is not repeated
  // each step.
  EXPECT_EQ(landings.size(), raised + 11);
  EXPECT_FALSE(landings.back());
}

TEST_F(Flight, OnlyTheNearestMarkedSurfaceLandsTheCar) {
  struct Case {
    const char* name;
    const char* padTag;
    bool cover;  // an untagged slab between the car and the pad
    float lift;
    bool lands;
  };
  // Landing needs the right tag, a clear view of the pad and a descent; the last three rows each
  // take away one of these.
  const Case cases[] = {
      {"marked pad", "LandingPad", false, 0.f, true},
      {"plain roof", "Untagged", false, 0.f, false},
      {"pad under a cover", "LandingPad", true, 0.f, false},
      {"climbing over a pad", "LandingPad", false, 0.8f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    landings.clear();
    auto* ground = Slab("Ground", {0, -0.5f, 0}, {200, 1, 200});
    auto* pad = Slab("Pad", {0, 20.f, 0}, {6, 0.2f, 6}, c.padTag);
    // The cover spans 20.175 to 20.225, between the pad's top at 20.1 and the car's underside at
    // 20.25, so it is the nearer surface.
    GameObject* cover = c.cover ? Slab("Cover", {0, 20.2f, 0}, {6, 0.05f, 6}) : nullptr;
    // Puts the pivot at 20.3, which is 0.2 above the pad and within the DetectorLength of 0.3, so
    // the car can land from where it starts.
    Car({0, 20.75f, 0});
    Lift(c.lift);
    w.Frames(3);
    EXPECT_EQ(!landings.empty() && landings.back(), c.lands);
    EXPECT_EQ(body->isKinematic(), c.lands);
    // Three of the rows have no cover, which leaves a null in this list.
    for (GameObject* go : {ground, pad, cover, bus->gameObject()})
      if (go) Destroy(go);
    w.Frame();
  }
}

}  // namespace
