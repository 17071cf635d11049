/*
 * Exercises the clip player that works by clip name instead of by state graph: play, cross-fade,
 * stop, wrap modes, layers and events. The fixture loads one clip set, makes looping the default
 * and puts the movement clips on a lower layer, and the tests then step the world in 0.02 s frames
 * and read each clip's time and weight. A Counter on the same object tallies the clip events that
 * arrive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace mc;

namespace {

// The event times are fractions of the clip, so Step comes at 0.5 s of the 1 s walk and Fired
// exactly at the end of shoot, at 0.4 s.
constexpr const char* kClips = R"({
  "name": "enemy",
  "clips": [
    {"name": "idle", "length": 2},
    {"name": "walk", "length": 1, "events": [{"time": 0.5, "function": "Step"}]},
    {"name": "run", "length": 0.5, "wrapMode": "Loop"},
    {"name": "shoot", "length": 0.4, "wrapMode": "Once", "events": [{"time": 1, "function": "Fired"}]},
    {"name": "fall", "length": 0.5, "wrapMode": "ClampForever"},
    {"name": "bob", "length": 1, "wrapMode": "PingPong"}
  ]})";

class Counter : public Behaviour, public AnimationEventReceiver {
 public:
  int steps = 0, fired = 0;
  Counter() {
    AddAnimationEvent("Step", [this] { ++steps; });
    AddAnimationEvent("Fired", [this] { ++fired; });
  }
};

class LegacyPlayer : public test::AnimWorld {
 protected:
  void SetUp() override {
    go = GameObject::Create("enemy");
    counter = go->AddComponent<Counter>();
    anim = go->AddComponent<Animation>();
    anim->AddClips(*AnimationClipSet::Parse(kClips, "enemy.json"));
    // As the enemy sets its player up: looping by default, shooting once, moves underneath.
    anim->SetWrapMode(WrapMode::Loop);
    (*anim)["shoot"]->wrapMode = WrapMode::Once;
    // Layer -1 lies beneath the clips that keep their layer, such as shoot. Play stops the others
    // of its own layer, so these three replace one another while a shot leaves them running.
    for (const char* c : {"idle", "walk", "run"}) (*anim)[c]->layer = -1;
    (*anim)["walk"]->speed = 1.f;
    // Every test starts from nothing playing and all clips rewound.
    anim->Stop();
  }
  GameObject* go = nullptr;
  Counter* counter = nullptr;
  Animation* anim = nullptr;
};

TEST_F(LegacyPlayer, PlayStopsTheOthersOfItsLayer) {
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(anim->GetClipCount(), 6);
  EXPECT_FLOAT_EQ((*anim)["shoot"]->length(), 0.4f);
  ASSERT_TRUE(anim->Play("walk"));
  w.Frames(10);
  ASSERT_TRUE(anim->Play("run"));
  EXPECT_TRUE(anim->IsPlaying("run"));
  EXPECT_FALSE(anim->IsPlaying("walk"));
  EXPECT_FLOAT_EQ((*anim)["walk"]->time, 0.f);  // stopped clips rewind
  anim->Play("shoot");                          // another layer: the run goes on beneath
  EXPECT_TRUE(anim->IsPlaying("run"));
  w.Frame();
  EXPECT_FLOAT_EQ(anim->EffectiveWeight("shoot"), 1.f);  // the higher layer takes the weight
  EXPECT_FLOAT_EQ(anim->EffectiveWeight("run"), 0.f);
  // StopAll reaches across layers, where the plain Play above left the other layer alone.
  anim->Play("run", PlayMode::StopAll);
  EXPECT_FALSE(anim->IsPlaying("shoot"));
  EXPECT_FALSE(anim->Play("dance"));
  EXPECT_TRUE(Log::Contains("no clip 'dance'"));
}

TEST_F(LegacyPlayer, PlayingAClipAgainDoesNotRewindIt) {
  anim->Play("run");
  w.Frames(10);
  // The clip is already playing, so its time carries on: 10 frames of 0.02 s give 0.2 s, not 0.
  anim->Play("run");
  EXPECT_NEAR((*anim)["run"]->time, 0.2f, 1e-5f);
}

TEST_F(LegacyPlayer, WrapModes) {
  (*anim)["fall"]->wrapMode = WrapMode::ClampForever;  // SetWrapMode set every clip to loop
  (*anim)["fall"]->layer = 1;
  anim->Play("shoot");  // once: stops and rewinds at its end, event at the end fires
  anim->Play("fall");
  // 0.38 s, just short of the 0.4 s clip. The two frames after the check bring it to 0.42 s and so
  // past its end.
  w.Frames(19);
  EXPECT_TRUE(anim->IsPlaying("shoot"));
  w.Frames(2);
  EXPECT_FALSE(anim->IsPlaying("shoot"));
  EXPECT_FLOAT_EQ((*anim)["shoot"]->time, 0.f);
  EXPECT_EQ(counter->fired, 1);
  w.Frames(20);
  EXPECT_TRUE(anim->IsPlaying("fall"));  // clamp forever: holds the last pose
  EXPECT_FLOAT_EQ((*anim)["fall"]->time, 0.5f);
  anim->Play("run");  // loop: time keeps counting loops
  // One second of a 0.5 s clip is two loops. normalizedTime keeps the whole loops and doesn't wrap
  // back to 0.
  w.Frames(50);
  EXPECT_NEAR((*anim)["run"]->normalizedTime(), 2.f, 1e-3f);
  EXPECT_TRUE(anim->IsPlaying("run"));
}

TEST_F(LegacyPlayer, CrossFadeMovesTheWeightAndStopsTheOldClip) {
  anim->Play("walk");
  w.Frame();
  anim->CrossFade("run", 0.3f);
  w.Frames(5);  // 0.1 s of 0.3
  // The fade is linear: 0.1 of 0.3 s gives run one third, and walk keeps the other two thirds.
  EXPECT_NEAR((*anim)["run"]->weight, 1.f / 3.f, 1e-4f);
  EXPECT_NEAR((*anim)["walk"]->weight, 2.f / 3.f, 1e-4f);
  EXPECT_TRUE(anim->IsPlaying("walk"));
  // 16 frames since the fade began make 0.32 s, just over its 0.3 s, so walk has been stopped and
  // run holds the full weight.
  w.Frames(11);
  EXPECT_FALSE(anim->IsPlaying("walk"));
  EXPECT_TRUE(anim->IsPlaying("run"));
  EXPECT_FLOAT_EQ((*anim)["run"]->weight, 1.f);
  EXPECT_NEAR((*anim)["run"]->time, 0.32f, 1e-4f);  // started from its beginning
}

TEST_F(LegacyPlayer, StopRewindsEverything) {
  anim->Play("run");
  anim->Play("shoot");
  w.Frames(5);
  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FLOAT_EQ((*anim)["run"]->time, 0.f);
  anim->Play("run");
  w.Frames(5);
  anim->Stop("run");
  EXPECT_FALSE(anim->IsPlaying("run"));
}

TEST_F(LegacyPlayer, SpeedAndEventsPerLoop) {
  (*anim)["walk"]->speed = 2.f;
  anim->Play("walk");
  // 1 s at speed 2 is 2 s of clip time. Step is crossed at 0.5 and at 1.5 s, and `time` reads 2
  // because it isn't wrapped to the clip's length.
  w.Frames(50);  // two loops of the 1 s clip
  EXPECT_NEAR((*anim)["walk"]->time, 2.f, 1e-3f);
  EXPECT_EQ(counter->steps, 2);
}

TEST_F(LegacyPlayer, PlaysItsDefaultClipWhenEnabled) {
  auto* other = GameObject::Create("wheel");
  // The object is inactive while the component is set up, because the default clip starts on
  // enabling. Had it been active, the component would have been enabled before `clip` was set.
  other->SetActive(false);
  auto* spin = other->AddComponent<Animation>();
  spin->AddClips(*AnimationClipSet::Parse(kClips, "wheel.json"));
  spin->clip = "run";
  other->SetActive(true);
  EXPECT_TRUE(spin->IsPlaying("run"));
  spin->Stop();
  // Without a name, Play takes the clip named in `clip`.
  spin->Play();
  EXPECT_TRUE(spin->IsPlaying("run"));
}

}  // namespace
