#pragma once
// A tiny world for unit tests: steps frames at a fixed dt and cleans up after itself.
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace mc::test {

class TestWorld {
 public:
  explicit TestWorld(float dt = 1.f / 60.f) : dt_(dt) {
    Log::SetEchoToStderr(false);
    Log::ClearMemory();
    Input::Reset();
    Random::InitState(1);
    world.AddSystem(&input_);
  }
  ~TestWorld() { world.RemoveSystem(&input_); }

  void Frame() { world.Step(dt_); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Steps frames until `seconds` of real time have passed.
  void Seconds(double seconds) {
    // Half a frame of slack: summed float frame times fall just short of round values.
    double end = Time::unscaledTime + seconds - dt_ / 2.0;
    while (Time::unscaledTime < end) Frame();
  }
  float dt() const { return dt_; }

  World world;

 private:
  float dt_;
  InputSystem input_;
};

// A fresh, empty folder under the system temp folder, removed at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace mc::test
