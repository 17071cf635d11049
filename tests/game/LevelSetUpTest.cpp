// The level set-up's announcements for models with each combination of flags.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/ContentFile.h"
#include "game/flow/LevelHandler.h"
#include "game/scenes/LevelModels.h"
#include "game/state/GameConstants.h"
#include "tests/support/TestWorld.h"

using namespace mc;

namespace {
// Records every announcement with the time it came.
class Listener : public Behaviour {
 public:
  std::vector<std::string> heard;
  void OnEnable() override {
    LevelHandler::SetLevelType += LevelHandler::LevelType(this, &Listener::Type);
    LevelHandler::SetPickUpPosition += LevelHandler::PickingUpPosition(this, &Listener::PickUp);
    LevelHandler::SetEnemiesToKill += LevelHandler::EnemiesToKill(this, &Listener::Kill);
    LevelHandler::ShowWeaponary += LevelHandler::RobotWeapons(this, &Listener::Weapons);
    LevelHandler::SetStartPosition += LevelHandler::StartPosition(this, &Listener::StartAt);
  }
  // The events belong to the LevelHandler class rather than to one object, so each subscription
  // from OnEnable is removed here with the same object and method pair. A new event added to one
  // list must be added to the other.
  void OnDisable() override {
    LevelHandler::SetLevelType -= LevelHandler::LevelType(this, &Listener::Type);
    LevelHandler::SetPickUpPosition -= LevelHandler::PickingUpPosition(this, &Listener::PickUp);
    LevelHandler::SetEnemiesToKill -= LevelHandler::EnemiesToKill(this, &Listener::Kill);
    LevelHandler::ShowWeaponary -= LevelHandler::RobotWeapons(this, &Listener::Weapons);
    LevelHandler::SetStartPosition -= LevelHandler::StartPosition(this, &Listener::StartAt);
  }
  void Type(int t) { Say("type " + std::to_string(t)); }
  void PickUp(GameObject* p) { Say("pickup " + (p ? p->name : std::string("none"))); }
  void Kill(int n) { Say("kill " + std::to_string(n)); }
  void Weapons() { Say("weapons"); }
  void StartAt(GameObject* p) { Say("start " + (p ? p->name : std::string("none"))); }

 private:
  // Stamps the text with the game time in whole tenths of a second. Adding 0.5 before the cast
  // rounds to the nearest tenth, so a clock that has summed up to 8.9999 gives 90 and not 89.
  void Say(const std::string& what) {
    heard.push_back(what + " @" + std::to_string(static_cast<int>(Time::time * 10 + 0.5)));
  }
};

// The cases fill this by position, so the order of the fields matters: {true, false, true} is
// shooting and dual.
struct Flags {
  bool shooting, rescue, dual;
};

class LevelSetUp : public ::testing::Test {
 protected:
  // A set-up whose level `level` has the given flags, enabled as the flow controller does.
  GameObject* Start(int level, Flags f, bool withListener = true) {
    GameConstants::currentLevel = level;
    auto* root = GameObject::Create("LevelHandler");
    // Switched off while it is being built, so that the handler is not enabled before its models
    // exist.
    root->SetActive(false);
    handler = root->AddComponent<LevelHandler>();
    // Builds every level from 0 up to the wanted one, so that a model's child index equals its
    // level number; the tests rely on this with GetChild(level).
    for (int i = 0; i <= level; ++i) {
      auto* child = GameObject::Create("Level" + std::to_string(i), &root->transform());
      // Starts inactive, so a later activeSelf() check shows that the set-up itself turned the
      // content on.
      child->SetActive(false);
      auto* m = child->AddComponent<LevelModel>();
      m->isShootingLevel = f.shooting;
      m->isRescueLevel = f.rescue;
      m->isDualLevel = f.dual;
      m->criminalCount = 5;
      m->startPosition = GameObject::Create("Start", &child->transform());
      m->pickingPosition = GameObject::Create("PickUp", &child->transform());
    }
    // Subscribed before the root is enabled, so no announcement can be missed. Without a listener
    // the field is not set, and such a test must not read it.
    if (withListener) listener = GameObject::Create("Coordinator")->AddComponent<Listener>();
    root->SetActive(true);
    return root;
  }

  test::TestWorld w{0.1f};
  LevelHandler* handler = nullptr;
  Listener* listener = nullptr;
};
}  // namespace

