// One city block run two ways in the same process: through the engine (objects, components,
// PhysicsWorld, Physics::Raycast, behaviours hearing triggers) and through bare Bullet doing
// the same work by hand. Prints the engine/bare time ratio per step at the end.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

// Generates one random but repeatable scene and lets two benchmarks replay it, so that their step
// times can be compared. Each benchmark copies the scene into its own world, times nothing but the
// step call with a steady clock, and hands the mean to KeepBest, which holds the smallest one in a
// global. Both take kicks and rays from the same data, and their counters of ray hits, trigger
// entries and collisions show how alike the work was. The ratio can be printed only after both
// have run.
constexpr float kDt = 0.02f;
constexpr int kGrid = 20;         // 20 x 20 buildings
constexpr float kSpacing = 10.f;  // metres between building centres
constexpr int kBodies = 200;
constexpr int kTriggers = 50;
constexpr int kRays = 500;
constexpr int kKicksPerStep = 2;  // bodies thrown up each step so the block never falls asleep
// A fixed count makes every repetition cover the same 8 simulated seconds, so the means compare
// the same stretch of motion.
constexpr int kSteps = 400;

struct BoxSpec {
  // Half extents, as Bullet's box shape takes them; the engine run doubles them for SetSize.
  btVector3 pos, half;
};
struct BodySpec {
  btVector3 pos;
  bool sphere;
  // Radius of a sphere, or half the edge of a cube.
  float size;
};
struct RaySpec {
  btVector3 from, to;
};

// The same scene for both runs.
struct Scene {
  std::vector<BoxSpec> statics, triggers;
  std::vector<BodySpec> bodies;
  std::vector<RaySpec> rays;
  Scene() {
    // The fixed seed repeats the scene from run to run. Adding or moving a draw changes everything
    // generated after it.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0.f, 1.f);
    float extent = kGrid * kSpacing;
    // The ground slab is 200 m wide and 1 m thick, with its top at y = 0.
    statics.push_back({btVector3(0, -0.5f, 0), btVector3(extent / 2, 0.5f, extent / 2)});
    for (int i = 0; i < kGrid; ++i)
      for (int j = 0; j < kGrid; ++j) {
        float h = 4.f + 26.f * u(rng);
        // Centres run from -95 to 95, and h / 2 puts the base on the ground. Buildings are 6 m
        // wide on a 10 m grid, which leaves streets of 4 m.
        btVector3 c((i - kGrid / 2 + 0.5f) * kSpacing, h / 2, (j - kGrid / 2 + 0.5f) * kSpacing);
        statics.push_back({c, btVector3(3.f, h / 2, 3.f)});
      }
    // Streets run between buildings, at multiples of kSpacing.
    auto street = [&] { return (static_cast<int>(u(rng) * kGrid) - kGrid / 2) * kSpacing; };
    // street() gives -100 to 90 in steps of 10. A 4 m cube centred there at height 2 stands on the
    // ground and just fills the width of a street.
    for (int t = 0; t < kTriggers; ++t)
      triggers.push_back({btVector3(street(), 2.f, street()), btVector3(2.f, 2.f, 2.f)});
    for (int b = 0; b < kBodies; ++b)
      bodies.push_back({btVector3(street() + u(rng) - 0.5f, 1.f + 6.f * u(rng),
                                  street() + (u(rng) - 0.5f) * 8.f),
                        b % 2 == 0, 0.3f + 0.4f * u(rng)});
    for (int r = 0; r < kRays; ++r) {
      // Rays start at 40 m, above the tallest building (30 m). Even the most slanted one drops
      // about 65 m over its 80 m, so it gets past ground level, but near the edge it can miss the
      // slab.
      btVector3 from((u(rng) - 0.5f) * extent, 40.f, (u(rng) - 0.5f) * extent);
      btVector3 dir(u(rng) - 0.5f, -1.f, u(rng) - 0.5f);
      rays.push_back({from, from + dir.normalized() * 80.f});
    }
  }
};

const Scene& TheScene() {
  static Scene s;
  return s;
}

// Best per-step time over the repetitions: the least disturbed by other work on the machine.
double gEngineStep = 0, gBareStep = 0;
void KeepBest(double& best, double value) {
  // Zero means that nothing has been measured yet.
  if (best == 0 || value < best) best = value;
}

btVector3 KickVelocity(int step) {
  // The sideways speed cycles through -0.5, 0 and 0.5 with the step, so a body is not always
  // pushed the same way.
  return btVector3(0.5f * ((step % 3) - 1), 4.f, 0.3f);
}

// ---------------------------------------------------------------- bare Bullet

enum Group { kDynamic = 1, kStatic = 2, kTrigger = 4 };

// Member order matters: the world holds pointers to the four parts above it, and the objects below
// it point at their shapes. Destruction runs in reverse, so objects go before shapes, and both
// before the world.
struct Bare {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btRigidBody*> bodies;
  std::unordered_set<std::uint64_t> triggerPairs, nowInside;
  // Step number of the last touch for each pair of objects; 0 means the pair has not touched yet.
  std::unordered_map<std::uint64_t, std::uint64_t> lastTouch;
  std::uint64_t step = 0;
  long enters = 0, hits = 0, collisions = 0;

