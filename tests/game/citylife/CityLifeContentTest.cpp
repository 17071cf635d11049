// The city's life from its content: the game's own files, the mistakes a designer may make in
// them, and the pavement loops built from the streets.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ContentFile.h"
#include "engine/motion/Path.h"
#include "game/scenes/CityLifeBuilder.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

std::filesystem::path CityFile() {
  return ContentDir() / "city" / "city.json";
}
std::filesystem::path LifeFile() {
  return ContentDir() / "city" / "citylife.json";
}

TEST(CityLifeContent, TheGamesFilesGiveTwentyCarsAndThirtyPeople) {
  CityLifePlan plan = LoadCityLife(CityFile(), LifeFile());
  ASSERT_EQ(plan.cars.size(), 20u);
  EXPECT_EQ(plan.pedestrians.size(), 30u);
  // The five the levels name: round the plaza both ways, the ring road, the hospital's block,
  // the burning tower's block.
  struct Lane {
    int x0, x1, z0, z1;
    LaneTurn turn;
  };
  const Lane first[] = {{2, 3, 2, 3, LaneTurn::Right},
                        {2, 3, 2, 3, LaneTurn::Left},
                        {0, 5, 0, 5, LaneTurn::Right},
                        {2, 3, 3, 4, LaneTurn::Right},
                        {1, 2, 1, 2, LaneTurn::Left}};
  for (int i = 0; i < 5; ++i) {
    const auto& c = plan.cars[static_cast<std::size_t>(i)];
    const Lane& l = first[i];
    EXPECT_EQ((std::vector<int>{c.streets[0], c.streets[1], c.streets[2], c.streets[3]}),
              (std::vector<int>{l.x0, l.x1, l.z0, l.z1}))
        << "car " << i;
    EXPECT_EQ(c.turn, l.turn) << "car " << i;
  }
  // Blocks round the whole grid but for the two under the water.
  EXPECT_EQ(plan.streets.blocks.size(), 23u);
}

class BadCityLife : public ::testing::Test {
 protected:
  // The game's file with one change, written to a folder of its own.
  std::filesystem::path With(const std::function<void(nlohmann::json&)>& change) {
    std::ifstream in(LifeFile());
    nlohmann::json j = nlohmann::json::parse(in);
    change(j);
    auto file = dir.path() / "citylife.json";
    std::ofstream(file) << j.dump(2);
    return file;
  }
  TempDir dir;
};

