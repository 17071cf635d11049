// The transformation as one motion of the same parts: nothing jumps between two frames, every
// robot starts as itself and ends as the car (and the way back), in the time the change takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Templates.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenes/FlyingCarBuilder.h"
#include "game/scenes/RobotBuilder.h"
#include "game/scenes/TransformationBuilder.h"
#include "game/vehicles/FlyingBusScript.h"
#include "game/vehicles/FlyingCarVisuals.h"
#include "game/vehicles/TransformationEffect.h"
#include "tests/support/GameLevelTest.h"
#include "tests/support/TestWorld.h"

using namespace mc;

namespace {

// A mesh as it stands in the world: its bounding box there.
struct Shape {
  const MeshRenderer* renderer;
  Vector3 centre, half;
};

float Apart(const Shape& a, const Shape& b) {
  Vector3 d = glm::abs(a.centre - b.centre), e = glm::abs(a.half - b.half);
  return std::max({d.x, d.y, d.z, e.x, e.y, e.z});
}
float Size(const Shape& s) {
  return std::max({s.half.x, s.half.y, s.half.z});
}

// What `root` shows (its own switch aside, so an effect that has ended can still be posed).
std::vector<Shape> Shown(GameObject* root) {
  std::vector<Shape> out;
  for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) {
    bool on = r->mesh != nullptr;
    for (Transform* t = &r->transform(); on && t && t != &root->transform(); t = t->parent())
      on = t->gameObject()->activeSelf();
    if (!on) continue;
    const Matrix4& m = r->transform().localToWorldMatrix();
    Vector3 lo{1e9f}, hi{-1e9f};
    for (int c = 0; c < 8; ++c) {
      Vector3 corner = r->mesh->boundsCenter() +
                       r->mesh->boundsExtents() *
                           Vector3{c & 1 ? 1.f : -1.f, c & 2 ? 1.f : -1.f, c & 4 ? 1.f : -1.f};
      Vector3 at{m * Vector4{corner, 1.f}};
      lo = glm::min(lo, at);
      hi = glm::max(hi, at);
    }
    out.push_back({r, (lo + hi) * 0.5f, (hi - lo) * 0.5f});
  }
  return out;
}

// Every shape of one shows in the other, in the same place at the same size, and no more.
void ExpectSameShapes(const std::vector<Shape>& got, const std::vector<Shape>& want,
                      const std::string& what) {
  EXPECT_EQ(got.size(), want.size()) << what;
  std::vector<bool> used(want.size(), false);
  for (const Shape& g : got) {
    bool found = false;
    for (std::size_t i = 0; i < want.size() && !found; ++i)
      if (!used[i] && Apart(g, want[i]) < 0.01f) used[i] = found = true;
    EXPECT_TRUE(found) << what << ": " << g.renderer->gameObject()->name << " at (" << g.centre.x
                       << ", " << g.centre.y << ", " << g.centre.z << ")";
  }
}

// Between two frames at 60 per second no piece moves or grows by more than this (15 m/s)...
constexpr float kStep = 0.25f;
// ...and none shows or goes at more than this size: it grows out of a part, it never pops.
constexpr float kPop = 0.05f;

class Transformation : public ::testing::Test {
 protected:
  struct Change {
    GameObject* root;
    TransformationEffect* fx;
  };
  Change Build(bool toCar) {
    GameObject* root =
        BuildTransformation(parent_, toCar ? "RobotToPlane" : "PlaneToRobot", toCar, 1.2f);
    return {root, root->GetComponent<TransformationEffect>()};
  }
  test::TestWorld w;
  GameObject* parent_ = GameObject::Create("Rig");
};

TEST_F(Transformation, NoPartJumpsBetweenFramesEitherWayForEveryRobot) {
  for (bool toCar : {true, false})
    for (int robot = 0; robot < static_cast<int>(RobotDesigns().size()); ++robot) {
      SCOPED_TRACE((toCar ? "to the car, robot " : "to the robot, robot ") + std::to_string(robot));
      PlayerPrefs::SetInt("Active", robot);
      Change c = Build(toCar);
      c.root->SetActive(true);
      w.Frame();
      ASSERT_EQ(c.fx->rigShown(), robot);
      std::map<const MeshRenderer*, Shape> last;
      for (const Shape& s : Shown(c.root)) last[s.renderer] = s;
      float worstStep = 0.f, worstPop = 0.f;
      int frames = 0;
      while (c.fx->progress() < 1.f && frames < 1000) {
        w.Frame();
        ++frames;
        std::map<const MeshRenderer*, Shape> now;
        for (const Shape& s : Shown(c.root)) now[s.renderer] = s;
        for (auto& [r, s] : now) {
          auto before = last.find(r);
          if (before == last.end())
            worstPop = std::max(worstPop, Size(s));
          else
            worstStep = std::max(worstStep, Apart(s, before->second));
        }
        for (auto& [r, s] : last)
          if (!now.count(r)) worstPop = std::max(worstPop, Size(s));
        last = std::move(now);
      }
      EXPECT_LT(worstStep, kStep);
      EXPECT_LT(worstPop, kPop);
      // It takes its time: 1.2 s at 60 frames a second, the last one reaching the end.
      EXPECT_NEAR(frames, 72, 1);
      Destroy(c.root);
      w.Frame();
    }
}

