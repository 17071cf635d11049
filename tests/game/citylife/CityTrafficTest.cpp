// The city's own traffic and people, as the game builds them from its content files: lanes on
// the right of the streets, the whole traffic flowing for a long while without a car driving
// into another, the level's removals in the real scene, and markers on the minimap.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/ContentFile.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/harness/TargetFinder.h"
#include "engine/ui/Minimap.h"
#include "game/citylife/Pedestrian.h"
#include "game/scenes/GameScenes.h"
#include "game/state/Tags.h"
#include "game/vehicles/CarModel.h"
#include "game/vehicles/TrafficDriver.h"
#include "game/vehicles/TrafficHandler.h"
#include "tests/game/citylife/CityLifeFixture.h"

namespace mc::test {
namespace {

CityLifePlan GamePlan() {
  return LoadCityLife(ContentDir() / "city" / "city.json", ContentDir() / "city" / "citylife.json");
}

// A car's footprint seen from above: centre, half its length forward, half its width right.
struct Footprint {
  Vector2 c, f, r;
};

Footprint Of(GameObject* car) {
  auto* m = car->GetComponent<CarModel>();
  const Vector3 p = car->transform().position(), f = car->transform().forward();
  const Vector2 fw = glm::normalize(Vector2{f.x, f.z});
  return {{p.x, p.z}, fw * (m->length / 2), Vector2{fw.y, -fw.x} * (m->width / 2)};
}

bool Overlap(const Footprint& a, const Footprint& b) {
  for (const Footprint* s : {&a, &b})
    for (Vector2 axis : {s->f, s->r}) {
      axis = glm::normalize(axis);
      auto reach = [&](const Footprint& q) {
        return std::fabs(glm::dot(q.f, axis)) + std::fabs(glm::dot(q.r, axis));
      };
      if (std::fabs(glm::dot(a.c - b.c, axis)) > reach(a) + reach(b)) return false;
    }
  return true;
}

class CityTrafficTest : public CityLifeTest {
 protected:
  void Build() {
    plan = GamePlan();
    life = BuildCityLife(GameObject::Create("Environment"), plan);
    for (auto& c : life->transform().Find("Traffic")->gameObject()->children())
      cars.push_back(c.get());
  }
  // Signed distance from the middle of the street the car is on, towards the driver's right.
  float RightOfMiddle(GameObject* car) const {
    const Vector3 p = car->transform().position(), f = car->transform().forward();
    const auto& streets = plan.streets.grid.alongZ;
    const bool alongX = std::fabs(f.x) > std::fabs(f.z);
    const float across = alongX ? p.z : p.x;
    float middle = streets[0];
    for (float s : streets)
      if (std::fabs(across - s) < std::fabs(across - middle)) middle = s;
    const Vector3 right{f.z, 0.f, -f.x};
    const Vector3 off = alongX ? Vector3{0.f, 0.f, p.z - middle} : Vector3{p.x - middle, 0.f, 0.f};
    return glm::dot(off, right);
  }