TEST_F(LevelSetUp, AnnouncementsByFlags) {
  struct Case {
    const char* what;
    int level;
    Flags flags;
    std::vector<std::string> heard;
  };
  // Kill targets depend on more than the shooting flag: shooting alone and dual announce "kill 5",
  // while shooting with rescue, or shooting on level 12, announces none. With several flags each
  // type is announced in turn, so a subscriber that keeps the latest ends with 3 for shooting and
  // dual.
  const Case cases[] = {
      {"no flag", 3, {false, false, false}, {"start Start @91"}},
      {"shooting",
       3,
       {true, false, false},
       {"type 1 @20", "kill 5 @20", "weapons @90", "start Start @91"}},
      {"rescue", 2, {false, true, false}, {"type 2 @20", "pickup PickUp @20", "start Start @91"}},
      {"dual",
       7,
       {false, false, true},
       {"type 3 @20", "pickup PickUp @20", "kill 5 @20", "weapons @90", "start Start @91"}},
      {"rescue and shooting",
       4,
       {true, true, false},
       {"type 1 @20", "type 2 @20", "pickup PickUp @20", "weapons @90", "start Start @91"}},
      {"shooting and dual",
       5,
       {true, false, true},
       {"type 1 @20", "type 3 @20", "pickup PickUp @20", "kill 5 @20", "weapons @90",
        "start Start @91"}},
      {"above the unlockable levels",
       12,
       {true, false, false},
       {"type 1 @20", "weapons @90", "start Start @91"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A world for each row restarts the clock, so stamps such as @20 hold for all rows. The
    // listener lives in this world and has to be read before the iteration ends.
    test::TestWorld fresh{0.1f};
    GameObject* root = Start(c.level, c.flags);
    fresh.Seconds(10);
    EXPECT_EQ(listener->heard, c.heard);
    // The level's own content is enabled when the robot is placed.
    EXPECT_TRUE(root->transform().GetChild(c.level)->gameObject()->activeSelf());
  }
}

TEST_F(LevelSetUp, NoSubscriberStillEnablesTheContent) {
  GameObject* root = Start(1, {true, false, false}, false);
  w.Seconds(10);
  EXPECT_TRUE(root->transform().GetChild(1)->gameObject()->activeSelf());
}

// Five seconds lies between the announcements at 2 s and those from 9 s on. Six more seconds pass
// the end of the timeline, and the listener, a separate object, is still subscribed to hear
// anything that was not cancelled.
TEST_F(LevelSetUp, DisablingBeforeTheEndCancelsTheRest) {
  GameObject* root = Start(3, {true, false, false});
  w.Seconds(5);
  root->SetActive(false);
  w.Seconds(6);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"type 1 @20", "kill 5 @20"}));
  EXPECT_FALSE(root->transform().GetChild(3)->gameObject()->activeSelf());
}

// Only the model of level 0 is built. Switching the handler off and on begins the set-up again,
// this time with level 30 as the current level.
TEST_F(LevelSetUp, MissingModelIsAnErrorNotACrash) {
  Start(0, {false, false, false});
  w.Seconds(1);
  GameConstants::currentLevel = 30;
  handler->gameObject()->SetActive(false);
  handler->gameObject()->SetActive(true);
  w.Seconds(10);
  EXPECT_TRUE(Log::Contains("no level model for level 30"));
}

// The level file's numbers must fit: an enemy count beyond the range, or a position far beyond
// a float, stops with the field named instead of wrapping round or becoming infinity.
TEST(LevelsFile, NumbersOutOfRangeAreRefused) {
  test::TempDir dir;
  std::filesystem::copy(ContentDir(), dir.path(), std::filesystem::copy_options::recursive);
  const char* was = std::getenv("MECHCITY_CONTENT_DIR");
  // Copied before setenv, which may invalidate the pointer that getenv returned. Afterwards the
  // pointer serves only to tell whether the variable was set at all.
  const std::string saved = was ? was : "";
  setenv("MECHCITY_CONTENT_DIR", dir.path().c_str(), 1);
  struct Case {
    const char* level;
    const char* error;  // empty: loads
  };
  // 4294967296 is 2^32, which would wrap to 0 in 32 bits and pass as a valid count. The last row
  // shows that the upper limit of 1000 itself is accepted.
  const Case cases[] = {
      {R"({"type": "shooting", "objective": "x", "enemies": 4294967296})",
       "levels[0].enemies: expected a whole number from 0 to 1000"},
      {R"({"type": "shooting", "objective": "x", "enemies": -1})",
       "levels[0].enemies: expected a whole number from 0 to 1000"},
      {R"({"type": "shooting", "objective": "x", "enemies": 1e300})",
       "levels[0].enemies: expected a whole number"},
      {R"({"type": "shooting", "objective": "x", "enemies": 1000})", ""},
  };
  for (auto& c : cases) {
    // The temporary stream truncates the previous row's file and closes at the end of this
    // statement, so the text is on disk before the models are built.
    std::ofstream(dir.path() / "levels" / "levels.json") << R"({"levels": [)" << c.level << "]}";
    test::TestWorld w;
    std::string error;
    try {
      BuildLevelModels(GameObject::Create("LevelHandler"));
    } catch (const ContentError& e) {
      error = e.what();
    }
    if (*c.error) {
      // Searches for a part of the message, so the text around the field name and reason may vary.
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    } else {
      EXPECT_EQ(error, "");
    }
  }
  // The environment is shared by the whole process, so later tests would otherwise load their
  // content from this test's directory.
  if (was)
    setenv("MECHCITY_CONTENT_DIR", saved.c_str(), 1);
  else
    unsetenv("MECHCITY_CONTENT_DIR");
}
