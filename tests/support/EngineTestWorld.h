#pragma once
// A test world with every engine module the game runs on (physics, animation, audio through the
// loopback device, no window), for tests that play real scenes.
#include "engine/app/EngineSystems.h"
#include "tests/support/TestWorld.h"

namespace mc::test {

class EngineTestWorld : public TestWorld {
 public:
  explicit EngineTestWorld(float dt = 1.f / 60.f) : TestWorld(dt), engine(world, EngineOptions{}) {}
  EngineSystems engine;
};

}  // namespace mc::test
