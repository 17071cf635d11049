// The simpler touch flight: the slider only ever raises the forward push, "up" climbs, and the
// push is given once per rendered frame.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "game/vehicles/FlyingBusScript_New.h"
#include "tests/support/TestWorld.h"

using namespace mc;

namespace {

struct Vehicle {
  explicit Vehicle(float fps) : w(1.f / fps) {
    Time::fixedDeltaTime = 0.02f;
    w.world.AddSystem(&physics);
    auto* go = GameObject::Create("Bus");
    go->transform().SetPosition({0, 50, 0});
    go->AddComponent<BoxCollider>();
    body = go->AddComponent<Rigidbody>();
    body->SetMass(10.f);
    body->SetUseGravity(false);
    bus = go->AddComponent<FlyingBusScript_New>();
    bus->upWardForce_value = 50.f;
    bus->multiplyingValue_ForwardForce = 600.f;
    slider = GameObject::Create("Thrust")->AddComponent<Slider>();
    slider->OnValueChanged("valueChanged", [this](float) { bus->valueChanged(slider); });
  }
  test::TestWorld w;
  PhysicsWorld physics;
  Rigidbody* body = nullptr;
  FlyingBusScript_New* bus = nullptr;
  Slider* slider = nullptr;
};

TEST(TouchFlight, UntouchedSliderOnlyClimbsWhileUpIsHeld) {
  Vehicle v(60);
  v.bus->fwdPressed();  // recorded, never used
  v.bus->lftPressed();
  v.w.Seconds(1.0);
  EXPECT_LT(glm::length(v.body->velocity()), 1e-4f);
  v.bus->upPressed();
  v.w.Seconds(1.0);
  EXPECT_GT(v.body->velocity().y, 3.f);
  EXPECT_NEAR(v.body->velocity().z, 0.f, 1e-4f);
  v.bus->upReleased();
  v.w.Frames(2);  // the push of the last held frame still goes into the next step
  float climbing = v.body->velocity().y;
  v.w.Seconds(0.5);
  EXPECT_FLOAT_EQ(v.body->velocity().y, climbing);
}

TEST(TouchFlight, EveryChangeOfTheSliderAddsAndNothingLowersThePush) {
  Vehicle v(60);
  v.w.Frame();
  const float frame = Time::deltaTime;
  v.slider->SetValue(0.5f);
  EXPECT_FLOAT_EQ(v.bus->forwardForce_value, frame * 0.5f * 600.f);
  float after = v.bus->forwardForce_value;
  v.slider->SetValue(0.f);  // back to zero: a change of value 0 adds nothing
  EXPECT_FLOAT_EQ(v.bus->forwardForce_value, after);
  v.slider->SetValue(1.f);
  EXPECT_FLOAT_EQ(v.bus->forwardForce_value, after + frame * 600.f);
  v.w.Seconds(1.0);
  EXPECT_GT(v.body->velocity().z, 0.5f);  // pushed every frame along the forward axis
}

TEST(TouchFlight, ThePushPerSecondGrowsWithTheFrameRate) {
  float speed[2];
  int i = 0;
  for (float fps : {30.f, 60.f}) {
    Vehicle v(fps);
    v.bus->forwardForce_value = 20.f;
    v.w.Seconds(1.0);
    speed[i++] = v.body->velocity().z;
  }
  EXPECT_NEAR(speed[1] / speed[0], 2.f, 0.15f);
}

}  // namespace
