/*
 * Raises a static event and checks which handlers hear it, in what order, and what happens when
 * the list changes. Listener subscribes in OnEnable and unsubscribes in OnDisable, so switching
 * its game object on or off decides whether a raise reaches it. What it hears collects in `got`,
 * which the tests compare with the values raised. The fixture makes a new TestWorld for each test,
 * and the handlers belong to that world, so the shared event name starts every test empty.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/WorldEvent.h"
#include "tests/support/TestWorld.h"

using namespace mc;

namespace {
struct Announcer {
  using LevelType = Delegate<void(int type)>;
  static inline WorldEvent<LevelType> SetLevelType;
};

class Listener : public Behaviour {
 public:
  std::vector<int> got;
  void OnEnable() override {
    Announcer::SetLevelType += Announcer::LevelType(this, &Listener::OnType);
  }
  void OnDisable() override {
    Announcer::SetLevelType -= Announcer::LevelType(this, &Listener::OnType);
  }
  void OnType(int t) { got.push_back(t); }
  // Stores the value negated, so `got` tells which method ran: a raise of 5 leaves -5 here and 5
  // through OnType.
  void Other(int t) { got.push_back(-t); }
};

class Events : public ::testing::Test {
 protected:
  test::TestWorld w;
};
}  // namespace

TEST_F(Events, SubscribersFollowEnableAndDisable) {
  EXPECT_FALSE(Announcer::SetLevelType);
  Announcer::SetLevelType(1);  // no subscriber: nothing happens
  auto* l = GameObject::Create("l")->AddComponent<Listener>();
  EXPECT_TRUE(Announcer::SetLevelType);
  Announcer::SetLevelType(2);
  l->gameObject()->SetActive(false);
  Announcer::SetLevelType(3);
  l->gameObject()->SetActive(true);
  Announcer::SetLevelType(4);
  EXPECT_EQ(l->got, (std::vector<int>{2, 4}));
  EXPECT_EQ(Announcer::SetLevelType.count(), 1u);
}

TEST_F(Events, DelegatesCompareByObjectAndMethod) {
  // On no game object, so OnEnable does not subscribe them and the handlers below are added by
  // hand.
  Listener a, b;
  EXPECT_TRUE(Announcer::LevelType(&a, &Listener::OnType) ==
              Announcer::LevelType(&a, &Listener::OnType));
  EXPECT_FALSE(Announcer::LevelType(&a, &Listener::OnType) ==
               Announcer::LevelType(&b, &Listener::OnType));
  EXPECT_FALSE(Announcer::LevelType(&a, &Listener::OnType) ==
               Announcer::LevelType(&a, &Listener::Other));
  Announcer::SetLevelType += Announcer::LevelType(&a, &Listener::Other);
  Announcer::SetLevelType -= Announcer::LevelType(&a, &Listener::OnType);  // not subscribed: no-op
  Announcer::SetLevelType(5);
  // A removal that matched on the object alone would have taken out Other as well and left `got`
  // empty.
  EXPECT_EQ(a.got, std::vector<int>{-5});
}

TEST_F(Events, HandlersMayChangeTheListWhileRaised) {
  auto* first = GameObject::Create("1")->AddComponent<Listener>();
  auto* second = GameObject::Create("2")->AddComponent<Listener>();
  struct Remover : Behaviour {
    Listener* victim = nullptr;
    Listener* added = nullptr;
    void Handle(int) {
      victim->gameObject()->SetActive(false);  // removes its handler
      added->gameObject()->SetActive(true);    // adds one: called from the next raise on
    }
  };
  auto* third = GameObject::Create("3")->AddComponent<Listener>();
  third->gameObject()->SetActive(false);
  Remover remover;
  remover.victim = second;
  remover.added = third;
  // first, remover, second in this order; second is disabled by remover before its turn.
  Announcer::SetLevelType -= Announcer::LevelType(second, &Listener::OnType);
  Announcer::SetLevelType += Announcer::LevelType(&remover, &Remover::Handle);
  // OnDisable can still remove this handler, since an equal delegate is enough, whoever added it.
  Announcer::SetLevelType += Announcer::LevelType(second, &Listener::OnType);
  Announcer::SetLevelType(7);
  EXPECT_EQ(first->got, std::vector<int>{7});
  EXPECT_TRUE(second->got.empty());
  EXPECT_TRUE(third->got.empty());
  Announcer::SetLevelType -= Announcer::LevelType(&remover, &Remover::Handle);
  Announcer::SetLevelType(8);
  EXPECT_EQ(third->got, std::vector<int>{8});
}

TEST_F(Events, DestroyedSubscriberIsSkipped) {
  auto* go = GameObject::Create("x");
  auto* l = go->AddComponent<Listener>();
  // OnDisable takes out OnType alone, so this handler is still in the list when the object is
  // destroyed.
  Announcer::SetLevelType += Announcer::LevelType(l, &Listener::Other);  // never removed
  Destroy(go);
  w.Frame();
  Announcer::SetLevelType(1);  // must not call into the destroyed object
  EXPECT_FALSE(Announcer::SetLevelType);
}