  Bare() {
    const Scene& s = TheScene();
    world.setGravity(btVector3(0, -9.81f, 0));
    // Only active objects get their bounds refreshed each step, which spares the hundreds of
    // static boxes.
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo().m_splitImpulse = true;
    auto addFixed = [&](const BoxSpec& b, bool trigger) {
      shapes.push_back(std::make_unique<btBoxShape>(b.half));
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shapes.back().get());
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), b.pos));
      int flags = btCollisionObject::CF_STATIC_OBJECT;
      if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      o->setCollisionFlags(flags);
      // Bullet skips a pair when both objects are inactive. Keeping the trigger active means that
      // a body asleep inside it still yields contacts and does not seem to leave.
      o->forceActivationState(trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
      // Step recognises triggers by index 1; buildings carry 0 and moving bodies 2.
      o->setUserIndex(trigger ? 1 : 0);
      // The mask lets fixed objects pair with moving bodies only, so buildings and triggers never
      // meet each other.
      world.addCollisionObject(o.get(), trigger ? kTrigger : kStatic, kDynamic);
      objects.push_back(std::move(o));
    };
    for (auto& b : s.statics) addFixed(b, false);
    for (auto& t : s.triggers) addFixed(t, true);
    for (auto& b : s.bodies) {
      if (b.sphere)
        shapes.push_back(std::make_unique<btSphereShape>(b.size));
      else
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size, b.size, b.size)));
      btVector3 inertia;
      // Bullet does not derive inertia from the shape by itself; with a zero inertia the body
      // would not rotate.
      shapes.back()->calculateLocalInertia(1.f, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, shapes.back().get(), inertia);
      info.m_friction = 0.6f;
      info.m_linearSleepingThreshold = 0.1f;
      info.m_angularSleepingThreshold = 0.1f;
      auto r = std::make_unique<btRigidBody>(info);
      r->setWorldTransform(btTransform(btQuaternion::getIdentity(), b.pos));
      r->setUserIndex(2);
      world.addRigidBody(r.get(), kDynamic, -1);
      bodies.push_back(r.get());
      objects.push_back(std::move(r));
    }
  }

  ~Bare() {
    // The objects are freed before the world, whose own destructor would otherwise still find them
    // in its list.
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }

  static std::uint64_t Key(const btCollisionObject* a, const btCollisionObject* b) {
    auto x = reinterpret_cast<std::uintptr_t>(a), y = reinterpret_cast<std::uintptr_t>(b);
    // Sorting the addresses gives (a, b) and (b, a) the same key, whichever order the manifold
    // has. Keys stay valid because objects live as long as this struct.
    if (x > y) std::swap(x, y);
    return (static_cast<std::uint64_t>(x) << 20) ^ y;
  }

  void Step() {
    const Scene& s = TheScene();
    for (int k = 0; k < kKicksPerStep; ++k) {
      // Two bodies per step out of 200: bodies 0 and 1 at step 0, and again at step 100, so each
      // is kicked every 2 s.
      btRigidBody* b = bodies[(step * kKicksPerStep + k) % bodies.size()];
      b->setLinearVelocity(KickVelocity(static_cast<int>(step)));
      // A new velocity alone does not wake a sleeping body.
      b->activate(true);
    }
    for (auto& r : s.rays) {
      // The callback's default filter group is 1, the same as kDynamic. That is why rays can hit
      // the fixed objects, triggers included, whose mask accepts kDynamic only.
      btCollisionWorld::ClosestRayResultCallback cb(r.from, r.to);
      world.rayTest(r.from, r.to, cb);
      hits += cb.hasHit();
    }
    // With 0 substeps Bullet advances by exactly the time passed in, one step per call, without
    // accumulating or interpolating.
    world.stepSimulation(kDt, 0, kDt);
    // Counted up before the contacts are read, so recorded steps start at 1 and 0 stays free for
    // "not touched yet".
    ++step;
    nowInside.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      // A manifold can exist while only the bounding boxes overlap, without any contact point.
      if (m->getNumContacts() == 0) continue;
      const btCollisionObject* a = m->getBody0();
      const btCollisionObject* b = m->getBody1();
      bool trigger = a->getUserIndex() == 1 || b->getUserIndex() == 1;
      // Bullet also keeps points that are slightly apart; a gap of up to 1 mm counts as touching
      // for triggers and up to 1 cm for solid contacts.
      float slop = trigger ? 1e-3f : 0.01f;
      bool touching = false;
      for (int j = 0; j < m->getNumContacts(); ++j)
        if (m->getContactPoint(j).getDistance() <= slop) touching = true;
      if (!touching) continue;
      std::uint64_t key = Key(a, b);
      if (trigger) {
        nowInside.insert(key);
        if (!triggerPairs.count(key)) ++enters;
      } else {
        auto& seen = lastTouch[key];
        // A short gap does not start a new collision: after a touch at step 10, one at step 15
        // continues it and one at step 16 counts again.
        if (seen == 0 || seen + 5 < step) ++collisions;
        seen = step;
      }
    }
    // This step's pairs become the previous ones; the old set is cleared at the next step and its
    // storage reused.
    triggerPairs.swap(nowInside);
  }
};

