#pragma once
// Every engine module a run of the game needs, added to the world in frame order: input,
// motion (path movers, tweens), physics, navigation, animation, audio, then the platform (devices,
// UI events, rendering). Headless runs get the same modules with null or loopback backends, so
// tests play the real game.
#include <memory>
#include <vector>

namespace mc {

class AnimationSystem;
class AudioSystem;
class InputSystem;
class MotionSystem;
class NavMeshSystem;
class PhysicsWorld;
class Platform;
class System;
class World;

struct EngineOptions {
  bool headless = true;
  // A headless run that needs pixels (screenshots).
  bool frames = false;
  // Keep everything played for WriteAudio.
  bool captureAudio = false;
  // The window's (or the headless frames') size in pixels.
  int width = 1280;
  int height = 720;
  // Testers' keys (F3 frame times, F4 the reflection panel).
  bool dev = false;
};

class EngineSystems {
 public:
  EngineSystems(World& world, const EngineOptions& options);
  // Tears the scenes down first, while every module is still there.
  ~EngineSystems();
  EngineSystems(const EngineSystems&) = delete;
  EngineSystems& operator=(const EngineSystems&) = delete;

  Platform& platform() { return *platform_; }
  AudioSystem& audio() { return *audio_; }
  PhysicsWorld& physics() { return *physics_; }
  NavMeshSystem& nav() { return *nav_; }

 private:
  World& world_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<MotionSystem> motion_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<NavMeshSystem> nav_;
  std::unique_ptr<AnimationSystem> animation_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<Platform> platform_;
  // What this added to the world before the platform's systems, in frame order.
  std::vector<System*> modules_;
};

}  // namespace mc
