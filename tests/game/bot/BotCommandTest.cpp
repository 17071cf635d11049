// The bot commands' lines: what each reads, and the clear refusal of a line that is wrong,
// before the game starts.
#include <gtest/gtest.h>

#include "engine/harness/ScriptRunner.h"
#include "game/bot/BotCommand.h"
#include "game/bot/BotScriptCommands.h"

namespace mc::test {
namespace {

using V = BotCommand::Verb;

// One line and what it must be read as. The defaults are the values expected when the line does
// not mention that part, so a row also checks that the parser leaves the rest alone.
struct Good {
  const char* line;
  V verb;
  const char* target;
  double seconds;
  // -1 stands for no distance given; a line cannot produce it, because a typed distance must be
  // above 0.
  float within = -1.f;
  const char* text = "";
  float health = 0.f;
  bool aimed = false;
};

TEST(BotCommand, ReadsEveryForm) {
  // Without a time, walkto and flyto get 60 s and face gets 10 s. In "within 15 40" the first
  // number is the distance and the second the time. For a text, the last word is the time and
  // everything before it is the text, so "take off. 8" waits 8 s; quotes also keep double spaces.
  const Good cases[] = {
      {"walkto FinalSpot", V::WalkTo, "FinalSpot", 60.0},
      {"walkto PersonHit/Victim 30", V::WalkTo, "PersonHit/Victim", 30.0},
      {"walkto nearest Enemy within 15 40", V::WalkTo, "nearest Enemy", 40.0, 15.f},
      {"flyto Landmarks/hospitalPad within 2.5", V::FlyTo, "Landmarks/hospitalPad", 60.0, 2.5f},
      {"face nearest Enemy", V::Face, "nearest Enemy", 10.0},
      {"face FinalSpot 4", V::Face, "FinalSpot", 4.0},
      {"holdfire 3", V::HoldFire, "", 3.0},
      {"holdfire 0.5 at nearest Enemy", V::HoldFire, "nearest Enemy", 0.5, -1.f, "", 0.f, true},
      {"until active ObjectiveDialogue 12", V::UntilActive, "ObjectiveDialogue", 12.0},
      {"until inactive Canvas/BlackFade 5", V::UntilInactive, "Canvas/BlackFade", 5.0},
      {"until text Heading Now tap FLY to take off. 8", V::UntilText, "Heading", 8.0, -1.f,
       "Now tap FLY to take off."},
      {"until text Heading \"FLY  now, 3\" 8", V::UntilText, "Heading", 8.0, -1.f, "FLY  now, 3"},
      {"until health below 0.5 30", V::UntilHealthBelow, "", 30.0, -1.f, "", 0.5f},
      {"report", V::Report, "", 0.0},
  };
  for (const Good& g : cases) {
    SCOPED_TRACE(g.line);
    // A new command for each line, so nothing read from one row can make the next one pass.
    BotCommand c;
    std::string error;
    ASSERT_TRUE(ParseBotCommand(g.line, c, error)) << error;
    EXPECT_EQ(c.verb, g.verb);
    EXPECT_EQ(c.target.text(), g.target);
    EXPECT_DOUBLE_EQ(c.seconds, g.seconds);
    EXPECT_FLOAT_EQ(c.within, g.within);
    EXPECT_EQ(c.text, g.text);
    EXPECT_FLOAT_EQ(c.health, g.health);
    EXPECT_EQ(c.aimed, g.aimed);
  }
}

TEST(BotCommand, RefusesWhatItCannotRead) {
  // The second part is only a piece of the expected message, enough to show that the line was
  // refused for the right reason. Face takes no distance, so its "within" is read as a bad time. A
  // health fraction of 0 is refused as well as one above 1.
  const std::pair<const char*, const char*> cases[] = {
      {"walkto", "walkto expects a target"},
      {"walkto nearest", "a tag after 'nearest'"},
      {"walkto FinalSpot soon", "a number of seconds above 0, not 'soon'"},
      {"walkto FinalSpot 0", "a number of seconds above 0, not '0'"},
      {"walkto FinalSpot -5", "a number of seconds above 0"},
      {"walkto FinalSpot within", "a distance in metres above 0 after 'within'"},
      {"walkto FinalSpot within near 10", "a distance in metres above 0 after 'within'"},
      {"flyto FinalSpot 10 20", "nothing after its time"},
      {"face FinalSpot within 3", "a number of seconds above 0, not 'within'"},
      {"holdfire", "holdfire expects a number of seconds above 0"},
      {"holdfire forever", "holdfire expects a number of seconds above 0"},
      {"holdfire 2 FinalSpot", "'at' and a target after its time"},
      {"holdfire 2 at", "'at' and a target after its time"},
      {"holdfire 2 at Enemy Robot", "nothing after its target"},
      {"until", "active, inactive, text or health"},
      {"until active ObjectiveDialogue", "a number of seconds above 0 last"},
      {"until active nearest Enemy 5", "an object's name or path after 'active'"},
      {"until shown ObjectiveDialogue 5", "not 'shown'"},
      {"until text Heading 8", "a text and then a number of seconds"},
      {"until text Heading hello", "a text and then a number of seconds"},
      {"until health below 1.5 10", "a fraction of the health bar"},
      {"until health below 0 10", "a fraction of the health bar"},
      {"until health 0.5 10", "a fraction of the health bar"},
      {"until text Heading \"unclosed 8", "expected a closing quote"},
      {"report now", "report expects nothing after it"},
  };
  for (const auto& [line, why] : cases) {
    SCOPED_TRACE(line);
    BotCommand c;
    std::string error;
    EXPECT_FALSE(ParseBotCommand(line, c, error));
    EXPECT_NE(error.find(why), std::string::npos) << error;
  }
}

// Bot lines are read while the script loads, so empty senses and an empty run state are enough
// here: no frame is ever run.
TEST(BotCommand, AScriptWithABadBotLineIsRefusedNamingIt) {
  ScriptRunner runner{RunStateAccess{}};
  runner.AddCommands(std::make_shared<BotScriptCommands>(BotSenses{}));
  std::string error;
  EXPECT_TRUE(runner.LoadText("# a play-through\nwalkto FinalSpot 30  # on foot\nreport\n",
                              "good.txt", error))
      << error;
  EXPECT_FALSE(runner.LoadText("wait 1\n\nflyto FinalSpot within\n", "bad.txt", error));
  EXPECT_EQ(error,
            "bad.txt line 3: flyto expects a distance in metres above 0 after 'within': "
            "TARGET [within METRES] [SECONDS]");
  // Each line is valid alone; the order is what gets this script refused.
  EXPECT_FALSE(runner.LoadText("expect quit\nreport\n", "after.txt", error));
  EXPECT_EQ(error, "after.txt line 2: nothing can follow 'expect quit' (the run has ended)");
}

}  // namespace
}  // namespace mc::test
