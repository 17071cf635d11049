// An enemy's hit flash on the game's own enemy: each hit turns its lit parts towards white with a
// glow that fades back to their own colours over the flash's time; no hit, no flash; an enemy
// switched off mid-flash keeps its own colours.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/HitFlash.h"
#include "tests/game/combat/EnemyFixture.h"

namespace mc::test {
namespace {

class HitFlashTest : public EnemyLot {
 protected:
  void SetUp() override {
    PlaceRobot({0.f, 0.f, 0.f});
    enemy = Enemy({0.f, 0.f, 10.f}, 180.f, [](AI& a) { a.standWatch = true; });
    flash = enemy->GetComponent<HitFlash>();
    for (MeshRenderer* r : enemy->gameObject()->GetComponentsInChildren<MeshRenderer>(true))
      if (!r->material.unlit) parts.push_back({r, r->material});
  }
  void Hit() {
    enemy->GetComponent<EnemyDamage>()->ApplyDamage(1.f, {0.f, 0.f, 1.f}, {0.f, 0.f, 0.f}, robot,
                                                    true, false);
  }
  // How far the parts are towards white, on average (0 their own colours).
  float Whiteness() const {
    float sum = 0.f;
    for (const auto& [r, own] : parts)
      sum += (r->material.color.r - own.color.r) / (1.f - own.color.r + 1e-6f);
    return sum / static_cast<float>(parts.size());
  }
  bool OwnColours() const {
    for (const auto& [r, own] : parts)
      if (r->material.color != own.color || r->material.emission != own.emission) return false;
    return true;
  }

  AI* enemy = nullptr;
  HitFlash* flash = nullptr;
  std::vector<std::pair<MeshRenderer*, Material>> parts;
};

TEST_F(HitFlashTest, AHitLightsThePartsAndTheLightFadesBackToTheirOwnColours) {
  ASSERT_NE(flash, nullptr);
  ASSERT_FALSE(parts.empty());
  Frames(30);
  EXPECT_FALSE(flash->lit()) << "no hit, no flash";
  EXPECT_TRUE(OwnColours());
  Hit();
  Frames(1);
  ASSERT_TRUE(flash->lit());
  const float first = Whiteness();
  EXPECT_GT(first, flash->whiten * 0.8f);
  for (const auto& [r, own] : parts) EXPECT_GE(r->material.emission, flash->glow * 0.8f);
  // Fading: still lit half way, but less.
  Seconds(flash->seconds * 0.5f);
  EXPECT_TRUE(flash->lit());
  EXPECT_LT(Whiteness(), first);
  EXPECT_GT(Whiteness(), 0.f);
  // A second hit lights it up in full again.
  Hit();
  Frames(1);
  EXPECT_GT(Whiteness(), first * 0.9f);
  Seconds(flash->seconds + 0.05f);
  EXPECT_FALSE(flash->lit());
  EXPECT_TRUE(OwnColours());
}

TEST_F(HitFlashTest, AnEnemySwitchedOffMidFlashKeepsItsOwnColours) {
  Hit();
  Frames(1);
  ASSERT_TRUE(flash->lit());
  flash->SetEnabled(false);
  EXPECT_FALSE(flash->lit());
  EXPECT_TRUE(OwnColours());
}

}  // namespace
}  // namespace mc::test
