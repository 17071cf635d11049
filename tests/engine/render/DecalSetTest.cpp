// Marks on surfaces: the set keeps at most its capacity (the oldest make room), a mark laid on a
// live one renews it (but not one on the far face of a thin wall), each fades over the end of
// its life and is gone at its end, in game time.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/DecalSet.h"
#include "tests/support/TestWorld.h"

namespace mc {
namespace {

class DecalSetTest : public ::testing::Test {
 protected:
  DecalSet* Make() {
    auto* set = GameObject::Create("Scorch")->AddComponent<DecalSet>();
    set->capacity = 4;
    set->lifetime = 2.f;
    set->fadeTime = 1.f;
    set->minSpacing = 0.3f;
    return set;
  }
  static Vector3 Along(float x) { return {x, 0.f, 0.f}; }
  test::TestWorld tw{0.02f};
};

TEST_F(DecalSetTest, TheOldestMakeRoomOnceTheSetIsFull) {
  struct Case {
    int laid;
    float firstKept;  // x of the oldest mark left
  } cases[] = {{3, 0.f}, {4, 0.f}, {5, 1.f}, {9, 5.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.laid);
    DecalSet* set = Make();
    for (int i = 0; i < c.laid; ++i)
      EXPECT_TRUE(set->Add(Along(static_cast<float>(i)), {0, 1, 0}, 0.4f));
    ASSERT_EQ(set->decals().size(), static_cast<std::size_t>(std::min(c.laid, 4)));
    EXPECT_FLOAT_EQ(set->decals().front().position.x, c.firstKept);
    EXPECT_FLOAT_EQ(set->decals().back().position.x, static_cast<float>(c.laid - 1));
    tw.world.DestroyNow(set->gameObject());
  }
}

TEST_F(DecalSetTest, AMarkOnALiveOneRenewsItInsteadOfPilingUp) {
  struct Case {
    const char* what;
    Vector3 at, normal;
    bool laid;
  } cases[] = {
      {"on top of it", {0.1f, 0.f, 0.f}, {0, 1, 0}, false},
      {"just out of its reach", {0.31f, 0.f, 0.f}, {0, 1, 0}, true},
      {"on the far face of a thin wall", {0.f, -0.05f, 0.f}, {0, -1, 0}, true},
      {"with no facing", {2.f, 0.f, 0.f}, {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecalSet* set = Make();
    set->Add(Along(0.f), {0, 1, 0}, 0.4f);
    set->Add(Along(-5.f), {0, 1, 0}, 0.4f);
    tw.Seconds(0.5);
    EXPECT_EQ(set->Add(c.at, c.normal, 0.4f), c.laid);
    const bool faced = glm::length(c.normal) > 0.f;
    EXPECT_EQ(set->decals().size(), c.laid ? 3u : 2u);
    if (faced) {
      // Either way the newest mark is fresh: the one laid, or the one renewed (which stays where
      // it was).
      EXPECT_FLOAT_EQ(set->decals().back().age, 0.f);
      if (!c.laid) {
        EXPECT_FLOAT_EQ(set->decals().back().position.x, 0.f);
      }
    }
    tw.world.DestroyNow(set->gameObject());
  }
}

TEST_F(DecalSetTest, AMarkFadesOverTheEndOfItsLifeAndIsGoneAtItsEnd) {
  DecalSet* set = Make();
  set->Add(Along(0.f), {0, 1, 0}, 0.4f);
  const float full = set->color.a;
  struct Step {
    float age;
    float alpha;  // of full
    bool kept;
  } steps[] = {{0.5f, 1.f, true},
               {1.f, 1.f, true},
               {1.5f, 0.5f, true},
               {1.99f, 0.01f, true},
               {2.f, 0.f, false}};
  float age = 0.f;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.age);
    set->Simulate(s.age - age);
    age = s.age;
    ASSERT_EQ(set->decals().size(), s.kept ? 1u : 0u);
    if (s.kept) {
      EXPECT_NEAR(set->ColorOf(set->decals().front()).a, full * s.alpha, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace mc
