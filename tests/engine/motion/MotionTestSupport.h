#pragma once
// A test world with the motion system in its frame.
#include <gtest/gtest.h>

#include "engine/motion/MotionSystem.h"
#include "tests/support/TestWorld.h"

namespace mc::test {

class MotionWorld : public ::testing::Test {
 protected:
  MotionWorld() { w.world.AddSystem(&motion); }

  TestWorld w;
  MotionSystem motion;
};

}  // namespace mc::test
