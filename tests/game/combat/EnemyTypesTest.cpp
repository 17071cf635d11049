// The enemy kinds file: the game's own loads with both kinds, and a file spoilt one way at a
// time stops with one line naming the file, the field and what was expected.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/ContentFile.h"
#include "game/scenes/EnemyTypes.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

// Parses the file anew on each call, so a caller may alter its copy without touching the next one.
nlohmann::json GameFile() {
  std::ifstream in(ContentDir() / "enemies" / "enemies.json");
  return nlohmann::json::parse(in);
}

TEST(EnemyTypes, TheGamesKindsLoad) {
  const auto& types = EnemyTypes();
  ASSERT_EQ(types.size(), 2u);
  const EnemyType* criminal = FindEnemyType("criminal");
  const EnemyType* robot = FindEnemyType("robot");
  // Stops the test here if either kind is missing, since the lines below dereference both
  // pointers.
  ASSERT_TRUE(criminal && robot);
  EXPECT_EQ(criminal->model, "criminal");
  EXPECT_EQ(robot->model, "robot");
  // Both fight from the start, and a robot takes more than a criminal.
  EXPECT_NE(criminal->faction, 1);
  EXPECT_NE(robot->faction, 1);
  EXPECT_GT(robot->hitPoints, criminal->hitPoints);
  // An unknown name gives null rather than an error.
  EXPECT_EQ(FindEnemyType("cop"), nullptr);
  EXPECT_EQ(EnemyTypeNames(), "criminal, robot");
  // Looks come round in turn.
  EXPECT_EQ(&criminal->Look(static_cast<int>(criminal->looks.size())), &criminal->Look(0));
}

TEST(EnemyTypes, ASpoiltFileNamesTheFieldAndWhatWasExpected) {
  // One way to spoil the file: the edit works on the parsed document in memory, and the expected
  // text is only a part of the message, so wording after it may vary without failing the case.
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> spoil;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"unknown model", [](auto& j) { j["types"]["robot"]["model"] = "tank"; },
       "types.robot.model: expected one of criminal, robot"},
      {"hit points of none", [](auto& j) { j["types"]["criminal"]["hitPoints"] = 0; },
       "types.criminal.hitPoints: expected a number from 1"},
      {"a burst as a fraction", [](auto& j) { j["types"]["criminal"]["burst"] = 2.5; },
       "types.criminal.burst: expected a whole number"},
      {"a misspelt field", [](auto& j) { j["types"]["criminal"]["sped"] = 3; },
       "types.criminal.sped: expected only the fields model, hitPoints"},
      {"a missing field", [](auto& j) { j["types"]["robot"].erase("radius"); },
       "types.robot.radius: expected a value"},
      {"no looks", [](auto& j) { j["types"]["robot"]["looks"] = nlohmann::json::array(); },
       "types.robot.looks: expected a list of at least one look"},
      {"a colour out of range",
       [](auto& j) {
         // Only the first component breaks the range, 1.2 against a top of 1; the index in the
         // expected text checks that the message points at the second look, not just at the list.
         j["types"]["criminal"]["looks"][1]["skin"] = {1.2, 0.5, 0.5};
       },
       "types.criminal.looks[1].skin: expected a colour [r, g, b] with components 0 to 1"},
      {"a sound the game lacks", [](auto& j) { j["types"]["criminal"]["taunts"][0] = "boo"; },
       "types.criminal.taunts[0]: expected the name of a sound of content/audio, not 'boo'"},
      {"a faction the game has not got", [](auto& j) { j["types"]["robot"]["faction"] = 7; },
       "types.robot.faction: expected a whole number from 1 to 2"},
      {"no kinds at all", [](auto& j) { j["types"] = nlohmann::json::object(); },
       "types: expected an object of enemy kinds by name"},
  };
  TempDir dir;
  const auto file = dir.path() / "enemies.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the unspoilt document, so exactly one fault is present and the message
    // can only be about that one.
    nlohmann::json doc = GameFile();
    c.spoil(doc);
    // The temporary stream empties the file left by the previous case, and closes at the end of
    // this statement, so the whole text is on disk before the load.
    std::ofstream(file) << doc.dump();
    // Stays empty if the load throws nothing; the search for the path then finds no match and the
    // case fails.
    std::string error;
    try {
      LoadEnemyTypes(file);
    } catch (const ContentError& e) {
      error = e.what();
    }
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the file's path.
    EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  // Unspoilt, the same file loads.
  std::ofstream(file) << GameFile().dump();
  // Shows that writing the document out and reading it back does no harm by itself, so the
  // failures above come from the edits.
  EXPECT_EQ(LoadEnemyTypes(file).size(), 2u);
}

}  // namespace
}  // namespace mc::test
