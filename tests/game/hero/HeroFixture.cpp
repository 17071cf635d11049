/*
 * Sets up a small world with a floor, a camera and one robot, and lets tests drive the robot
 * through input axes and keys while they step frames. The systems are registered before any object
 * exists, and the camera is made before the robot, whose builder takes it. The robot is then
 * switched on, its components are looked up for the tests, and thirty frames let it settle. Input
 * is shared static state, so the destructor centres both sticks for the next test.
 */
#include "tests/game/hero/HeroFixture.h"

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/hero/WaterVolume.h"
#include "game/scenes/RobotBuilder.h"
#include "game/state/ControlSettings.h"
#include "game/state/GameConstants.h"

namespace mc::test {

HeroTest::HeroTest(int robotIndex) {
  Time::fixedDeltaTime = 0.02f;
  ControlSettings::ApplyStored();  // the game's keys
  Physics::ResetLayerCollisionMatrix();
  w.world.AddSystem(&physics);
  w.world.AddSystem(&animation);
  Box("Floor", {0.f, -0.5f, 0.f}, {200.f, 1.f, 200.f});
  camera = GameObject::Create("MainCamera");
  camera->tag = "MainCamera";
  camera->AddComponent<ShakeCamera>();
  SetUpGameplayCamera(camera);
  robot = BuildRobotObject(robotIndex, RobotDesigns().at(robotIndex), camera);
  robot->SetActive(true);
  hero = robot->GetComponent<HeroCtrl>();
  ext = robot->GetComponent<HeroControllerExtension>();
  rig = robot->GetComponent<HeroCamera>();
  body = robot->GetComponent<Rigidbody>();
  anim = robot->GetComponent<Animator>();
  Stick(0.f, 0.f);
  TouchPad(0.f, 0.f);
  w.Frames(30);  // settle on the floor
}

HeroTest::~HeroTest() {
  Stick(0.f, 0.f);
  TouchPad(0.f, 0.f);
  w.world.RemoveSystem(&animation);
  w.world.RemoveSystem(&physics);
}

void HeroTest::Stick(float h, float v) {
  Input::SetAxis("Horizontal", h);
  Input::SetAxis("Vertical", v);
}

void HeroTest::TouchPad(float x, float y) {
  Input::SetAxis("Horizontal_Touch", x);
  Input::SetAxis("Vertical_Touch", y);
}

void HeroTest::Press(Key key) {
  Input::SetKey(key, true);
  w.Frame();
  Input::SetKey(key, false);
}

// The condition is tested before each frame and once more after the last, so one that already
// holds costs no frame. One second at 0.02 s allows about 50 frames.
bool HeroTest::FramesUntil(const std::function<bool()>& done, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds / w.dt()); ++i) {
    if (done()) return true;
    w.Frame();
  }
  return done();
}

// The camera rig is switched off and stays off, since it would otherwise move the camera away from
// this aim.
void HeroTest::AimCamera(float pitch, float yaw) {
  rig->SetEnabled(false);
  camera->transform().SetRotation(math::Euler(pitch, yaw, 0.f));
}

GameObject* HeroTest::Box(const std::string& name, Vector3 centre, Vector3 size, int layer) {
  auto* go = GameObject::Create(name);
  go->layer = layer;
  go->transform().SetPosition(centre);
  go->AddComponent<BoxCollider>()->SetSize(size);
  return go;
}

// The lake starts at z = 100, where the floor ends. The basin's top is at -3, the banks' tops are
// at 0, and they enclose 20 by 20 m. The trigger reaches from -3 to 0.3.
void HeroTest::BuildLake() {
  Box("Basin", {0.f, -3.5f, 115.f}, {30.f, 1.f, 30.f});
  Box("Bank", {0.f, -2.f, 102.5f}, {30.f, 4.f, 5.f});
  Box("Bank", {0.f, -2.f, 127.5f}, {30.f, 4.f, 5.f});
  Box("Bank", {-12.5f, -2.f, 115.f}, {5.f, 4.f, 20.f});
  Box("Bank", {12.5f, -2.f, 115.f}, {5.f, 4.f, 20.f});
  auto* trigger = Box("WaterTrigger", {0.f, -1.35f, 115.f}, {20.f, 3.3f, 20.f});
  trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto* volume = trigger->AddComponent<WaterVolume>();
  volume->surfaceHeight = kLakeSurface;
  volume->depth = 3.f + kLakeSurface;
}

float HeroTest::LimbHeight(const std::string& path) const {
  Transform* limb = robot->transform().Find(path);
  return limb ? limb->position().y : -1000.f;
}

FlyingStoppedCounter::FlyingStoppedCounter()
    : handler_(HeroCtrl::FlyingStopped::FromFunction([this] { ++count; }, this)) {
  HeroCtrl::RobotFlyingStopped += handler_;
}

FlyingStoppedCounter::~FlyingStoppedCounter() {
  HeroCtrl::RobotFlyingStopped -= handler_;
}

}  // namespace mc::test