TEST_F(BadCityLife, EachMistakeStopsWithTheFieldAndWhatWasExpected) {
  struct Case {
    const char* mistake;
    std::function<void(nlohmann::json&)> change;
    const char* message;
  };
  const Case cases[] = {
      {"a misspelt field", [](auto& j) { j["traffic"]["cars"][0]["sped"] = 9; }, "sped"},
      {"an unknown kind", [](auto& j) { j["traffic"]["cars"][3]["kind"] = "tank"; },
       "one of sedan, hatchback"},
      {"a lane across the water",
       [](auto& j) {
         j["traffic"]["cars"][5]["streets"] = {3, 4, 4, 5};
       },
       "no water cuts"},
      {"a lane with no width",
       [](auto& j) {
         j["traffic"]["cars"][5]["streets"] = {2, 2, 1, 3};
       },
       "x0 < x1"},
      {"a street index off the grid",
       [](auto& j) {
         j["traffic"]["cars"][1]["streets"] = {0, 6, 0, 1};
       },
       "street indices from 0 to 5"},
      {"two cars starting on one spot",
       [](auto& j) { j["traffic"]["cars"][7] = j["traffic"]["cars"][6]; },
       "from where car 6 starts"},
      {"too few cars for the levels",
       [](auto& j) {
         auto& cars = j["traffic"]["cars"];
         cars.erase(cars.begin() + 4, cars.end());
       },
       "at least 5 cars"},
      {"a turn that is neither", [](auto& j) { j["traffic"]["cars"][0]["turn"] = "straight"; },
       "right or left"},
      {"a paint out of the list", [](auto& j) { j["traffic"]["cars"][0]["paint"] = 40; },
       "an index into the paints"},
      {"people round no block",
       [](auto& j) {
         j["pedestrians"]["blocks"][2] = {90, 120};
       },
       "the centre of a block"},
      {"a speed range upside down",
       [](auto& j) {
         j["pedestrians"]["walkSpeed"] = {1.5, 1.1};
       },
       "lowest first"},
      {"an outfit nobody wears", [](auto& j) { j["pedestrians"]["outfits"][0] = "armour"; },
       "one of casual"},
      {"a colour out of range",
       [](auto& j) {
         j["pedestrians"]["skins"][0] = {1.2, 0.5, 0.5};
       },
       "components 0 to 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mistake);
    const auto file = With(c.change);
    try {
      LoadCityLife(CityFile(), file);
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("citylife.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
  // And the file unchanged loads.
  EXPECT_NO_THROW(LoadCityLife(CityFile(), With([](auto&) {})));
}

TEST(PavementPaths, LoopsRunRoundEachBlockBetweenTheKerbAndTheBuildings) {
  StreetGrid grid;
  grid.alongZ = grid.alongX = {-90.f, -30.f, 30.f, 90.f};
  grid.width = 14.f;
  grid.cuts.push_back({40.f, 40.f, 80.f, 80.f});  // water over the north-east block's middle
  auto blocks = PavementBlocks(grid);
  ASSERT_EQ(blocks.size(), 8u);
  for (const auto& b : blocks) EXPECT_FALSE(b.centre().x == 60.f && b.centre().y == 60.f);

  const PavementBlock& b = blocks.front();
  EXPECT_FLOAT_EQ(b.x1 - b.x0, 46.f);  // kerb to kerb
  for (WalkWay way : {WalkWay::Clockwise, WalkWay::Anticlockwise}) {
    SCOPED_TRACE(way == WalkWay::Clockwise ? "clockwise" : "anticlockwise");
    auto loop = PavementLoop(b, way, 0.16f);
    ASSERT_EQ(loop.size(), 4u);
    const float inset = PavementInset(way);
    float turning = 0.f;
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const Vector3& p = loop[i];
      EXPECT_FLOAT_EQ(p.y, 0.16f);
      // On the pavement, `inset` in from the kerb on two sides.
      EXPECT_NEAR(std::min(p.x - b.x0, b.x1 - p.x), inset, 1e-4f);
      EXPECT_NEAR(std::min(p.z - b.z0, b.z1 - p.z), inset, 1e-4f);
      const Vector3 a = loop[(i + 1) % 4] - p, c = loop[(i + 2) % 4] - loop[(i + 1) % 4];
      turning += a.z * c.x - a.x * c.z > 0.f ? 1.f : -1.f;  // +1 for a right turn seen from above
    }
    // Clockwise from above turns right at every corner, the buildings on the walker's right.
    EXPECT_EQ(turning, way == WalkWay::Clockwise ? 4.f : -4.f);
  }
  // People keep to their right: the kerb side walks anticlockwise, the inner side clockwise.
  EXPECT_LT(PavementInset(WalkWay::Anticlockwise), PavementInset(WalkWay::Clockwise));

  auto loop = PavementLoop(b, WalkWay::Clockwise, 0.f);
  auto back = Reversed(loop);
  EXPECT_EQ(back.front(), loop.front());
  EXPECT_EQ(back[1], loop[3]);
  Path there(loop, true), again(back, true);
  EXPECT_FLOAT_EQ(there.length(), again.length());
  // A place on one is the length less on the other.
  EXPECT_LT(glm::length(there.PositionAt(10.f) - again.PositionAt(again.length() - 10.f)), 1e-3f);
  EXPECT_TRUE(PavementLoop({0.f, 0.f, 1.5f, 40.f}, WalkWay::Clockwise, 0.f).empty());
}

}  // namespace
}  // namespace mc::test
