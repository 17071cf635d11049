/*
 * Builds the engine's systems and the platform, registers them with the world, and takes them down
 * again with this object. The world gets plain pointers while the ownership stays here, so the
 * world must outlive this object. Setting up and taking down mirror each other: the systems leave
 * in the reverse of the order in which they were added.
 */
#include "engine/harness/EngineSystems.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Platform.h"

namespace mc {

EngineSystems::EngineSystems(World& world, const EngineOptions& o) : world_(world) {
  input_ = std::make_unique<InputSystem>();
  physics_ = std::make_unique<PhysicsWorld>();
  nav_ = std::make_unique<NavMeshSystem>();
  animation_ = std::make_unique<AnimationSystem>();
  AudioSystem::Options audio;
  // A headless run has its sound go to the loopback output and needs no audio device; capturing is
  // a separate choice.
  audio.output = o.headless ? AudioSystem::Output::Loopback : AudioSystem::Output::Device;
  audio.capture = o.captureAudio;
  audio_ = std::make_unique<AudioSystem>(audio);
  PlatformOptions platform;
  platform.headless = o.headless;
  platform.frames = o.frames;
  platform_ = Platform::Create(platform);

  world.AddSystem(input_.get());
  world.AddSystem(physics_.get());
  // Agents move after the timed sequences and before the animators read their velocity.
  world.AddSystem(nav_.get());
  world.AddSystem(animation_.get());
  world.AddSystem(audio_.get());
  platform_->Install(world);
}

EngineSystems::~EngineSystems() {
  // The world shuts down first, while the platform and all five systems are still in place.
  world_.Shutdown();
  platform_->Uninstall();
  // The casts give the five different pointer types one common type, which the list needs.
  for (System* s : {static_cast<System*>(audio_.get()), static_cast<System*>(animation_.get()),
                    static_cast<System*>(nav_.get()), static_cast<System*>(physics_.get()),
                    static_cast<System*>(input_.get())})
    world_.RemoveSystem(s);
}

double EngineSystems::WaitWhileUnfocused() {
  return platform_->WaitWhileUnfocused();
}

}  // namespace mc
