/*
 * Creates the engine modules, registers them with the world in frame order and takes them out
 * again at the end. modules_ only borrows pointers from the owning members, so the destructor body
 * must unregister them before those members are destroyed. The platform is installed after the
 * modules and uninstalled ahead of them.
 */
#include "engine/app/EngineSystems.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/app/Platform.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/motion/MotionSystem.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace mc {

EngineSystems::EngineSystems(World& world, const EngineOptions& o) : world_(world) {
  input_ = std::make_unique<InputSystem>();
  motion_ = std::make_unique<MotionSystem>();
  physics_ = std::make_unique<PhysicsWorld>();
  nav_ = std::make_unique<NavMeshSystem>();
  animation_ = std::make_unique<AnimationSystem>();
  AudioSystem::Options audio;
  // Headless runs use the loopback output, so they need no sound device.
  audio.output = o.headless ? AudioSystem::Output::Loopback : AudioSystem::Output::Device;
  audio.capture = o.captureAudio;
  audio_ = std::make_unique<AudioSystem>(audio);
  PlatformOptions platform;
  platform.headless = o.headless;
  platform.frames = o.frames;
  platform.width = o.width;
  platform.height = o.height;
  platform.dev = o.dev;
  platform_ = Platform::Create(platform);

  // Path movers and tweens move first in the frame, before anything reads them.
  // Agents move after the timed sequences and before the animators read their velocity.
  modules_ = {input_.get(), motion_.get(),    physics_.get(),
              nav_.get(),   animation_.get(), audio_.get()};
  for (System* s : modules_) world.AddSystem(s);
  platform_->Install(world);
}

EngineSystems::~EngineSystems() {
  world_.Shutdown();
  platform_->Uninstall();
  // Removal runs backwards through the frame order: audio leaves first, input last.
  for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) world_.RemoveSystem(*it);
}

}  // namespace mc
