#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/harness/Monkey.h"
#include "engine/ui/Button.h"
#include "tests/support/TestWorld.h"

using namespace mc;

namespace {
// A tiny front end: a "Play" button and an exit dialog's "Yes" (which must never be pressed).
class MonkeyWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    play = GameObject::Create("Play")->AddComponent<Button>();
    play->onClick.Add("Play", [this] { ++plays; });
    yes = GameObject::Create("Yes")->AddComponent<Button>();
    yes->onClick.Add("yes", [this] { ++quits; });
  }
  // Runs frames until the monkey is done (or a frame limit).
  void Run(Monkey& m, int maxFrames = 200000) {
    for (int i = 0; i < maxFrames && !m.done(); ++i) {
      m.BeforeFrame();
      w.Frame();
    }
  }
  test::TestWorld w;
  Button* play = nullptr;
  Button* yes = nullptr;
  int plays = 0, quits = 0;
};
}  // namespace

TEST_F(MonkeyWorld, PlaysItsEventsAndNeverPressesAnAvoidedControl) {
  MonkeyRules rules;
  rules.avoidOps = {"yes"};
  rules.keys = {Key::Space};
  rules.axes = {"Horizontal"};
  Monkey m(rules, 5, 2000);
  Run(m);
  EXPECT_TRUE(m.done());
  EXPECT_FALSE(m.failed()) << m.Report();
  EXPECT_EQ(m.eventsPlayed(), 2000);
  EXPECT_GT(plays, 300);
  EXPECT_EQ(quits, 0);
  EXPECT_TRUE(w.world.quitRequested());
  EXPECT_EQ(w.world.exitCode(), 0);
}

TEST_F(MonkeyWorld, ABrokenInvariantFailsTheRunAtOnce) {
  MonkeyRules rules;
  // Holds until the Play button has been pressed 50 times.
  rules.check = [this] {
    return plays < 50 ? std::vector<std::string>{} : std::vector<std::string>{"coins negative: -1"};
  };
  Monkey m(rules, 5, 100000);
  Run(m);
  ASSERT_TRUE(m.failed());
  EXPECT_EQ(plays, 50) << "stops at the first frame the invariant is broken";
  EXPECT_NE(m.Report().find("FAILED after event"), std::string::npos);
  EXPECT_NE(m.Report().find("coins negative: -1"), std::string::npos);
  EXPECT_NE(m.Report().find("tap Play"), std::string::npos) << "the events before it are listed";
  EXPECT_EQ(w.world.exitCode(), 1);
}

// A screen that is due to change and does not is stuck; one that changes in time, or that may
// stay, is not.
TEST(Monkey, StuckOnlyWhereAChangeIsDue) {
  struct Case {
    double changeEvery;  // seconds; 0: never
    double dueWithin;    // negative: may stay
    bool stuck;
  };
  const Case cases[] = {{0.0, 2.0, true}, {1.5, 2.0, false}, {0.0, -1.0, false}, {2.5, 2.0, true}};
  for (auto& c : cases) {
    test::TestWorld w;
    GameObject::Create("Play")->AddComponent<Button>()->onClick.Add("Play", [] {});
    MonkeyRules rules;
    double start = Time::unscaledTime;
    rules.screen = [&c, start] {
      double t = Time::unscaledTime - start;
      int step = c.changeEvery > 0 ? static_cast<int>(t / c.changeEvery) : 0;
      return MonkeyScreen{"screen " + std::to_string(step), c.dueWithin};
    };
    Monkey m(rules, 9, 2000);  // well over 10 s of frames and waits
    for (int i = 0; i < 200000 && !m.done(); ++i) {
      m.BeforeFrame();
      w.Frame();
    }
    EXPECT_GT(Time::unscaledTime - start, c.stuck ? c.dueWithin : 10.0);
    EXPECT_EQ(m.failed(), c.stuck) << c.changeEvery << " / " << c.dueWithin << "\n" << m.Report();
    if (c.stuck) {
      EXPECT_NE(m.Report().find("stuck: the screen did not change"), std::string::npos);
    }
  }
}

TEST(Monkey, TheSameSeedPlaysTheSameEvents) {
  auto events = [](std::uint64_t seed) {
    test::TestWorld w;
    GameObject::Create("Play")->AddComponent<Button>()->onClick.Add("Play", [] {});
    MonkeyRules rules;
    rules.keys = {Key::Space, Key::Escape};
    rules.axes = {"Horizontal", "Vertical"};
    // Fails on purpose after the last event, so the report lists the events played.
    long long frames = 0;
    rules.check = [&frames] {
      return ++frames > 2000 ? std::vector<std::string>{"end"} : std::vector<std::string>{};
    };
    Monkey m(rules, seed, 100000);
    for (int i = 0; i < 5000 && !m.done(); ++i) {
      m.BeforeFrame();
      w.Frame();
    }
    std::string r = m.Report();
    return r.substr(r.find("the last events"));
  };
  EXPECT_EQ(events(11), events(11));
  EXPECT_NE(events(11), events(12));
}