void BM_BareBullet(benchmark::State& state) {
  Bare bare;
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    bare.Step();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  KeepBest(gBareStep, total / static_cast<double>(state.iterations()));
  int low = 0;
  // Bodies whose centre ends below 1.5 m, a check that the block really came down.
  for (auto* b : bare.bodies) low += b->getWorldTransform().getOrigin().y() < 1.5f;
  state.counters["bodiesNearGround"] = low;
  state.counters["rayHitsPerStep"] = static_cast<double>(bare.hits) / state.iterations();
  state.counters["triggerEnters"] = static_cast<double>(bare.enters);
  state.counters["collisionEnters"] = static_cast<double>(bare.collisions);
}

// ---------------------------------------------------------------- engine

int gEngineEnters = 0;
int gEngineCollisions = 0;

class ZoneCounter : public mc::Behaviour {
 public:
  void OnTriggerEnter(mc::Collider*) override { ++gEngineEnters; }
};

class BodyCounter : public mc::Behaviour {
 public:
  void OnCollisionEnter(const mc::Collision&) override { ++gEngineCollisions; }
};

// Casts the rays and kicks the bodies in its fixed update, as game code would.
class Caster : public mc::Behaviour {
 public:
  // Filled in scene order before the first step, so the index picks the same body as in the bare
  // run; the modulo needs at least one entry.
  std::vector<mc::Rigidbody*> bodies;
  long hits = 0;
  int step = 0;
  void FixedUpdate() override {
    for (int k = 0; k < kKicksPerStep; ++k) {
      mc::Rigidbody* b = bodies[(step * kKicksPerStep + k) % bodies.size()];
      btVector3 v = KickVelocity(step);
      b->SetVelocity({v.x(), v.y(), v.z()});
    }
    for (auto& r : TheScene().rays) {
      mc::Vector3 from(r.from.x(), r.from.y(), r.from.z());
      // The direction spans the whole ray, and its length is passed as the range, so the cast ends
      // at r.to.
      mc::Vector3 d(r.to.x() - r.from.x(), r.to.y() - r.from.y(), r.to.z() - r.from.z());
      mc::RaycastHit hit;
      hits += mc::Physics::Raycast(from, d, hit, glm::length(d), mc::Physics::AllLayers);
    }
    ++step;
  }
};

void BM_Engine(benchmark::State& state) {
  using namespace mc;
  Log::SetEchoToStderr(false);
  World world;
  Time::fixedDeltaTime = kDt;
  PhysicsWorld physics;
  world.AddSystem(&physics);
  const Scene& s = TheScene();
  auto v3 = [](const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); };
  for (auto& b : s.statics) {
    GameObject* go = GameObject::Create("Building");
    go->transform().SetPosition(v3(b.pos));
    go->AddComponent<BoxCollider>()->SetSize(v3(b.half) * 2.f);
  }
  for (auto& t : s.triggers) {
    GameObject* go = GameObject::Create("Zone");
    go->transform().SetPosition(v3(t.pos));
    auto* c = go->AddComponent<BoxCollider>();
    c->SetSize(v3(t.half) * 2.f);
    c->SetIsTrigger(true);
    go->AddComponent<ZoneCounter>();
  }
  GameObject* casterGo = GameObject::Create("Caster");
  auto* caster = casterGo->AddComponent<Caster>();
  for (auto& b : s.bodies) {
    GameObject* go = GameObject::Create("Body");
    go->transform().SetPosition(v3(b.pos));
    if (b.sphere)
      go->AddComponent<SphereCollider>()->SetRadius(b.size);
    else
      go->AddComponent<BoxCollider>()->SetSize(Vector3(b.size * 2.f));
    caster->bodies.push_back(go->AddComponent<Rigidbody>());
    go->AddComponent<BodyCounter>();
  }
  world.Step(0.f);            // starts the behaviours
  Physics::SyncTransforms();  // builds the physics scene outside the timing
  // Drops whatever was counted during setup and by earlier repetitions.
  gEngineEnters = gEngineCollisions = 0;
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    world.Step(kDt);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  KeepBest(gEngineStep, total / static_cast<double>(state.iterations()));
  state.counters["rayHitsPerStep"] = static_cast<double>(caster->hits) / state.iterations();
  state.counters["triggerEnters"] = gEngineEnters;
  // Counted per receiving behaviour: a body-to-body hit counts twice.
  state.counters["collisionEnters"] = gEngineCollisions;
}

// Each repetition builds a fresh world, so KeepBest chooses among five means of 400 steps.
BENCHMARK(BM_BareBullet)->Iterations(kSteps)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine)->Iterations(kSteps)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // A benchmark left out by a command-line filter keeps its time at 0, and then no ratio is
  // printed.
  if (gBareStep > 0 && gEngineStep > 0) {
    std::printf("best step: bare %.3f ms, engine %.3f ms, engine/bare ratio %.3f\n",
                gBareStep * 1e3, gEngineStep * 1e3, gEngineStep / gBareStep);
  }
  return 0;
}
