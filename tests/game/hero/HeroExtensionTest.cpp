// Health and its report, the doubling on enable, the pick-up callbacks in their order, and the
// per-level person swap.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/hero/PersonSwitchingHandler.h"
#include "game/state/GameConstants.h"
#include "tests/game/hero/HeroFixture.h"

namespace mc::test {
namespace {

// Records every normalized health value reported while it is alive. The event is static and the
// callback captures this, so the destructor has to unsubscribe, or a later report would write into
// a dead object. The handler is kept in h_ so that the very one that was added is removed.
class HealthReports {
 public:
  HealthReports()
      : h_(HeroControllerExtension::NormalizedHealth::FromFunction(
            [this](float v) { values.push_back(v); }, this)) {
    HeroControllerExtension::NormalizedHealthLeft += h_;
  }
  ~HealthReports() { HeroControllerExtension::NormalizedHealthLeft -= h_; }
  std::vector<float> values;

 private:
  HeroControllerExtension::NormalizedHealth h_;
};

using HeroExtension = HeroTest;

TEST_F(HeroExtension, HealthIsClampedAndReported) {
  ASSERT_FLOAT_EQ(ext->totalHealth, 200.f);  // 100 from the robot file, doubled on enable
  HealthReports reports;
  // The steps build on one another. 50 damage leaves 150 of 200, reported as 0.75; healing 70
  // would make 220 and stops at 200; 500 damage stops at 0. A step with no damage is a healing
  // step.
  struct Step {
    float damage, heal, left, reported;
  };
  for (Step s : {Step{50, 0, 150, 0.75f}, Step{0, 70, 200, 1.f}, Step{0, 10, 200, 1.f},
                 Step{500, 0, 0, 0.f}, Step{5, 0, 0, 0.f}}) {
    if (s.damage > 0)
      ext->ApplyDamage(s.damage);
    else
      ext->AddHealth(s.heal);
    EXPECT_FLOAT_EQ(ext->healthLeft, s.left);
    ASSERT_FALSE(reports.values.empty());
    EXPECT_FLOAT_EQ(reports.values.back(), s.reported);
  }
  // One report per call, including the two that change nothing: healing at full health and damage
  // at zero.
  EXPECT_EQ(reports.values.size(), 5u);
  EXPECT_TRUE(ext->metalSound->isPlaying());
}

TEST_F(HeroExtension, DamageAfterTheLevelEndedChangesNothing) {
  // The flags are tried one at a time. Each is lowered again before the next pass, so either one
  // alone has to block the damage.
  for (bool* flag : {&GameConstants::levelComplete.get(), &GameConstants::levelFailed.get()}) {
    HealthReports reports;
    // Stopped first, so that silence afterwards shows that ApplyDamage did not start the sound.
    ext->metalSound->Stop();
    *flag = true;
    ext->ApplyDamage(30.f);
    *flag = false;
    EXPECT_FLOAT_EQ(ext->healthLeft, 200.f);
    EXPECT_TRUE(reports.values.empty());
    EXPECT_FALSE(ext->metalSound->isPlaying());
  }
}

TEST_F(HeroExtension, EveryEnablingDoublesBothValues) {
  // Each enabling doubles both numbers: 150 / 200 becomes 300 / 400, then 600 / 800. The ratio
  // stays at 0.75, so the normalized value does not move.
  ext->ApplyDamage(50.f);  // 150 / 200
  for (int i = 0; i < 2; ++i) {
    robot->SetActive(false);  // into the flying car and back
    w.Frame();
    robot->SetActive(true);
    w.Frame();
  }
  EXPECT_FLOAT_EQ(ext->healthLeft, 600.f);
  EXPECT_FLOAT_EQ(ext->totalHealth, 800.f);
  EXPECT_FLOAT_EQ(ext->normalizeHealth(), 0.75f);
}

TEST_F(HeroExtension, APickUpSwitchesThenReportsThenLoadsTheCarryGraph) {
  std::vector<std::string> order;
  // Notes which callback ran together with the graph loaded at that moment, so the order of the
  // callbacks and the graph change can be checked in one list.
  auto note = [&](const char* what) {
    std::string g = anim->runtimeAnimatorController() == hero->animCtrl.baseCWithPersonInHand
                        ? "carry"
                        : "plain";
    order.push_back(std::string(what) + "/" + g);
  };
  auto sw = HeroControllerExtension::SwitchPerson::FromFunction([&] { note("switch"); }, this);
  auto picked =
      HeroControllerExtension::PickedUpPerson::FromFunction([&] { note("picked"); }, this);
  HeroControllerExtension::SwitchPersons += sw;
  HeroControllerExtension::HasPickedUpPerson += picked;
  hero->PickUpPerson();
  // The carry graph is not expected right after PickUpPerson; frames are run until it is loaded or
  // the time limit is reached.
  bool carrying = FramesUntil(
      [&] { return anim->runtimeAnimatorController() == hero->animCtrl.baseCWithPersonInHand; });
  // Both handlers capture locals of this test by reference, and the events are static. They are
  // removed before the ASSERT below, which would otherwise leave the function with them still
  // subscribed.
  HeroControllerExtension::SwitchPersons -= sw;
  HeroControllerExtension::HasPickedUpPerson -= picked;
  ASSERT_TRUE(carrying);
  // Matching the whole list also proves that each callback ran just once, and both while the plain
  // graph was still loaded.
  EXPECT_EQ(order, (std::vector<std::string>{"switch/plain", "picked/plain"}));
  EXPECT_FALSE(anim->GetBool("PickUp"));
  EXPECT_TRUE(hero->isPersonInHand);
}

TEST_F(HeroExtension, ShowWeaponaryAndTheJets) {
  for (auto* w : {ext->miniGun.get(), ext->miniGun2.get(), ext->rocketLauncher.get()})
    EXPECT_FALSE(w->activeSelf());
  ext->ShowWeaponary();
  for (auto* w : {ext->miniGun.get(), ext->miniGun2.get(), ext->rocketLauncher.get()})
    EXPECT_TRUE(w->activeSelf());
  // With an empty list the loops below would check nothing and still pass.
  ASSERT_GE(ext->flyParticles.size(), 2u);
  ext->SetFlyParticles(true);
  for (auto& j : ext->flyParticles) EXPECT_TRUE(j->activeSelf());
  ext->SetFlyParticles(false);
  for (auto& j : ext->flyParticles) EXPECT_FALSE(j->activeSelf());
}

TEST(PersonSwitching, EachLevelSwapsItsOwnGroup) {
  TestWorld w;
  auto* handler = GameObject::Create("Persons")->AddComponent<PersonSwitchingHandler>();
  std::vector<GameObject*> all;
  // Creates one person, stores it in the handler's field and remembers it in all. The names
  // matter: a last letter H marks a person in hand, and anything else a lying one.
  auto make = [&](Ref<GameObject>& field, const std::string& name) {
    auto* go = GameObject::Create(name);
    field = go;
    all.push_back(go);
  };
  auto* p = handler;
  make(p->level1LyingPerson, "1L"), make(p->level1PersonInHand, "1H");
  make(p->level2LyingPerson, "2L"), make(p->level2PersonInHand, "2H");
  make(p->level3LyingPerson, "3L"), make(p->level3PersonInHand, "3H");
  make(p->level4LyingPerson, "4L"), make(p->level4PersonInHand, "4H");
  make(p->level5LyingPerson, "5L"), make(p->level5PersonInHand, "5H");
  make(p->level6LyingPerson, "6L"), make(p->level6PersonInHand, "6H");
  make(p->level8LyingPerson, "8L"), make(p->level8PersonInHand, "8H");
  make(p->level9LyingPerson, "9L"), make(p->level9PersonInHand, "9H");
  make(p->level13LyingPerson, "13L"), make(p->level13PersonInHand, "13H");
  make(p->level14LyingPerson1, "14L1"), make(p->level14LyingPerson2, "14L2"),
      make(p->level14PersonInHand, "14H");
  make(p->level15LyingPerson1, "15L1"), make(p->level15LyingPerson2, "15L2"),
      make(p->level15PersonInHand, "15H");
  make(p->level16LyingPerson1, "16L1"), make(p->level16LyingPerson2, "16L2"),
      make(p->level16PersonInHand, "16H");
  struct Case {
    int level;
    std::vector<std::string> off, on;
  };
  // The level played and the number in the field names often differ: level 2 swaps the level5 pair
  // and level 9 the level1 pair. From 13 to 16 they agree. Levels with empty lists must leave
  // everybody as they were.
  std::vector<Case> cases{{1, {"2L"}, {"2H"}},
                          {2, {"5L"}, {"5H"}},
                          {4, {"3L"}, {"3H"}},
                          {6, {"4L"}, {"4H"}},
                          {7, {"6L"}, {"6H"}},
                          {9, {"1L"}, {"1H"}},
                          {11, {"8L"}, {"8H"}},
                          {12, {"9L"}, {"9H"}},
                          {13, {"13L"}, {"13H"}},
                          {14, {"14L1", "14L2"}, {"14H"}},
                          {15, {"15L1", "15L2"}, {"15H"}},
                          {16, {"16L1", "16L2"}, {"16H"}},
                          {3, {}, {}},
                          {5, {}, {}},
                          {8, {}, {}},
                          {10, {}, {}},
                          {17, {}, {}}};
  for (const Case& c : cases) {
    // Every case starts from the same state, so a swap made for one level cannot pass for that of
    // the next.
    for (auto* go : all) go->SetActive(go->name.back() != 'H');  // lying shown, carried hidden
    GameConstants::currentLevel = c.level;
    handler->SwitchPersons();
    // The level is recorded even when it has nobody to swap, as with level 3.
    EXPECT_EQ(handler->lastSwitchedLevel(), c.level);
    for (auto* go : all) {
      bool shouldOff = std::find(c.off.begin(), c.off.end(), go->name) != c.off.end();
      bool shouldOn = std::find(c.on.begin(), c.on.end(), go->name) != c.on.end();
      // Shown are the persons switched on, plus the lying ones not switched off. At level 14 that
      // hides 14L1 and 14L2, shows 14H and leaves the rest alone.
      bool expected = shouldOn || (go->name.back() != 'H' && !shouldOff);
      EXPECT_EQ(go->activeSelf(), expected) << "level " << c.level << " " << go->name;
    }
  }
  // Everybody is shown first, so that any object HidePersonInHand turns off stands out. Only 14H
  // and 15H may go; 16H stays.
  for (auto* go : all) go->SetActive(true);
  handler->HidePersonInHand();
  for (auto* go : all) {
    bool hidden = go->name == "14H" || go->name == "15H";
    EXPECT_EQ(go->activeSelf(), !hidden) << go->name;
  }
}

}  // namespace
}  // namespace mc::test
