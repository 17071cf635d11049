#pragma once
// What the mission tests share: a world stepped at the physics rate with path movers and clip
// players, a sound manager whose sources keep their play state silently, a robot stand-in, and
// counters of the missions' events.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/motion/MotionSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/services/SoundManager.h"
#include "tests/support/TestWorld.h"

namespace mc::test {

// Counts the raises of one static event while alive and remembers the time of each.
template <class E>
class Raises {
 public:
  explicit Raises(E& event) : event_(event) {
    event_ +=
        E::DelegateType::FromFunction([this](auto&&...) { times.push_back(Time::time); }, this);
  }
  ~Raises() { event_ -= E::DelegateType::FromFunction({}, this); }
  Raises(const Raises&) = delete;
  Raises& operator=(const Raises&) = delete;
  int count() const { return static_cast<int>(times.size()); }
  std::vector<double> times;

 private:
  E& event_;
};

class MissionTest : public ::testing::Test {
 protected:
  MissionTest();
  ~MissionTest() override;

  // A sound manager with every source silent, looping for the music and ambience.
  SoundManager* MakeSound();
  // An empty object `name` under `parent`, active unless said otherwise.
  static GameObject* Obj(const std::string& name, GameObject* parent = nullptr, bool active = true);
  // A person stand-in: a root with a skinned body part and a skinned part below it, and a clip
  // player holding the clips named (playing none).
  static GameObject* Person(const std::string& name, GameObject* parent = nullptr,
                            std::vector<std::string> clips = {});
  // A body tagged "Player" with a capsule, floating (no gravity), far from everything.
  GameObject* Robot(const std::string& tag = "Player");
  // Moves `body` to `at` and runs physics steps until the triggers have seen it.
  void MoveTo(GameObject* body, const Vector3& at);
  // Runs frames until `seconds` of game time have passed since the call.
  void Run(double seconds) { w.Seconds(seconds); }

  TestWorld w{0.02f};
  MotionSystem motion;
  PhysicsWorld physics;
  AnimationSystem animation;
  AudioClipPtr loopClip;
};

}  // namespace mc::test
