// Trigger volumes and the layer matrix.
#include <algorithm>

#include "tests/engine/physics/PhysicsFixture.h"

namespace mc::test {
namespace {

class TriggerTest : public PhysicsTest {
 protected:
  TriggerTest() {
    zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    Listen(zone);
  }
  // A body that glides along x at `speed` with no gravity.
  Rigidbody* Glider(const std::string& name, Vector3 pos, float speed) {
    Rigidbody* b = Ball(name, pos, 0.25f);
    b->SetUseGravity(false);
    b->SetVelocity({speed, 0, 0});
    Listen(b->gameObject());
    return b;
  }
  // The log with runs of the same line folded: "x stay y" repeated becomes one "x stay y*".
  static std::vector<std::string> Folded(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (auto& l : lines) {
      if (!out.empty() && (out.back() == l || out.back() == l + "*")) {
        if (out.back() == l) out.back() += "*";
        continue;
      }
      out.push_back(l);
    }
    return out;
  }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }
  GameObject* zone;
};

TEST_F(TriggerTest, BodyPassingThroughEntersStaysEachStepAndExitsOnBothSides) {
  Glider("Runner", {-3, 0, 0}, 5.f);
  tw.Seconds(2.0);
  EXPECT_EQ(
      Folded(LinesOf("Zone")),
      (std::vector<std::string>{"Zone enter Runner", "Zone stay Runner*", "Zone exit Runner"}));
  EXPECT_EQ(
      Folded(LinesOf("Runner")),
      (std::vector<std::string>{"Runner enter Zone", "Runner stay Zone*", "Runner exit Zone"}));
  // Inside for about (2 + 0.5) m / 5 m/s = 0.5 s = 25 steps: one enter and the rest stays.
  int stays = Count("Zone stay Runner");
  EXPECT_GE(stays, 22);
  EXPECT_LE(stays, 26);
  EXPECT_EQ(Count("Zone enter Runner"), 1);
  // A trigger does not push.
  EXPECT_GT(GameObject::Find("Runner")->transform().position().x, 6.f);
}

TEST_F(TriggerTest, TwoBodiesInsideAreTrackedApart) {
  Rigidbody* stayer = Glider("Stayer", {0, 0, 0.5f}, 0.f);
  Glider("Leaver", {0, 0, -0.5f}, 4.f);
  tw.Seconds(1.0);
  EXPECT_EQ(Count("Zone enter Stayer"), 1);
  EXPECT_EQ(Count("Zone enter Leaver"), 1);
  EXPECT_EQ(Count("Zone exit Leaver"), 1);
  EXPECT_EQ(Count("Zone exit Stayer"), 0);
  // The one left inside keeps reporting, every step, while it rests (and even asleep).
  log.clear();
  tw.Frames(150);
  EXPECT_EQ(Count("Zone stay Stayer"), 150);
  EXPECT_EQ(Count("Zone stay Leaver"), 0);
  EXPECT_EQ(stayer->transform().position(), Vector3(0, 0, 0.5f));
}

TEST_F(TriggerTest, DisabledObjectInsideExitsAndReentersWhenEnabledAgain) {
  Rigidbody* b = Glider("Visitor", {0, 0, 0}, 0.f);
  tw.Frames(3);
  b->gameObject()->SetActive(false);
  tw.Frames(3);
  EXPECT_EQ(
      Folded(LinesOf("Zone")),
      (std::vector<std::string>{"Zone enter Visitor", "Zone stay Visitor*", "Zone exit Visitor"}));
  EXPECT_EQ(Count("Visitor exit Zone"), 0) << "an inactive object hears nothing";
  b->gameObject()->SetActive(true);
  tw.Frames(2);
  EXPECT_EQ(Count("Zone enter Visitor"), 2);
  EXPECT_EQ(Count("Visitor enter Zone"), 2);

  // Disabling the trigger itself: the visitor hears the exit, then nothing.
  log.clear();
  zone->GetComponent<Collider>()->SetEnabled(false);
  tw.Frames(3);
  EXPECT_EQ(LinesOf("Visitor"), (std::vector<std::string>{"Visitor exit Zone"}));
  EXPECT_EQ(LinesOf("Zone"), (std::vector<std::string>{"Zone exit Visitor"}))
      << "the zone's behaviour is still live and hears it too";
}

TEST_F(TriggerTest, DestroyedObjectInsideIsForgottenWithoutCallsOnIt) {
  Rigidbody* b = Glider("Doomed", {0, 0, 0}, 0.f);
  Glider("Other", {0.5f, 0, 0}, 0.f);
  tw.Frames(3);
  Destroy(b->gameObject());
  tw.Frames(3);
  log.clear();
  tw.Frames(3);
  for (auto& l : log) EXPECT_EQ(l.find("Doomed"), std::string::npos) << l;
  EXPECT_EQ(Count("Zone stay Other"), 3);

  // The trigger itself destroyed with a body inside: the body gets no call about it later.
  Destroy(zone);
  tw.Frame();
  log.clear();
  tw.Frames(3);
  EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, ChildCollidersReportToTheirObjectAndToTheBodyObject) {
  GameObject* robot = GameObject::Create("Robot");
  robot->transform().SetPosition({-3, 0, 0});
  auto* rb = robot->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  GameObject* hand = GameObject::Create("Hand", &robot->transform());
  hand->AddComponent<SphereCollider>()->SetRadius(0.2f);
  Listen(robot);
  Listen(hand);
  rb->SetVelocity({5, 0, 0});
  tw.Frames(25);
  EXPECT_EQ(Count("Zone enter Hand"), 1);
  EXPECT_EQ(Count("Hand enter Zone"), 1);
  EXPECT_EQ(Count("Robot enter Zone"), 1) << "the body's object hears about its child collider";

  // A trigger under the body follows it and reports too, but never about its own body.
  log.clear();
  GameObject* sensor = GameObject::Create("Sensor", &robot->transform());
  sensor->AddComponent<SphereCollider>()->SetRadius(1.f);
  sensor->GetComponent<Collider>()->SetIsTrigger(true);
  Listen(sensor);
  tw.Frames(2);
  EXPECT_EQ(Count("Sensor enter Zone"), 1);
  EXPECT_EQ(Count("Sensor enter Hand"), 0);
  EXPECT_EQ(Count("Robot enter Robot"), 0);
}

TEST_F(TriggerTest, TriggersNeedABodyOnOneSide) {
  // Scenery in a static trigger: nothing to report.
  Box("Crate", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  Listen(GameObject::Find("Crate"));
  tw.Frames(5);
  EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, IgnoredLayerPairsPassThroughEachOther) {
  zone->layer = 9;
  Box("Floor", {0, -5, 0}, {10, 1, 10}, 9);
  Rigidbody* ghost = Ball("Ghost", {3, -2, 0}, 0.5f, 8);
  Rigidbody* solid = Ball("Solid", {-3, -2, 0}, 0.5f, 0);
  Listen(ghost->gameObject());
  Physics::IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  // The ghost glides through the trigger without a word and falls through the floor.
  ghost->SetVelocity({-10, 0, 0});
  ghost->transform().SetPosition({3, 0, 0});
  tw.Seconds(2.0);
  EXPECT_LT(ghost->transform().position().y, -8.f);
  EXPECT_NEAR(solid->transform().position().y, -4.f, 0.05f);
  EXPECT_TRUE(log.empty());
  // Rays still see layer 9 when the mask asks for it.
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, -1, 0}, 10.f, 1 << 9));

  // Ignoring a pair that already touches lets go at once; allowing it again catches the next.
  Physics::IgnoreLayerCollision(0, 9);
  tw.Seconds(1.0);
  EXPECT_LT(solid->transform().position().y, -6.f);
  Physics::IgnoreLayerCollision(0, 9, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 9));
  Rigidbody* late = Ball("Late", {0, -2, 0}, 0.5f, 0);
  tw.Seconds(2.0);
  EXPECT_NEAR(late->transform().position().y, -4.f, 0.05f);
}

}  // namespace
}  // namespace mc::test
