// The levels that take traffic and civilians out: which go, and when.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "game/state/GameConstants.h"
#include "game/vehicles/TrafficHandler.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

// Runs a traffic handler in a small test world and checks which cars and civilians are switched
// off, and when. Start builds a scene for a level and points the handler at it, the world's clock
// is then advanced, and the two Off helpers read the result from the handler's lists. Start has to
// come first, since the helpers use the handler without checking it. The table test needs no scene
// and calls the static lookup directly.
class TrafficHandlerTest : public ::testing::Test {
 protected:
  // A handler with `cars` traffic cars and three civilians, switched on (the level starts) at
  // the level given.
  void Start(int level, int cars = 7) {
    GameConstants::ResetForNewRun();
    GameConstants::currentLevel = level;
    auto* root = GameObject::Create("CityLife");
    // Kept inactive until both lists are filled, so the handler does not start on empty ones.
    root->SetActive(false);
    handler = root->AddComponent<TrafficHandler>();
    for (int i = 0; i < cars; ++i)
      handler->trafficCars.emplace_back(
          GameObject::Create("Car" + std::to_string(i), &root->transform()));
    for (int i = 0; i < 3; ++i)
      handler->civilians.emplace_back(
          GameObject::Create("Person" + std::to_string(i), &root->transform()));
    root->SetActive(true);
  }
  // A destroyed car reads as null and is left out, so a missing index means either still on or
  // destroyed.
  std::set<int> CarsOff() const {
    std::set<int> off;
    for (std::size_t i = 0; i < handler->trafficCars.size(); ++i)
      if (handler->trafficCars[i] && !handler->trafficCars[i]->activeSelf())
        off.insert(static_cast<int>(i));
    return off;
  }
  int CiviliansOff() const {
    int off = 0;
    for (auto& p : handler->civilians) off += !p->activeSelf();
    return off;
  }

  TestWorld w;
  TrafficHandler* handler = nullptr;
};

TEST_F(TrafficHandlerTest, EachLevelLosesItsCarsAtFiveSecondsAndOnlyThen) {
  struct Case {
    int level;
    std::set<int> cars;  // of seven, indices 0 to 6
    bool civilians;      // all civilians gone from the start
  };
  const Case cases[] = {
      {0, {2, 3, 4, 5, 6}, false},
      {1, {}, false},
      {2, {0, 1}, false},
      {3, {}, false},
      {4, {3}, false},
      {5, {}, false},
      {6, {2, 3, 4}, false},
      {9, {2, 3, 4, 5, 6}, false},
      {10, {}, true},
      {11, {}, false},
      {16, {2}, false},
      {17, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Start(c.level);
    w.Frame();
    EXPECT_EQ(CiviliansOff(), c.civilians ? 3 : 0);
    // One frame plus 4.9 s stops just short of the five-second mark, and the next 0.2 s crosses
    // it.
    w.Seconds(4.9);
    EXPECT_TRUE(CarsOff().empty());
    EXPECT_EQ(CiviliansOff(), c.civilians ? 3 : 0);
    w.Seconds(0.2);
    EXPECT_EQ(CarsOff(), c.cars);
    EXPECT_EQ(CiviliansOff(), c.civilians ? 3 : 0);
    w.Seconds(10.0);  // and nothing more later
    EXPECT_EQ(CarsOff(), c.cars);
  }
}

TEST_F(TrafficHandlerTest, TheCarsAreThoseOfTheLevelPlayedWhenTheWaitEnds) {
  Start(3);
  w.Seconds(2.0);
  // Level 3 removes no cars, so losing 0 and 1 shows the level is read when the wait ends.
  GameConstants::currentLevel = 2;
  w.Seconds(3.1);
  EXPECT_EQ(CarsOff(), (std::set<int>{0, 1}));

  // The civilians are judged once, at the start.
  Start(3);
  w.Seconds(1.0);
  GameConstants::currentLevel = 10;
  w.Seconds(5.0);
  EXPECT_EQ(CiviliansOff(), 0);
}

TEST_F(TrafficHandlerTest, AShortListLosesTheCarsItHas) {
  // Level 6 names cars 2, 3 and 4, but three cars end at index 2.
  Start(6, 3);
  w.Seconds(5.1);
  EXPECT_EQ(CarsOff(), (std::set<int>{2}));
  // Level 0 removes from index 2 upwards, which two cars never reach.
  Start(0, 2);
  w.Seconds(5.1);
  EXPECT_TRUE(CarsOff().empty());
  // Cars already gone from the scene are skipped.
  Start(4);
  Destroy(handler->trafficCars[3].get());
  w.Seconds(5.1);
  EXPECT_TRUE(CarsOff().empty());
}

TEST(TrafficHandlerTable, CarsRemovedOnEachLevel) {
  EXPECT_EQ(TrafficHandler::CarsRemovedOn(0, 5), (std::vector<int>{2, 3, 4}));
  // Indices 2 to 19 make 18.
  EXPECT_EQ(TrafficHandler::CarsRemovedOn(9, 20).size(), 18u);
  EXPECT_EQ(TrafficHandler::CarsRemovedOn(16, 20), (std::vector<int>{2}));
  EXPECT_TRUE(TrafficHandler::CarsRemovedOn(10, 20).empty());
  EXPECT_TRUE(TrafficHandler::CarsRemovedOn(-1, 20).empty());
}

}  // namespace
}  // namespace mc::test
