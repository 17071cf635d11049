/*
 * Sets up a small world with motion, physics and animation, and builds the stock objects that the
 * mission tests are made of. The constructor resets the global physics settings and registers the
 * three systems, and the destructor shuts the world down before taking them out again. The
 * builders stack: Person and Robot start from Obj, and MakeSound fills a sound manager with
 * sources that share one clip. Sources and clips stay silent and still until something plays them,
 * so a test that finds one playing knows that it was started on purpose.
 */
#include "tests/game/missions/MissionFixture.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace mc::test {

MissionTest::MissionTest() {
  // The fixed step and the collision matrix are global, so they are set afresh here and no test
  // inherits what another left.
  Time::fixedDeltaTime = 0.02f;
  Physics::ResetLayerCollisionMatrix();
  // The world is given the addresses of members of the fixture, so the systems must be removed
  // before the fixture goes.
  w.world.AddSystem(&motion);
  w.world.AddSystem(&physics);
  w.world.AddSystem(&animation);
  // 4410 samples at 44100 Hz in one channel make a tone of 0.1 s.
  loopClip = std::make_shared<AudioClip>("tone", std::vector<float>(4410, 0.1f), 44100, 1);
}

MissionTest::~MissionTest() {
  // The objects go first, while the systems they may be registered with are still in place; then
  // the systems leave in the reverse of the order they came.
  w.world.Shutdown();
  w.world.RemoveSystem(&animation);
  w.world.RemoveSystem(&physics);
  w.world.RemoveSystem(&motion);
}

SoundManager* MissionTest::MakeSound() {
  auto* go = GameObject::Create("SoundManager");
  auto* sound = go->AddComponent<SoundManager>();
  // A source that a script plays must be in this list, since fields left out of it get no source
  // here.
  for (Ref<AudioSource> SoundManager::*field :
       {&SoundManager::gp, &SoundManager::cutScene1, &SoundManager::cutScene2,
        &SoundManager::cutScene3, &SoundManager::cutScene4, &SoundManager::cutScene6,
        &SoundManager::cutScene7, &SoundManager::cutScene8, &SoundManager::cutScene9,
        &SoundManager::ignitionFailure, &SoundManager::carEngine, &SoundManager::carCrash,
        &SoundManager::ouch, &SoundManager::blastSound}) {
    auto* source = GameObject::Create("Source", &go->transform())->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = loopClip;
    sound->*field = source;
  }
  return sound;
}

GameObject* MissionTest::Obj(const std::string& name, GameObject* parent, bool active) {
  // Without a parent the object becomes a root.
  auto* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
  go->SetActive(active);
  return go;
}

GameObject* MissionTest::Person(const std::string& name, GameObject* parent,
                                std::vector<std::string> clips) {
  auto* person = Obj(name, parent);
  person->AddComponent<SkinnedMeshRenderer>(Mesh::Box(), Material{});
  Obj("Head", person)->AddComponent<SkinnedMeshRenderer>(Mesh::Sphere(), Material{});
  if (!clips.empty()) {
    auto* player = person->AddComponent<Animation>();
    // With automatic play off, a clip runs only once something asks for it, so IsPlaying tells
    // what a script did.
    player->playAutomatically = false;
    for (const std::string& clip : clips) {
      AnimationClip c;
      c.name = clip;
      c.length = 1.f;
      // A looping clip does not end by itself, so a check made seconds after its start still finds
      // it playing.
      c.wrapMode = WrapMode::Loop;
      player->AddClip(c);
    }
  }
  return person;
}

GameObject* MissionTest::Robot(const std::string& tag) {
  auto* robot = Obj("Robot");
  robot->tag = tag;
  // Far behind the origin, so a test brings the robot in with MoveTo when it wants contact.
  robot->transform().SetPosition({0.f, 1.f, -100.f});
  auto* body = robot->AddComponent<Rigidbody>();
  // Without gravity the robot stays at the height where it was put.
  body->SetUseGravity(false);
  robot->AddComponent<CapsuleCollider>()->SetRadius(0.5f);
  return robot;
}

void MissionTest::MoveTo(GameObject* body, const Vector3& at) {
  body->transform().SetPosition(at);
  // Setting the position does not advance the world. The two frames let the systems take in the
  // new place before the caller checks the outcome.
  w.Frames(2);
}

}  // namespace mc::test
