#pragma once
// A test world that runs the animation system, and graphs written inline.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "tests/support/TestWorld.h"

namespace mc::test {

class AnimWorld : public ::testing::Test {
 protected:
  AnimWorld() { w.world.AddSystem(&system); }
  ~AnimWorld() override { w.world.RemoveSystem(&system); }

  static std::shared_ptr<const AnimatorController> Graph(std::string_view json) {
    return AnimatorController::Parse(json, "test.json");
  }

  TestWorld w{0.02f};
  AnimationSystem system;
};

}  // namespace mc::test