  CityLifePlan plan;
  GameObject* life = nullptr;
  std::vector<GameObject*> cars;
};

TEST_F(CityTrafficTest, FlowsForSixMinutesOnTheRightWithNoCarInAnother) {
  Build();
  ASSERT_EQ(cars.size(), 20u);
  std::vector<Vector3> last;
  for (auto* c : cars) last.push_back(c->transform().position());
  int overlaps = 0, wrongSide = 0;
  std::vector<float> leastIn30s(cars.size(), 1e9f), travelled(cars.size(), 0.f);
  const int framesIn30s = static_cast<int>(30.f / w.dt());
  for (int window = 0; window < 12; ++window) {
    std::fill(travelled.begin(), travelled.end(), 0.f);
    for (int f = 0; f < framesIn30s; ++f) {
      w.Frame();
      for (std::size_t i = 0; i < cars.size(); ++i) {
        const Vector3 p = cars[i]->transform().position();
        travelled[i] += glm::length(p - last[i]);
        last[i] = p;
        // Along the straights (outside the crossings) a car keeps to its lane on the right.
        const float r = RightOfMiddle(cars[i]);
        const bool straight =
            std::fabs(std::fabs(cars[i]->transform().forward().x) - 1.f) < 1e-3f ||
            std::fabs(std::fabs(cars[i]->transform().forward().z) - 1.f) < 1e-3f;
        if (straight && std::fabs(r - 3.5f) > 0.1f) ++wrongSide;
        // Every other frame is enough to catch a car running into another.
        if (f % 2 == 0)
          for (std::size_t j = i + 1; j < cars.size(); ++j)
            overlaps += Overlap(Of(cars[i]), Of(cars[j]));
      }
    }
    for (std::size_t i = 0; i < cars.size(); ++i)
      leastIn30s[i] = std::min(leastIn30s[i], travelled[i]);
  }
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(wrongSide, 0);
  // No car stood still for long: every half minute each one covered a good stretch.
  for (std::size_t i = 0; i < cars.size(); ++i) EXPECT_GT(leastIn30s[i], 60.f) << cars[i]->name;
}

TEST_F(CityTrafficTest, TrafficHeldUpByTheRobotInACrossingGetsGoingAgain) {
  Build();
  w.Seconds(20.0);
  // The robot stands a minute in the crossing south-west of the plaza, on the way of four
  // lanes, and then flies off.
  GameObject* robot = Stander(std::string(Tags::Player), {-30.f, 0.f, -30.f});
  w.Seconds(60.0);
  int held = 0;
  for (auto* c : cars) held += c->GetComponent<TrafficDriver>()->speed() == 0.f;
  EXPECT_GE(held, 2);
  robot->GetComponent<Rigidbody>()->SetPosition({-30.f, 40.f, -30.f});
  robot->GetComponent<Rigidbody>()->SetUseGravity(false);
  std::vector<Vector3> last;
  for (auto* c : cars) last.push_back(c->transform().position());
  std::vector<float> travelled(cars.size(), 0.f);
  for (int f = 0; f < static_cast<int>(40.f / w.dt()); ++f) {
    w.Frame();
    for (std::size_t i = 0; i < cars.size(); ++i) {
      travelled[i] += glm::length(cars[i]->transform().position() - last[i]);
      last[i] = cars[i]->transform().position();
    }
  }
  for (std::size_t i = 0; i < cars.size(); ++i) EXPECT_GT(travelled[i], 120.f) << cars[i]->name;
}

TEST_F(CityTrafficTest, ThePeopleWalkThePavementsOfTheirBlocks) {
  Build();
  auto people = life->GetComponentsInChildren<Pedestrian>();
  ASSERT_EQ(people.size(), 30u);
  w.Seconds(30.0);
  const float half = plan.streets.grid.width / 2;
  for (Pedestrian* p : people) {
    const Vector3 at = p->transform().position();
    // Off the streets, within a metre and a bit of a kerb.
    float nearestKerb = 1e9f;
    for (float s : plan.streets.grid.alongZ) {
      EXPECT_GE(std::fabs(at.x - s), half) << p->gameObject()->name;
      EXPECT_GE(std::fabs(at.z - s), half) << p->gameObject()->name;
      nearestKerb = std::min({nearestKerb, std::fabs(at.x - s) - half, std::fabs(at.z - s) - half});
    }
    EXPECT_LT(nearestKerb, 1.2f) << p->gameObject()->name;
    EXPECT_EQ(p->state() == Pedestrian::State::Fleeing, false);
  }
}

// The real "GamePlay" scene at a level.
class CityLifeInGame : public ::testing::Test {
 protected:
  void Play(int level) {
    GameConstants::ResetForNewRun();
    RegisterGameScenes();
    PlayerPrefs::SetInt("Active", 0);
    GameConstants::currentLevel = level;
    GameConstants::PlayLevel = true;
    w.world.LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
    handler = FindTarget("Environment/CityLife", true)->GetComponent<TrafficHandler>();
  }
  std::vector<int> CarsOn() const {
    std::vector<int> on;
    for (std::size_t i = 0; i < handler->trafficCars.size(); ++i)
      if (handler->trafficCars[i]->activeInHierarchy()) on.push_back(static_cast<int>(i));
    return on;
  }
  int PeopleOn() const {
    int on = 0;
    for (auto& p : handler->civilians) on += p->activeInHierarchy();
    return on;
  }

  EngineTestWorld w;
  TrafficHandler* handler = nullptr;
};

TEST_F(CityLifeInGame, TheHandlersListsAreTheCityCarsAndPeopleInTheirOrder) {
  Play(1);
  ASSERT_EQ(handler->trafficCars.size(), 20u);
  ASSERT_EQ(handler->civilians.size(), 30u);
  for (std::size_t i = 0; i < 20; ++i)
    EXPECT_EQ(handler->trafficCars[i]->name, (i < 10 ? "Car0" : "Car") + std::to_string(i));
  EXPECT_EQ(handler->civilians[0]->name, "Person00");
  EXPECT_EQ(handler->civilians[29]->name, "Person29");
  // The first five drive where the levels that take them out expect them.
  auto lane = [&](int i) {
    return handler->trafficCars[static_cast<std::size_t>(i)]->GetComponent<PathMover>();
  };
  w.Frame();
  w.Seconds(1.0);
  EXPECT_LT(glm::length(lane(0)->transform().position()), 40.f);  // round the plaza
  EXPECT_LT(glm::length(lane(1)->transform().position()), 50.f);
  EXPECT_GT(std::max(std::fabs(lane(2)->transform().position().x),
                     std::fabs(lane(2)->transform().position().z)),
            140.f);  // the ring road
}

TEST_F(CityLifeInGame, LevelsLoseTheirTrafficFiveSecondsIn) {
  struct Case {
    int level;
    std::vector<int> carsLeft;
    int peopleLeft;
  };
  std::vector<int> all;
  for (int i = 0; i < 20; ++i) all.push_back(i);
  std::vector<int> withoutFirstTwo(all.begin() + 2, all.end());
  const Case cases[] = {{0, {0, 1}, 30}, {2, withoutFirstTwo, 30}, {10, all, 0}, {3, all, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Play(c.level);
    w.Frame();
    w.Frame();
    EXPECT_EQ(PeopleOn(), c.peopleLeft);
    w.Seconds(4.8);
    EXPECT_EQ(CarsOn(), all);
    w.Seconds(0.3);
    EXPECT_EQ(CarsOn(), c.carsLeft);
    EXPECT_EQ(PeopleOn(), c.peopleLeft);
    // The cars taken out are off the minimap too; those left show on it.
    int markers = 0;
    for (auto* m : MinimapMarker::live())
      markers += m->gameObject()->parent() && m->gameObject()->parent()->name == "Traffic";
    EXPECT_EQ(markers, static_cast<int>(c.carsLeft.size()));
  }
}

}  // namespace
}  // namespace mc::test
