// Who answers whether the player has the controls: the running level while it lives, else
// nobody, and then the player has them.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/state/PlayerControl.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

// A level that answers while enabled; `clears` says whether it takes its answer back.
class Level : public Behaviour {
 public:
  bool inHand = false;
  bool clears = true;
  void OnEnable() override { PlayerControl::SetSource(Answer()); }
  void OnDisable() override {
    if (clears) PlayerControl::ClearSource(Answer());
  }

 private:
  bool Answers() const { return inHand; }
  PlayerControl::Source Answer() const { return PlayerControl::Source(this, &Level::Answers); }
};

TEST(PlayerControlAnswer, TheRunningLevelAnswersAndNobodyElse) {
  TestWorld w;
  EXPECT_TRUE(PlayerControl::Has()) << "no level: the player has control";
  auto* first = GameObject::Create("first")->AddComponent<Level>();
  EXPECT_FALSE(PlayerControl::Has());
  first->inHand = true;
  EXPECT_TRUE(PlayerControl::Has());

  // The next level answers before the first one goes; the first one's going leaves it alone.
  auto* next = GameObject::Create("next")->AddComponent<Level>();
  EXPECT_FALSE(PlayerControl::Has());
  Destroy(first->gameObject());
  w.Frame();
  EXPECT_FALSE(PlayerControl::Has()) << "the first level took the next one's answer away";
  next->inHand = true;
  EXPECT_TRUE(PlayerControl::Has());

  // A level that goes without taking its answer back answers no more.
  next->inHand = false;
  next->clears = false;
  Destroy(next->gameObject());
  w.Frame();
  EXPECT_TRUE(PlayerControl::Has()) << "a level that is gone still answers";
}

}  // namespace
}  // namespace mc::test
