#include <gtest/gtest.h>

#include "engine/audio/WavFile.h"
#include "engine/core/GameObject.h"
#include "game/services/SoundManager.h"
#include "game/services/SoundManagerBuilder.h"
#include "tests/engine/audio/AudioTestWorld.h"

using namespace mc;

namespace {

class SoundManagerBuilderTest : public ::testing::Test {
 protected:
  test::AudioTestWorld w;
};

TEST_F(SoundManagerBuilderTest, FillsEverySourceWithASilentSynthesisedClip) {
  SoundManager* m = BuildSoundManager();
  EXPECT_EQ(SoundManager::instance, m);
  auto sources = m->gameObject()->GetComponentsInChildren<AudioSource>();
  EXPECT_EQ(sources.size(), 35u);
  for (AudioSource* s : sources) {
    const std::string& name = s->gameObject()->name;
    ASSERT_TRUE(s->clip) << name;
    EXPECT_FALSE(s->isPlaying()) << name;  // nothing plays until an operation asks
    EXPECT_FLOAT_EQ(s->spatialBlend, 0.f) << name;
  }
  for (AudioSource* looped : {m->mm.get(), m->ss.get(), m->gp.get(), m->miniGunFireSound.get(),
                              m->warningBeep.get(), m->carEngine.get(), m->cutScene6.get()})
    EXPECT_TRUE(looped->loop) << looped->gameObject()->name;
  for (AudioSource* single : {m->buttonClickSound.get(), m->blastSound.get(), m->metalSound.get(),
                              m->enemyFireSound.get(), m->levelComplete.get()})
    EXPECT_FALSE(single->loop) << single->gameObject()->name;
  // A second scene load shares the clips made by the first.
  SoundManager* again = BuildSoundManager();
  EXPECT_EQ(again->gp->clip, m->gp->clip);
}

// Crossings of zero per second: a rough pitch, enough to tell a chime from a rumble.
double CrossingRate(const std::vector<float>& stereo, double from, double to, int rate) {
  int crossings = 0;
  int first = static_cast<int>(from * rate), last = static_cast<int>(to * rate);
  for (int i = first + 1; i < last; ++i)
    crossings += (stereo[2 * i] >= 0.f) != (stereo[2 * (i - 1)] >= 0.f);
  return crossings / (to - from);
}

TEST_F(SoundManagerBuilderTest, CapturedScenarioHoldsTheSoundsInOrder) {
  SoundManager* m = BuildSoundManager();
  // Click at 0 s, coin at 0.5 s, blast at 1 s, then silence.
  m->PlayButtonClickSound();
  w.Seconds(0.5);
  m->PlaycoinSound();
  w.Seconds(0.5);
  m->PlayBlastSound();
  w.Seconds(2.5);

  test::TempDir dir;
  ASSERT_TRUE(w.audio.WriteCapture(dir.path() / "scenario.wav"));
  WavData wav;
  ASSERT_TRUE(ReadWav(dir.path() / "scenario.wav", wav));
  ASSERT_EQ(wav.channels, 2);
  const int rate = wav.frequency;
  auto rms = [&](double from, double to) {
    double sum = 0.0;
    int a = static_cast<int>(from * rate), b = static_cast<int>(to * rate);
    for (int i = 2 * a; i < 2 * b; ++i) sum += wav.samples[i] * wav.samples[i];
    return std::sqrt(sum / (2.0 * (b - a)));
  };
  // Onsets: a 10 ms window that sounds after at least 50 ms of near silence.
  std::vector<double> onsets;
  int quiet = 5;
  for (double t = 0.0; t + 0.01 <= 3.5; t += 0.01) {
    double level = rms(t, t + 0.01);
    if (level > 0.01 && quiet >= 5) onsets.push_back(t);
    quiet = level < 0.001 ? quiet + 1 : 0;
  }
  ASSERT_EQ(onsets.size(), 3u) << ::testing::PrintToString(onsets);
  EXPECT_NEAR(onsets[0], 0.0, 0.02);
  EXPECT_NEAR(onsets[1], 0.5, 0.02);
  EXPECT_NEAR(onsets[2], 1.0, 0.02);
  EXPECT_LT(rms(0.15, 0.45), 1e-4);  // the click is short
  EXPECT_LT(rms(3.1, 3.5), 1e-4);    // and the blast is over
  // The coin chimes high; the blast rumbles low.
  EXPECT_GT(CrossingRate(wav.samples, 0.6, 0.8, rate), 1500.0);
  EXPECT_LT(CrossingRate(wav.samples, 1.2, 2.0, rate), 800.0);
}

}  // namespace
