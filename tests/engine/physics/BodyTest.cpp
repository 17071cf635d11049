// Bodies: gravity, resting, kinematic pushes, drag, force modes, constraints, sleep.
#include <cmath>
#include <memory>

#include "tests/engine/physics/PhysicsFixture.h"

namespace mc::test {
namespace {

using BodyTest = PhysicsTest;

// The contact logs are attached before the first step, so the landing is recorded from both sides.
// The test then moves the same ball again, which makes the second half depend on the first having
// ended in sleep.
TEST_F(BodyTest, FallingBodyLandsRestsAndSleepsThenWakesWhenMovedFromCode) {
  GameObject* ground = Ground();
  Rigidbody* ball = Ball("Ball", {0, 5, 0});
  ContactLog* ballLog = Listen(ball->gameObject());
  ContactLog* groundLog = Listen(ground);

  tw.Seconds(1.0);
  EXPECT_LT(ball->transform().position().y, 4.f) << "gravity pulls it down";
  // The 4.5 m fall takes about 0.96 s. The remaining time lets the ball settle and go to sleep.
  tw.Seconds(4.0);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(ball->transform().position().x, 0.f, 0.01f);
  EXPECT_LT(glm::length(ball->velocity()), 0.05f);
  EXPECT_TRUE(ball->IsSleeping());

  // One collision enter each side, no repeats while resting.
  ASSERT_EQ(ballLog->collisions.size(), 1u);
  ASSERT_EQ(groundLog->collisions.size(), 1u);
  // This refers into the log, so the checks on it come before the second landing adds another
  // entry.
  const Collision& c = ballLog->collisions[0];
  EXPECT_EQ(c.gameObject(), ground);
  // The ground has a collider but no body, so the ball's side sees no rigidbody. The ground's
  // side, checked below, sees the ball's.
  EXPECT_FALSE(c.rigidbody);
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_GT(c.contacts[0].normal.y, 0.9f) << "normal points from the ground to the ball";
  EXPECT_NEAR(c.contacts[0].point.y, 0.f, 0.2f) << "within one step's travel of the surface";
  EXPECT_GT(c.relativeVelocity.y, 8.f) << "impact speed from a 4.5 m drop is about 9.4 m/s";
  EXPECT_EQ(groundLog->collisions[0].rigidbody.get(), ball);
  // Each side gets the normal pointing towards itself, so the ground's is the ball's turned round.
  EXPECT_LT(groundLog->collisions[0].contacts[0].normal.y, -0.9f);

  // Moving a sleeping body from code wakes it, and it falls again.
  ball->transform().SetPosition({0, 3, 0});
  tw.Frame();
  EXPECT_FALSE(ball->IsSleeping());
  EXPECT_LT(ball->transform().position().y, 3.f);
  // The fall from 3 m to 0.5 m takes about 0.7 s, well within these 2 s.
  tw.Seconds(2.0);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  // Lifting the ball ended the first contact, so the second landing counts as a new enter.
  EXPECT_EQ(ballLog->collisions.size(), 2u);
}

// The pusher hovers with its underside at y = 0.5, so gravity would show at once. It spans 0.5 to
// 1.5 in height and the crate 0 to 1, so their sides meet.
TEST_F(BodyTest, KinematicBodyIgnoresGravityAndPushesADynamicOne) {
  struct Case {
    const char* name;
    bool viaMovePosition;
  };
  for (Case k : {Case{"MovePosition", true}, Case{"transform", false}}) {
    SCOPED_TRACE(k.name);
    GameObject* ground = Ground();
    GameObject* pusherGo = Box("Pusher", {0, 1, 0}, {1, 1, 1});
    auto* pusher = pusherGo->AddComponent<Rigidbody>();
    pusher->SetIsKinematic(true);
    GameObject* crateGo = Box("Crate", {2, 0.5f, 0}, {1, 1, 1});
    auto* crate = crateGo->AddComponent<Rigidbody>();
    // Lets the crate settle on the ground first. The gap to the pusher is 1 m, so the crate must
    // not have moved sideways yet.
    tw.Seconds(0.5);
    ASSERT_NEAR(crate->transform().position().x, 2.f, 0.01f);

    // 2 m/s along +x for 2 s.
    for (int i = 0; i < 100; ++i) {
      // Each target is worked out from the position reached in the last frame, so a move that was
      // not carried out would leave the total short of 4 m.
      Vector3 next = pusherGo->transform().position() + Vector3(0.04f, 0, 0);
      if (k.viaMovePosition)
        pusher->MovePosition(next);
      else
        pusherGo->transform().SetPosition(next);
      tw.Frame();
    }
    EXPECT_NEAR(pusherGo->transform().position().y, 1.f, 1e-4f) << "no gravity on kinematic";
    EXPECT_NEAR(pusherGo->transform().position().x, 4.f, 1e-3f) << "it goes where it is told";
    // The pusher's front face ends at 4 + 0.5 = 4.5, which puts the centre of a crate touching it
    // near 5. The limit of 4.4 leaves room for some overlap.
    EXPECT_GT(crate->transform().position().x, 4.4f) << "the crate was pushed ahead";

    // The second case puts new objects in the same places, so the old ones are destroyed and a
    // frame is run before it starts.
    Destroy(pusherGo);
    Destroy(crateGo);
    Destroy(ground);
    tw.Frame();
  }
}

// The two balls start 5 m apart in z and without gravity, so neither contact nor falling affects
// the comparison.
TEST_F(BodyTest, DragSlowsACoastingBodyByOneMinusDragTimesDtPerStep) {
  Rigidbody* free = Ball("Free", {0, 10, 0});
  Rigidbody* damped = Ball("Damped", {0, 10, 5});
  for (Rigidbody* b : {free, damped}) {
    b->SetUseGravity(false);
    b->SetVelocity({10, 0, 0});
  }
  damped->SetDrag(1.f);
  tw.Frames(50);
  EXPECT_NEAR(free->velocity().x, 10.f, 1e-3f);
  // Each step keeps 1 - 1 * 0.02 = 0.98 of the speed, which leaves about 3.64 m/s after 50 steps.
  // Continuous decay would give 3.68, outside the tolerance, so the per-step formula itself is
  // being checked.
  EXPECT_NEAR(damped->velocity().x, 10.f * std::pow(0.98f, 50.f), 0.02f);
  EXPECT_NEAR(damped->velocity().y, 0.f, 1e-4f);
  // The free ball covers 10 m in this second and the damped one about 6.2 m.
  EXPECT_LT(damped->transform().position().x, free->transform().position().x - 3.f);

  // Drag 0 again: it coasts at the speed it has.
  damped->SetDrag(0.f);
  float v = damped->velocity().x;
  tw.Seconds(0.5);
  EXPECT_NEAR(damped->velocity().x, v, 1e-3f);
}

TEST_F(BodyTest, ForceModesChangeVelocityAsDocumented) {
  // A 2 kg body, no gravity, one 0.02 s step.
  struct Case {
    const char* name;
    ForceMode mode;
    bool relative;
    // Velocity after one step from rest. Force and Impulse are divided by the mass, the other two
    // are not; Force and Acceleration are multiplied by the step time. For a push of 10 that gives
    // 0.1, 0.2, 5 and 10 m/s.
    Vector3 expected;
  };
  const Case cases[] = {
      {"Force", ForceMode::Force, false, {10.f / 2.f * 0.02f, 0, 0}},
      {"Acceleration", ForceMode::Acceleration, false, {10.f * 0.02f, 0, 0}},
      {"Impulse", ForceMode::Impulse, false, {10.f / 2.f, 0, 0}},
      {"VelocityChange", ForceMode::VelocityChange, false, {10.f, 0, 0}},
      // Turned 90 degrees about y, the body's +x is the world's -z.
      {"relative Impulse", ForceMode::Impulse, true, {0, 0, -10.f / 2.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rigidbody* b = Ball("Body", {0, 10, 0});
    b->SetMass(2.f);
    b->SetUseGravity(false);
    b->SetFreezeRotation(true);
    // The turn has to come before the push, because a relative force is measured in the body's own
    // axes. It applies to the plain cases too, which shows that AddForce ignores the body's
    // rotation.
    b->transform().SetRotation(math::Euler(0, 90, 0));
    if (c.relative)
      b->AddRelativeForce({10, 0, 0}, c.mode);
    else
      b->AddForce({10, 0, 0}, c.mode);
    tw.Frame();
    Vector3 v = b->velocity();
    EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-3f);
    // A force lasts one step only.
    tw.Frame();
    // A push that was still applied in the second step would double the speed, for example from
    // 0.1 to 0.2 m/s in the Force case.
    EXPECT_NEAR(b->velocity().x, v.x, 1e-3f);
    Destroy(b->gameObject());
    tw.Frame();
  }
}

TEST_F(BodyTest, TorqueModesChangeSpinAsDocumented) {
  // A 2 kg ball of radius 0.5: moment of inertia 0.4 * 2 * 0.25 = 0.2.
  struct Case {
    const char* name;
    ForceMode mode;
    // Spin about z after one step from rest. Force and Impulse are divided by the inertia, giving
    // 0.1 and 5 rad/s; Acceleration and VelocityChange ignore it, giving 0.02 and 1.
    float expected;
  };
  const Case cases[] = {{"Force", ForceMode::Force, 1.f / 0.2f * 0.02f},
                        {"Acceleration", ForceMode::Acceleration, 0.02f},
                        {"Impulse", ForceMode::Impulse, 1.f / 0.2f},
                        {"VelocityChange", ForceMode::VelocityChange, 1.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rigidbody* b = Ball("Spinner", {0, 10, 0});
    b->SetMass(2.f);
    b->SetUseGravity(false);
    // Drag would take its share of the spin within the measured step and shift the result away
    // from the plain formula.
    b->SetAngularDrag(0.f);
    b->AddTorque({0, 0, 1}, c.mode);
    tw.Frame();
    EXPECT_NEAR(b->angularVelocity().z, c.expected, 1e-3f);
    EXPECT_NEAR(b->angularVelocity().x, 0.f, 1e-5f);
    Destroy(b->gameObject());
    tw.Frame();
  }
}

TEST_F(BodyTest, FrozenRotationAndForceAtPosition) {
  Rigidbody* frozen = Ball("Frozen", {0, 10, 0});
  Rigidbody* spinning = Ball("Spinning", {0, 10, 5});
  for (Rigidbody* b : {frozen, spinning}) {
    b->SetUseGravity(false);
    b->SetAngularDrag(0.f);
    // An off-centre push: along +x at a point above the centre spins the body about -z.
    b->AddForceAtPosition({0, 0, 0}, b->position());
    // The lever (0, 0.5, 0) crossed with the push (1, 0, 0) gives a turning impulse of -0.5 about
    // z. The push also moves the centre along +x.
    b->AddForceAtPosition({1, 0, 0}, b->position() + Vector3(0, 0.5f, 0), ForceMode::Impulse);
  }
  // The constraint is set after the push but before any step, so it must also hold back spin that
  // has already been asked for.
  frozen->SetConstraints(FreezeRotation);
  tw.Frames(10);
  EXPECT_NEAR(glm::length(frozen->angularVelocity()), 0.f, 1e-5f);
  EXPECT_TRUE(math::Angle(frozen->rotation(), Quaternion(1, 0, 0, 0)) < 0.01f);
  EXPECT_LT(spinning->angularVelocity().z, -1.f);
  // An impulse of 1 gives 1 m/s, as for a 1 kg body. Being off centre adds spin without taking
  // anything from the forward speed.
  EXPECT_NEAR(spinning->velocity().x, 1.f, 1e-3f);
  EXPECT_GT(math::Angle(spinning->rotation(), Quaternion(1, 0, 0, 0)), 10.f);

  // Freeze only y: torque about y does nothing, about x still turns.
  Rigidbody* partly = Ball("Partly", {0, 10, 10});
  partly->SetUseGravity(false);
  partly->SetConstraints(FreezeRotationY);
  // VelocityChange asks for 1 rad/s about x and about y, whatever the inertia, so the two axes can
  // be compared directly.
  partly->AddTorque({1, 1, 0}, ForceMode::VelocityChange);
  tw.Frame();
  EXPECT_NEAR(partly->angularVelocity().y, 0.f, 1e-5f);
  EXPECT_NEAR(partly->angularVelocity().x, 1.f, 1e-3f);
}

TEST_F(BodyTest, SwitchingKinematicOffLetsTheBodyFallAndChildCollidersFormOneBody) {
  GameObject* ground = Ground();
  GameObject* car = GameObject::Create("Car");
  car->transform().SetPosition({0, 3, 0});
  // The body is added before the wheels exist, so colliders created later on child objects have to
  // join it.
  auto* body = car->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  ContactLog* carLog = Listen(car);
  // Two wheels on child objects, no collider on the body's own object.
  for (float x : {-1.f, 1.f}) {
    GameObject* wheel = GameObject::Create(x < 0 ? "WheelL" : "WheelR", &car->transform());
    wheel->transform().SetLocalPosition({x, -0.5f, 0});
    // The wheel centres sit 0.5 below the car's origin and the radius is another 0.5, so the
    // lowest point is 1 m below the origin.
    wheel->AddComponent<SphereCollider>()->SetRadius(0.5f);
  }
  tw.Seconds(0.5);
  // A held car stays put through 25 steps, so the fall below can come just from switching
  // kinematic off.
  EXPECT_NEAR(car->transform().position().y, 3.f, 1e-4f);

  body->SetIsKinematic(false);
  tw.Seconds(3.0);
  // The wheels rest on the ground, so the body's origin is a wheel radius plus 0.5 up.
  EXPECT_NEAR(car->transform().position().y, 1.f, 0.05f);
  EXPECT_NEAR(car->transform().position().x, 0.f, 0.05f);
  EXPECT_EQ(
      car->transform().Find("WheelL")->gameObject()->GetComponent<Collider>()->attachedRigidbody(),
      body);
  // Both wheels report to the body's object, each once.
  ASSERT_EQ(carLog->collisions.size(), 2u);
  EXPECT_EQ(carLog->collisions[0].gameObject(), ground);

  // A ray hits the wheel: its collider, with the body as rigidbody and transform.
  RaycastHit hit;
  // The ray comes down at x = 1, straight through the centre of the right wheel.
  ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject()->name, "WheelR");
  EXPECT_EQ(hit.rigidbody.get(), body);
  EXPECT_EQ(hit.transform(), &car->transform());
}

TEST_F(BodyTest, EveryShapeRestsOnAMeshFloorAtItsOwnHeight) {
  // A 40 m square of two triangles at y = 0, facing up.
  GameObject* floor = GameObject::Create("Floor");
  // The index order sets the facing: for 0, 2, 1 the edges (40, 0, 40) and (40, 0, 0) have a cross
  // product along +y. The reverse order would face down.
  floor->AddComponent<MeshCollider>()->SetMesh(
      {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}}, {0, 2, 1, 0, 3, 2});
  struct Case {
    const char* name;
    // The pieces stand 4 m apart and the widest is 2 m, so they do not touch each other.
    float x;
    // Height of the object's origin at rest, not of the shape's centre. The capsule's centre is 1
    // m above its origin and its half height is 1 m, so the origin ends at floor level, 0.
    float restY;
  };
  const Case cases[] = {{"sphere r 0.5", -6, 0.5f},
                        {"box 1 m", -2, 0.5f},
                        {"box 1 m scaled by 2", 2, 1.f},
                        {"capsule 2 m upright, centred 1 m up", 6, 0.f}};
  std::vector<Rigidbody*> bodies;
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create(c.name);
    go->transform().SetPosition({c.x, 3, 0});
    std::string n = c.name;
    // rfind with position 0 tests whether the name starts with the word. The case names therefore
    // choose the collider, and renaming a case can change what is built. The scaled box matches
    // two of these lines: it gets the box collider and then the scale.
    if (n.rfind("sphere", 0) == 0) go->AddComponent<SphereCollider>();
    if (n.rfind("box", 0) == 0) go->AddComponent<BoxCollider>();
    if (n.find("scaled") != std::string::npos) go->transform().SetLocalScale(Vector3(2.f));
    if (n.rfind("capsule", 0) == 0) go->AddComponent<CapsuleCollider>()->SetCenter({0, 1, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    // Without this the upright capsule could topple and rest at another height.
    rb->SetFreezeRotation(true);
    // Kept in the order of the cases, since the checks below use one index for both lists.
    bodies.push_back(rb);
  }
  tw.Seconds(3.0);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_NEAR(bodies[i]->position().y, cases[i].restY, 0.05f);
    EXPECT_NEAR(bodies[i]->position().x, cases[i].x, 0.01f);
  }
  RaycastHit hit;
  // The point (10, 10) lies on the diagonal shared by the two triangles, so this also checks that
  // a ray does not slip through the seam.
  ASSERT_TRUE(Physics::Raycast({10, 5, 10}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject(), floor);
  EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
}

TEST_F(BodyTest, EachFixedStepIsOneSimulationStepOfExactlyFixedDeltaTime) {
  Rigidbody* b = Ball("Drop", {0, 100, 0});
  tw.Frame();
  // One step adds 9.81 * 0.02 = 0.1962 m/s. A missed or doubled step would be far outside the
  // tolerance.
  EXPECT_NEAR(b->velocity().y, -9.81f * 0.02f, 1e-5f);
  tw.Frames(9);
  EXPECT_NEAR(b->velocity().y, -9.81f * 0.2f, 1e-4f);
  // Half speed: a fixed step every other frame.
  Time::timeScale = 0.5f;
  tw.Frames(4);
  // Four frames at half speed give two more steps, so 12 steps of 0.02 s make 0.24 s in all.
  EXPECT_NEAR(b->velocity().y, -9.81f * 0.24f, 1e-4f);
  // timeScale is shared by the whole process, so it is put back for the code that runs after this
  // test.
  Time::timeScale = 1.f;
}

// Drops a small pile and returns where everything ended up.
std::vector<Vector3> DropPile() {
  // The world and the physics system are local to each call, so the second run starts from nothing
  // left by the first. physics is declared later and is therefore destroyed before tw.
  TestWorld tw(0.02f);
  Time::fixedDeltaTime = 0.02f;
  PhysicsWorld physics;
  tw.world.AddSystem(&physics);
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 12; ++i) {
    GameObject* go = GameObject::Create("Piece");
    // Every piece starts 1.1 m above the one before, shifted a little sideways: piece 5 is at
    // (0.6, 6.5, 0.2). The offsets and turns make the pieces tumble off each other instead of
    // stacking.
    go->transform().SetPosition({0.3f * (i % 3), 1.f + 1.1f * i, 0.2f * (i % 2)});
    go->transform().SetRotation(math::Euler(10.f * i, 20.f * i, 0));
    if (i % 2)
      go->AddComponent<SphereCollider>();
    else
      go->AddComponent<BoxCollider>();
    bodies.push_back(go->AddComponent<Rigidbody>());
  }
  tw.Seconds(3.0);
  std::vector<Vector3> out;
  // Positions are listed in order of creation, so entry i is the same piece in both runs.
  for (auto* b : bodies) out.push_back(b->position());
  return out;
}

TEST(PhysicsDeterminism, TheSameSceneEndsTheSameEveryRun) {
  std::vector<Vector3> first = DropPile();
  std::vector<Vector3> second = DropPile();
  ASSERT_EQ(first.size(), second.size());
  // Compared for exact equality, with no tolerance: a difference in the last bit of one coordinate
  // fails the test.
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
  // And it really was a pile that moved about.
  float spread = 0;
  for (auto& p : first) spread = std::max(spread, std::abs(p.x) + std::abs(p.z));
  EXPECT_GT(spread, 0.5f);
}

TEST(PhysicsWorldLifetime, CollidersMadeBeforeTheSystemJoinItAndOutliveIt) {
  TestWorld tw(0.02f);
  Time::fixedDeltaTime = 0.02f;
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
  GameObject* ball = GameObject::Create("Ball");
  ball->transform().SetPosition({0, 2, 0});
  ball->AddComponent<SphereCollider>();
  auto* rb = ball->AddComponent<Rigidbody>();
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0})) << "no physics world yet";
  {
    // The inner block ends this physics world while tw and its objects live on. RemoveSystem is
    // not called, so the destructor has to detach it.
    PhysicsWorld physics;
    tw.world.AddSystem(&physics);
    EXPECT_EQ(physics.bodyCount(), 1);
    // Two colliders but one body: the ground has no Rigidbody.
    EXPECT_EQ(physics.colliderCount(), 2);
    tw.Seconds(2.0);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  }
  // The world goes on without physics: nothing moves, nothing breaks.
  rb->SetVelocity({0, 5, 0});
  // The upward velocity set just before would lift the ball 0.1 m per second-tenth if something
  // still simulated it; with no physics world it stays where it landed.
  tw.Frames(5);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  // A new physics world takes the same objects in.
  PhysicsWorld again;
  tw.world.AddSystem(&again);
  EXPECT_EQ(again.colliderCount(), 2);
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
}

