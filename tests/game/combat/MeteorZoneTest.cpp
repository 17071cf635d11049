// Meteor zones: while the robot stays inside, a swarm rains on it at most once every 10 s (three
// swarms in 25 s); nothing comes while it is outside or for anything else inside. The rocks come
// down round the robot and each blast hurts the robot near it and the enemies caught in it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/MeteorSwarm.h"
#include "game/combat/spwanMeteor.h"
#include "game/scenes/WeaponBuilder.h"
#include "tests/game/combat/WeaponFixture.h"

namespace mc::test {
namespace {

class MeteorZone : public WeaponLot {
 protected:
  MeteorZone() {
    onStrike_ =
        MeteorSwarm::MeteorHit::FromFunction([this](float d) { strikes.push_back(d); }, this);
    MeteorSwarm::MeteorStrike += onStrike_;
  }
  ~MeteorZone() override { MeteorSwarm::MeteorStrike -= onStrike_; }
  void SetUp() override {
    zone = GameObject::Create("MeteorZone");
    auto* volume = zone->AddComponent<CapsuleCollider>();
    volume->SetIsTrigger(true);
    volume->SetRadius(10.f);
    volume->SetHeight(60.f);
    volume->SetCenter({0.f, 20.f, 0.f});
    auto* from = GameObject::Create("SpawnPoint", &zone->transform());
    from->transform().SetPosition({-30.f, 70.f, 25.f});
    rain = zone->AddComponent<spwanMeteor>();
    rain->meteor = Templates::Get(kMeteorSwarmTemplate);
    rain->spawnPoint = from;
  }
  // Runs `seconds` and notes the time of every new swarm.
  void Watch(float seconds) {
    const double end = Time::time + seconds;
    while (Time::time < end) {
      const int before = rain->swarmsFired();
      Frames(1);
      if (rain->swarmsFired() != before) firedAt.push_back(Time::time - start);
    }
  }

  GameObject* zone = nullptr;
  spwanMeteor* rain = nullptr;
  std::vector<float> strikes;
  std::vector<double> firedAt;
  double start = 0.0;

 private:
  MeteorSwarm::MeteorHit onStrike_;
};

TEST_F(MeteorZone, ARobotStayingInsideGetsASwarmAtMostOnceEveryTenSeconds) {
  PlaceRobot({2.f, 0.f, 0.f});
  start = Time::time;
  Watch(25.f);
  ASSERT_EQ(firedAt.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(firedAt[i], 10.0 * i, 0.1);
}

TEST_F(MeteorZone, NothingComesForARobotOutsideOrForAnythingElseInside) {
  PlaceRobot({30.f, 0.f, 0.f});
  auto* crate = GameObject::Create("Crate");
  crate->transform().SetPosition({0.f, 0.5f, 0.f});
  crate->AddComponent<Rigidbody>();
  crate->AddComponent<BoxCollider>();
  start = Time::time;
  Watch(12.f);
  EXPECT_TRUE(firedAt.empty());
  // In, out before the ten seconds are up, and in again: still one swarm.
  PlaceRobot({0.f, 0.f, 0.f});
  Watch(2.f);
  PlaceRobot({30.f, 0.f, 0.f});
  Watch(3.f);
  PlaceRobot({0.f, 0.f, 0.f});
  Watch(3.f);
  EXPECT_EQ(firedAt.size(), 1u);
}

TEST_F(MeteorZone, TheRocksComeDownRoundTheRobotAndTheirBlastsHurtWhatIsNear) {
  PlaceRobot({0.f, 0.f, 0.f});
  Ref<AI> nearby = Enemy({3.f, 0.f, 0.f}, 0.f, [](AI& a) { a.standWatch = true; });
  Ref<AI> far = Enemy({40.f, 0.f, 0.f}, 0.f, [](AI& a) { a.standWatch = true; });
  ASSERT_TRUE(RunUntil(0.5f, [&] { return rain->swarmsFired() == 1; }));
  Ref<GameObject> swarm = rain->lastSwarm();
  auto* rocks = swarm->GetComponent<MeteorSwarm>();
  const float most = rocks->robotDamage;
  const int count = static_cast<int>(rocks->meteors.size());
  ASSERT_TRUE(RunUntil(8.f, [&] { return rocks->landedCount() == count - 1; }));
  ASSERT_EQ(rocks->landingPoints().size(), static_cast<std::size_t>(count));
  for (const Vector3& p : rocks->landingPoints())
    EXPECT_LE(EnemyLot::Flat(p, robot->transform().position()), rain->spread + 0.01f);
  ASSERT_TRUE(RunUntil(8.f, [&] { return !swarm; }));  // it goes once the last rock is down
  EXPECT_FALSE(strikes.empty());
  for (float d : strikes) {
    EXPECT_GT(d, 0.f);
    EXPECT_LE(d, most);
  }
  // The one beside the robot was caught (and is gone); the far one was not touched.
  EXPECT_FALSE(nearby);
  EXPECT_EQ(kills, 1);
  ASSERT_TRUE(far);
  EXPECT_FLOAT_EQ(far->damageComponent->hitPoints, far->damageComponent->initialHitPoints);
}

}  // namespace
}  // namespace mc::test