TEST_F(Transformation, EachRobotStartsAsItselfAndEveryOneEndsAsTheSameCar) {
  std::vector<Shape> car;
  for (int robot = 0; robot < static_cast<int>(RobotDesigns().size()); ++robot) {
    PlayerPrefs::SetInt("Active", robot);
    Change c = Build(true);
    c.root->SetActive(true);
    w.Frame();
    // The robot's own model, standing at the robot's feet.
    GameObject* itself = BuildRobotModel(RobotDesigns()[robot], "Itself");
    const std::string what = "robot " + std::to_string(robot);
    ExpectSameShapes(Shown(c.root), Shown(itself), what + " at the start");
    c.fx->Sample(1.f);
    if (car.empty()) car = Shown(c.root);
    ExpectSameShapes(Shown(c.root), car, what + " at the end");
    // Half-way it is neither.
    c.fx->Sample(0.5f);
    EXPECT_NE(Shown(c.root).size(), car.size()) << what;
    EXPECT_NE(Shown(c.root).size(), Shown(itself).size()) << what;
    Destroy(itself);
    Destroy(c.root);
    w.Frame();
  }
}

TEST_F(Transformation, TheRobotInPlayIsTakenUpInThePoseItStandsIn) {
  PlayerPrefs::SetInt("Active", 1);
  Change c = Build(true);
  // The robot in play, caught mid-stride with an arm raised, a leg forward and leaning.
  GameObject* live = BuildRobotModel(RobotDesigns()[1], "Live");
  live->transform().Find("rootBone/torso/leftArm")->SetLocalRotation(math::Euler(-70.f, 0, 0));
  live->transform().Find("rootBone/rightLeg")->SetLocalRotation(math::Euler(-30.f, 0, 0));
  live->transform().Find("rootBone/torso")->SetLocalRotation(math::Euler(12.f, 0, 0));
  live->transform().Find("rootBone")->SetLocalPosition({0.f, 1.1f, 0.f});
  StartFromRobotsInPlay(c.root, {nullptr, live});
  c.root->SetActive(true);
  w.Frame();
  ExpectSameShapes(Shown(c.root), Shown(live), "the first frame");
  // Its way on is as smooth as from the model's own pose.
  std::map<const MeshRenderer*, Shape> last;
  for (const Shape& s : Shown(c.root)) last[s.renderer] = s;
  float worstStep = 0.f;
  while (c.fx->progress() < 1.f) {
    w.Frame();
    for (const Shape& s : Shown(c.root))
      if (last.count(s.renderer)) worstStep = std::max(worstStep, Apart(s, last[s.renderer]));
    last.clear();
    for (const Shape& s : Shown(c.root)) last[s.renderer] = s;
  }
  EXPECT_LT(worstStep, kStep);
}

TEST_F(Transformation, TheWayBackIsTheSameMotionFromTheCarToTheRobotUnderIt) {
  for (int robot = 0; robot < static_cast<int>(RobotDesigns().size()); ++robot) {
    const std::string what = "robot " + std::to_string(robot);
    PlayerPrefs::SetInt("Active", robot);
    Change there = Build(true), back = Build(false);
    there.root->SetActive(true);
    back.root->SetActive(true);
    w.Frame();
    // The way back stands at the car's centre; the car there is the car the way there made,
    // lifted as the robot is let down under it.
    there.fx->Sample(1.f);
    std::vector<Shape> car = Shown(there.root);
    for (Shape& s : car) s.centre.y -= FlyingCarShape::kAboveRobot;
    ExpectSameShapes(Shown(back.root), car, what + " at the start");
    back.fx->Sample(1.f);
    GameObject* itself = BuildRobotModel(RobotDesigns()[robot], "Itself");
    itself->transform().SetPosition({0.f, -FlyingCarShape::kGroundBelow, 0.f});
    ExpectSameShapes(Shown(back.root), Shown(itself), what + " at the end");
    Destroy(itself);
    Destroy(there.root);
    Destroy(back.root);
    w.Frame();
  }
}

// In a level: the change's last pose is the car the game lets out, and the car it leaves is the
// first pose of the way back.
class TransformationInALevel : public test::GameLevelTest {};

TEST_F(TransformationInALevel, TheCarComesOutAsTheMotionLeftItAndGoesInAsItStands) {
  Play(1);
  TakeControl();
  Click("Canvas/GpUiManager/Fly");
  w.Seconds(1.5);
  Click("Canvas/GpUiManager/Transform");
  w.Seconds(1.3);
  ASSERT_TRUE(GameConstants::isCarFlying);
  GameObject* car = gameplay->flyingCar.get();
  GameObject* there = gameplay->robotToPlane.get();
  there->GetComponent<TransformationEffect>()->Sample(1.f);
  ExpectSameShapes(Shown(there), Shown(car), "robot to car");
  // Its thrusters in the colour of the car's at rest, not the model's full glow.
  auto* visuals = car->GetComponent<FlyingCarVisuals>();
  ASSERT_FALSE(visuals->thrusterGlow.empty());
  const Color carGlow = visuals->thrusterGlow.front()->material.color;
  int thrusters = 0;
  for (MeshRenderer* r : there->GetComponentsInChildren<MeshRenderer>(true))
    if (r->gameObject()->name == "PodL:glow") {
      ++thrusters;
      EXPECT_NEAR(r->material.color.r, carGlow.r, 0.05f);
      EXPECT_NEAR(r->material.color.g, carGlow.g, 0.05f);
      EXPECT_NEAR(r->material.color.b, carGlow.b, 0.05f);
    }
  EXPECT_GT(thrusters, 0);

  FlyingBusScript::OnFlyButtonHandle(true);
  w.Frame();
  std::vector<Shape> parked = Shown(car);
  Click("Canvas/GpUiManager/Transform");
  GameObject* back = gameplay->planeToRobot.get();
  ASSERT_TRUE(back->activeSelf());
  ExpectSameShapes(Shown(back), parked, "car to robot");
}

}  // namespace