TEST(PhysicsWorldLifetime, ASecondPhysicsWorldTakesTheComponentsOver) {
  TestWorld tw(0.02f);
  // Held by pointer so that it can be destroyed in the middle of the test, while the newer one is
  // in use.
  auto older = std::make_unique<PhysicsWorld>();
  tw.world.AddSystem(older.get());
  GameObject* wall = GameObject::Create("Wall");
  wall->AddComponent<BoxCollider>();
  EXPECT_EQ(older->colliderCount(), 1);
  PhysicsWorld newer;
  tw.world.AddSystem(&newer);
  EXPECT_EQ(older->colliderCount(), 0);
  EXPECT_EQ(newer.colliderCount(), 1);
  EXPECT_EQ(PhysicsWorld::active(), &newer);
  // Switching the wall off and on makes its collider leave and join again. It has to join the
  // newer world although the older one still exists.
  wall->SetActive(false);
  EXPECT_EQ(newer.colliderCount(), 0);
  wall->SetActive(true);
  // Destroying the older world must not take the newer one's colliders with it, nor its place as
  // the world that Physics::Raycast asks.
  older.reset();
  tw.Frames(2);
  EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 10.f));
}

TEST_F(BodyTest, BodiesUnderOtherBodiesMoveOnTheirOwnLikeRagdollParts) {
  Ground();
  GameObject* torso = GameObject::Create("Torso");
  torso->transform().SetPosition({0, 4, 0});
  GameObject* arm = GameObject::Create("Arm", &torso->transform());
  // A local offset of (2, 2, 0) under a torso at y = 4 puts the arm at (2, 6, 0) in the world.
  arm->transform().SetLocalPosition({2, 2, 0});
  // The child's body is enabled first, so it is not first by accident.
  arm->AddComponent<SphereCollider>();
  Rigidbody* armBody = arm->AddComponent<Rigidbody>();
  torso->AddComponent<SphereCollider>();
  Rigidbody* torsoBody = torso->AddComponent<Rigidbody>();
  // Each collider belongs to the body on its own object, even when a parent has a body too.
  EXPECT_EQ(arm->GetComponent<Collider>()->attachedRigidbody(), armBody);
  EXPECT_EQ(torso->GetComponent<Collider>()->attachedRigidbody(), torsoBody);
  // Ten steps are too short for either to land, as both fall only about 0.2 m. An arm that was
  // also carried along by its parent would drop further than the torso.
  tw.Frames(10);
  // Both fall freely: the same drop in 10 steps.
  EXPECT_NEAR(armBody->position().y - 6.f, torsoBody->position().y - 4.f, 1e-3f);
  tw.Seconds(3.0);
  EXPECT_NEAR(torsoBody->position().y, 0.5f, 0.05f);
  // The arm started 2 m higher but ends at the same height, so its offset to the torso is not
  // kept. It lands straight below its start, at x = 2.
  EXPECT_NEAR(armBody->position().y, 0.5f, 0.05f);
  EXPECT_NEAR(armBody->position().x, 2.f, 0.01f);
}

}  // namespace
}  // namespace mc::test
