/*
 * Checks single tweens by advancing a simulated world and reading the animated object at moments
 * where the right value is easy to compute. Frames last 1/60 s, so 30 frames are half of a
 * one-second tween, and most expected values are a start plus a fraction of the distance. Tests
 * with several variants use tables of functions that make a tween and check or destroy its object.
 * The world and the motion system come from the fixture, except in the last test, which runs
 * without a motion system. Time scale is global state, so the test that changes it also puts it
 * back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/motion/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/motion/MotionTestSupport.h"

using namespace mc;

namespace {

class TweenTest : public test::MotionWorld {
 protected:
  // At the origin, a move's position is simply the target times the fraction done.
  GameObject* Crate() {
    auto* go = GameObject::Create("crate");
    go->transform().SetPosition({0, 0, 0});
    return go;
  }
};

// Compares by the length of the difference, so the tolerance covers the whole vector rather than
// one axis; a failure prints the actual vector.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(glm::length(a - b), 0.f, tolerance) << a.x << "," << a.y << "," << a.z;
}

}  // namespace

TEST_F(TweenTest, ReachesItsTargetInItsDurationAlongItsCurve) {
  auto* go = Crate();
  int completions = 0;
  Tween t = Tween::MoveTo(go->transform(), {10, 0, 0}, 1.f).SetEase(Ease::InQuad).OnComplete([&] {
    ++completions;
  });
  // InQuad squares the elapsed fraction: 0.5 * 0.5 = 0.25, and a quarter of 10 is 2.5.
  w.Frames(30);
  ExpectNear(go->transform().position(), {2.5f, 0, 0}, 1e-3f);  // a quarter of the way at half time
  w.Frames(29);
  EXPECT_LT(go->transform().position().x, 10.f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(completions, 0);
  w.Frame();  // 1 s, as a one-second wait would end
  // Compared exactly: the last frame has to land on the target itself, not on a value a rounding
  // error away.
  EXPECT_EQ(go->transform().position(), (Vector3{10, 0, 0}));
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(motion.tweenCount(), 0u);
  // Finished, it no longer holds the object.
  go->transform().SetPosition({3, 0, 0});
  w.Frames(10);
  EXPECT_EQ(go->transform().position().x, 3.f);
  EXPECT_EQ(completions, 1);
}

// A tween made in a frame ends together with a wait of its length started then.
class Fader : public Behaviour {
 public:
  // The tween and the second wait begin in the same frame, after the first wait. Alpha is read the
  // moment the second wait ends, so it shows whether the tween had already finished by then.
  Routine Run() {
    co_await WaitForSeconds(0.5f);
    Tween::FadeTo(*image, 1.f, 1.f);
    co_await WaitForSeconds(1.f);
    atWaitEnd = image->color.a;
  }
  Image* image = nullptr;
  // Outside the range of alpha, so it means that the second wait has not ended yet.
  float atWaitEnd = -1.f;
};

TEST_F(TweenTest, MadeInAFrameItPlaysFromTheNextAsAWaitCounts) {
  auto* go = Crate();
  auto* fader = go->AddComponent<Fader>();
  fader->image = go->AddComponent<Image>();
  fader->image->color = Color::Clear();
  fader->StartRoutine(fader->Run());
  // One frame short of 0.5 + 1 s. Were the tween to advance already in the frame that made it,
  // alpha would have reached 1 by now.
  w.Seconds(1.5 - 1.0 / 60);
  EXPECT_LT(fader->image->color.a, 1.f);
  EXPECT_FLOAT_EQ(fader->atWaitEnd, -1.f);
  w.Frame();
  EXPECT_FLOAT_EQ(fader->atWaitEnd, 1.f);
}

// No curve is set, so the default has to be linear for the checks at 0, a quarter and the whole
// way to hold. Each make function prepares the object and returns a one-second tween; the matching
// expect function computes the state for a given fraction.
TEST_F(TweenTest, MovesRotatesScalesAndColours) {
  struct Case {
    const char* name;
    std::function<Tween(GameObject*)> make;
    std::function<void(GameObject*, float)> expect;  // at a fraction of the way
  };
  const Case cases[] = {
      {"move",
       [](GameObject* g) {
         return Tween::MoveTo(g->transform(), {4, 2, 0}, 1.f);
       },
       [](GameObject* g, float f) {
         ExpectNear(g->transform().position(), Vector3{4, 2, 0} * f);
       }},
      {"local move",
       [](GameObject* g) {
         // The parent is moved only after the child is attached, which leaves the child at local
         // zero and world x 100. Mixing up the two spaces would therefore fail at once.
         g->transform().SetParent(&GameObject::Create("parent")->transform(), false);
         g->transform().parent()->SetPosition({100, 0, 0});
         return Tween::LocalMoveTo(g->transform(), {0, 0, 6}, 1.f);
       },
       [](GameObject* g, float f) {
         ExpectNear(g->transform().localPosition(), {0, 0, 6 * f});
         ExpectNear(g->transform().position(), {100, 0, 6 * f});
       }},
      {"rotate",
       [](GameObject* g) { return Tween::RotateTo(g->transform(), math::Euler(0, 90, 0), 1.f); },
       [](GameObject* g, float f) {
         EXPECT_NEAR(math::Angle(g->transform().rotation(), math::Euler(0, 90 * f, 0)), 0.f, 0.05f);
       }},
      {"rotate by whole turns",
       [](GameObject* g) {
         // 540 degrees ends at the same orientation as 180, so the end alone proves little. At a
         // quarter of the way the whole turn gives 135 degrees, where the shortest arc would give
         // 45.
         return Tween::RotateBy(g->transform(), {0, 0, 540}, 1.f);
       },
       [](GameObject* g, float f) {
         EXPECT_NEAR(math::Angle(g->transform().localRotation(), math::Euler(0, 0, 540 * f)), 0.f,
                     0.05f);
       }},
      {"scale",
       [](GameObject* g) {
         // The scale starts at 1, so a quarter of the way to 3 is 1 + 2 * 0.25 = 1.5.
         return Tween::ScaleTo(g->transform(), {3, 3, 3}, 1.f);
       },
       [](GameObject* g, float f) { ExpectNear(g->transform().localScale(), Vector3{1 + 2 * f}); }},
      {"image colour",
       [](GameObject* g) {
         auto* image = g->AddComponent<Image>();
         image->color = Color::Black();
         // Alpha is animated with the other channels: black starts opaque and the target has alpha
         // 0, so alpha falls while red and green rise.
         return Tween::ColorTo(*image, {1, 0.5f, 0, 0}, 1.f);
       },
       [](GameObject* g, float f) {
         Color c = g->GetComponent<Image>()->color;
         EXPECT_NEAR(c.r, f, 1e-4f);
         EXPECT_NEAR(c.g, 0.5f * f, 1e-4f);
         EXPECT_NEAR(c.a, 1 - f, 1e-4f);
       }},
      {"image fade",
       [](GameObject* g) {
         auto* image = g->AddComponent<Image>();
         image->color = {0.2f, 0.3f, 0.4f, 0.f};
         return Tween::FadeTo(*image, 1.f, 1.f);
       },
       [](GameObject* g, float f) {
         Color c = g->GetComponent<Image>()->color;
         EXPECT_NEAR(c.a, f, 1e-4f);
         EXPECT_FLOAT_EQ(c.g, 0.3f);  // the colour itself stays
       }},
      {"text colour",
       [](GameObject* g) {
         // No colour is set here: the expected values rely on a new text having red at 1, and the
         // fade below on its alpha being 1.
         auto* text = g->AddComponent<Text>();
         return Tween::ColorTo(*text, {0, 0, 1, 1}, 1.f);
       },
       [](GameObject* g, float f) { EXPECT_NEAR(g->GetComponent<Text>()->color.r, 1 - f, 1e-4f); }},
      {"text fade",
       [](GameObject* g) {
         auto* text = g->AddComponent<Text>();
         return Tween::FadeTo(*text, 0.f, 1.f);
       },
       [](GameObject* g, float f) { EXPECT_NEAR(g->GetComponent<Text>()->color.a, 1 - f, 1e-4f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* go = Crate();
    Tween t = c.make(go);
    // Checked before any frame runs: making the tween must leave the object as it was.
    c.expect(go, 0.f);
    w.Seconds(0.25);
    c.expect(go, 0.25f);
    w.Seconds(0.75);
    c.expect(go, 1.f);
    EXPECT_TRUE(t.IsComplete());
  }
}

// The start value is taken when the delay ends, not when the tween is made. At 1 s the tween is
// half done, from 6 towards 10, which gives 8; starting from the original 0 would give 5.
TEST_F(TweenTest, StartsAfterItsDelayFromWhereItsTargetIsThen) {
  auto* go = Crate();
  bool started = false;
  Tween::MoveTo(go->transform(), {10, 0, 0}, 1.f).SetDelay(0.5f).OnStart([&] { started = true; });
  w.Seconds(0.25);
  go->transform().SetPosition({6, 0, 0});  // moved by something else during the delay
  w.Seconds(0.2);
  EXPECT_FALSE(started);
  EXPECT_EQ(go->transform().position().x, 6.f);  // untouched until it starts
  w.Seconds(0.55);                               // half of the tween
  EXPECT_TRUE(started);
  EXPECT_NEAR(go->transform().position().x, 8.f, 1e-3f);
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleAndUnscaledOnesRunThroughThePause) {
  auto* a = GameObject::Create("panel")->AddComponent<Image>();
  auto* b = GameObject::Create("overlay")->AddComponent<Image>();
  a->color = b->color = Color::Clear();
  Tween scaled = Tween::FadeTo(*a, 1.f, 1.f);
  Tween unscaled = Tween::FadeTo(*b, 1.f, 1.f).SetUpdate(TimeMode::Unscaled);
  Time::timeScale = 0.3f;
  w.Seconds(0.5);
  // Half a real second at scale 0.3 is 0.15 s of game time.
  EXPECT_NEAR(a->color.a, 0.15f, 1e-3f);
  EXPECT_NEAR(b->color.a, 0.5f, 1e-3f);
  Time::timeScale = 0.00001f;  // the pause dialog
  // The scaled tween gains only 0.5 * 0.00001 s here, far below the tolerance, yet it still counts
  // as playing.
  w.Seconds(0.5);
  EXPECT_NEAR(a->color.a, 0.15f, 1e-3f);
  EXPECT_FLOAT_EQ(b->color.a, 1.f);
  EXPECT_TRUE(unscaled.IsComplete());
  EXPECT_TRUE(scaled.IsPlaying());
  Time::timeScale = 1.f;
}

// A tween depends on its target and on its link, and the end of either one stops it for good. It
// then counts as inactive but not as complete, and no callback runs.
TEST_F(TweenTest, ATweenWhoseObjectIsDestroyedStopsWithoutTouchingIt) {
  struct Case {
    const char* name;
    std::function<Tween(GameObject*)> make;
    std::function<void(GameObject*)> destroy;
  };
  const Case cases[] = {
      {"object",
       [](GameObject* g) {
         return Tween::ScaleTo(g->transform(), {5, 5, 5}, 1.f);
       },
       [](GameObject* g) { Destroy(g); }},
      {"component",
       [](GameObject* g) { return Tween::FadeTo(*g->AddComponent<Image>(), 0.f, 1.f); },
       [](GameObject* g) { Destroy(g->GetComponent<Image>()); }},
      {"owner of a value",
       [](GameObject* g) {
         auto* image = g->AddComponent<Image>();
         // The setter writes through a plain pointer that the tween cannot check. Only the owner
         // passed as the first argument ties the tween's life to the image's object.
         return Tween::Value(*g, 0.f, 1.f, 1.f, [image](float v) { image->fillAmount = v; });
       },
       [](GameObject* g) { Destroy(g); }},
      {"target linked elsewhere",
       [](GameObject* g) {
         // The linked object stays alive, so this shows that a link adds to the check on the
         // target and does not replace it.
         return Tween::FadeTo(*g->AddComponent<Image>(), 0.f, 1.f)
             .SetLink(*GameObject::Create("director"));
       },
       [](GameObject* g) { Destroy(g); }},
      {"link",
       [](GameObject* g) {
         // The reverse of the case above: the image lives on, and the tween stops because its link
         // is destroyed.
         auto* image = GameObject::Create("bar")->AddComponent<Image>();
         return Tween::FadeTo(*image, 0.f, 1.f).SetLink(*g);
       },
       [](GameObject* g) { Destroy(g); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* go = Crate();
    int calls = 0;
    // Both callbacks share one counter, so a single late update or completion is enough to fail
    // the case.
    Tween t = c.make(go).OnComplete([&] { ++calls; }).OnUpdate([&] { ++calls; });
    w.Seconds(0.5);
    EXPECT_GT(calls, 0);
    c.destroy(go);
    w.Frame();
    // Counting starts again only after the frame in which the destruction takes effect; calls up
    // to then are allowed.
    calls = 0;
    w.Seconds(1.0);  // under the address sanitizer a write to the gone object would show
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());
    EXPECT_EQ(motion.tweenCount(), 0u);
  }
}

// Half a second brings the crate to 5. The 0.3 s spent inactive adds nothing if the tween pauses,
// and 3 more if it does not.
TEST_F(TweenTest, WaitsWhileItsObjectIsInactiveUnlessToldNotTo) {
  for (bool pause : {true, false}) {
    auto* go = Crate();
    Tween::MoveTo(go->transform(), {10, 0, 0}, 1.f).SetPauseWhileInactive(pause);
    w.Seconds(0.5);
    go->SetActive(false);
    w.Seconds(0.3);
    go->SetActive(true);
    EXPECT_NEAR(go->transform().position().x, pause ? 5.f : 8.f, 1e-3f) << pause;
  }
}

// At 1.25 s a restarting loop is a quarter of the way up again, at 2.5, and a yoyo loop a quarter
// of the way down, at 7.5.
TEST_F(TweenTest, LoopsRestartOrComeBack) {
  struct Case {
    TweenLoop type;
    float at1_25;  // the value 1.25 s in: a quarter into the second loop
  };
  const Case cases[] = {{TweenLoop::Restart, 2.5f}, {TweenLoop::Yoyo, 7.5f}};
  for (const auto& c : cases) {
    float value = -1.f;
    int steps = 0, completions = 0;
    auto* owner = Crate();
    Tween t = Tween::Value(*owner, 0.f, 10.f, 1.f, [&](float v) { value = v; })
                  .SetLoops(3, c.type)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completions; });
    w.Seconds(1.25);
    EXPECT_NEAR(value, c.at1_25, 1e-3f);
    EXPECT_EQ(steps, 1);
    w.Seconds(1.75);
    EXPECT_FLOAT_EQ(value, 10.f);  // the third loop goes forwards either way
    // The last loop reports its step as well as the completion of the whole tween.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completions, 1);
    // The duration covers all the loops, 3 * 1 s, and can still be asked for after the tween has
    // ended.
    EXPECT_FLOAT_EQ(t.Duration(), 3.f);
  }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
  auto* go = Crate();
  int steps = 0;
  Tween t = Tween::RotateBy(go->transform(), {0, 360, 0}, 0.5f).SetLoops(-1).OnStepComplete([&] {
    ++steps;
  });
  w.Seconds(10.0);
  // 10 s of half-second turns make 20 steps, with none lost or doubled at the loop boundaries.
  EXPECT_EQ(steps, 20);
  EXPECT_TRUE(t.IsPlaying());
  t.Kill(true);  // an endless tween has no end to jump to: it just stops
  w.Seconds(1.0);
  EXPECT_EQ(steps, 20);
  EXPECT_FALSE(t.IsActive());
}

// Kill(false) leaves the object half way and does not report completion. Kill(true) moves it to
// the end value and calls OnComplete.
TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEnd) {
  for (bool complete : {false, true}) {
    auto* go = Crate();
    bool done = false;
    Tween t = Tween::MoveTo(go->transform(), {10, 0, 0}, 1.f).OnComplete([&] { done = true; });
    w.Seconds(0.5);
    t.Kill(complete);
    w.Seconds(1.0);
    EXPECT_EQ(done, complete);
    EXPECT_NEAR(go->transform().position().x, complete ? 10.f : 5.f, 1e-3f);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, PausedHandlesHoldTheirPlace) {
  auto* go = Crate();
  Tween t = Tween::MoveTo(go->transform(), {10, 0, 0}, 1.f);
  w.Seconds(0.5);
  t.Pause();
  // Paused time does not count: 0.5 s before and 0.5 s after make up the full second. A paused
  // tween is still active, just not playing.
  w.Seconds(1.0);
  EXPECT_NEAR(go->transform().position().x, 5.f, 1e-3f);
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  t.Play();
  w.Seconds(0.5);
  EXPECT_FLOAT_EQ(go->transform().position().x, 10.f);

  Tween empty;  // an empty handle does nothing
  empty.SetEase(Ease::OutBack).Kill();
  EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, OvershootingCurvesGoPastTheTargetAndSettleOnIt) {
  auto* go = Crate();
  auto* image = go->AddComponent<Image>();
  image->color = Color::Clear();
  Tween::MoveTo(go->transform(), {10, 0, 0}, 1.f).SetEase(Ease::OutBack);
  Tween::FadeTo(*image, 1.f, 1.f).SetEase(Ease::OutBack);
  float furthest = 0.f;
  // Goes frame by frame because the overshoot lies between start and end: the final position is
  // exactly the target and would not show it. The fade uses the same curve, so its alpha would
  // pass 1 on the way if it were not limited.
  for (int i = 0; i < 60; ++i) {
    w.Frame();
    furthest = std::max(furthest, go->transform().position().x);
    EXPECT_LE(image->color.a, 1.f);  // colours stay within 0..1
  }
  EXPECT_GT(furthest, 10.5f);
  EXPECT_FLOAT_EQ(go->transform().position().x, 10.f);
}

// A plain world without the motion fixture. The tween is given ten times its length and still
// leaves the object in place, so the log message is the only sign of why nothing moved.
TEST(TweenWithoutSystem, SaysWhyItDoesNotRun) {
  test::TestWorld w;
  auto* go = GameObject::Create("crate");
  Tween t = Tween::MoveTo(go->transform(), {1, 0, 0}, 0.1f);
  w.Seconds(1.0);
  EXPECT_EQ(go->transform().position().x, 0.f);
  EXPECT_TRUE(Log::Contains("no MotionSystem"));
}
