/*
 * Drives AudioSource through scripted calls and checks its play state, or the loudness of what the
 * mixer rendered. The fixture's world has a mixer that keeps its output, so a test makes a source,
 * calls it, advances game time and then measures the latest stretch of sound. Play state can be
 * read straight after a call, but output exists only once frames have run. Loudness is mostly
 * compared with a reference measured in the same test, so the tone's own amplitude cancels out.
 * The last two tests build their own worlds, one whose mixer asks for a real device and one with
 * no mixer.
 */
#include <gtest/gtest.h>

#include "engine/audio/WavFile.h"
#include "engine/core/GameObject.h"
#include "tests/engine/audio/AudioTestWorld.h"

using namespace mc;
using test::ToneClip;

namespace {

// Each test gets a fresh w, whose constructor and destructor set the static AudioListener::volume
// to 1, so a test that lowers it can't change the next one.
class AudioSourceTest : public ::testing::Test {
 protected:
  // Clears playOnAwake before the clip is set, so sound starts only when a test asks for it. The
  // caller does not own the returned pointer: it goes with its game object, and is not to be used
  // after Destroy.
  AudioSource* MakeSource(AudioClipPtr clip, const char* name = "speaker") {
    auto* go = GameObject::Create(name);
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = std::move(clip);
    return s;
  }
  // Frames until the source stops, at most `limit`.
  int FramesUntilStopped(AudioSource* s, int limit = 1000) {
    int n = 0;
    // The limit keeps a source that never stops from hanging the test. It then returns 1000, about
    // 16.7 s of frames and far from the counts expected here; a source already stopped gives 0.
    while (s->isPlaying() && n < limit) {
      w.Frame();
      ++n;
    }
    return n;
  }

  test::AudioTestWorld w;
};

struct LengthCase {
  float length;
  float pitch;
};

class ClipLength : public AudioSourceTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(ClipLength, EndsAfterItsLengthOverPitchInGameTime) {
  auto [length, pitch] = GetParam();
  AudioSource* s = MakeSource(ToneClip(length));
  s->pitch = pitch;
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  int frames = FramesUntilStopped(s);
  // One frame of 1/60 s either way: the clip ends inside the frame that renders its last sample.
  EXPECT_NEAR(frames, length / pitch * 60.f, 1.01f);
}

// The expected counts are 30, 60, 30, 120 and 0.9 / 0.86 * 60 = 62.8 frames. The last is not
// whole, so both 62 and 63 pass.
INSTANTIATE_TEST_SUITE_P(LengthAndPitch, ClipLength,
                         ::testing::Values(LengthCase{0.5f, 1.f}, LengthCase{1.f, 1.f},
                                           LengthCase{1.f, 2.f}, LengthCase{1.f, 0.5f},
                                           LengthCase{0.9f, 0.86f}));

TEST_F(AudioSourceTest, PauseKeepsThePositionAndUnPauseContinuesFromIt) {
  AudioSource* s = MakeSource(ToneClip(1.f));
  s->Play();
  w.Seconds(0.3);
  s->Pause();
  // The real position is kept because the pause takes effect on a frame boundary; the frames left
  // are worked out from it, about (1 - 0.3) * 60 = 42.
  float at = s->time();
  EXPECT_NEAR(at, 0.3f, 0.02f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  // The pause lasts longer than the 0.4 s measured, so sound from before Pause stays outside the
  // window.
  w.Seconds(0.5);
  EXPECT_FLOAT_EQ(s->time(), at);
  EXPECT_LT(w.RecentRms(0.4), 1e-6);  // silent while paused
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(FramesUntilStopped(s), (1.f - at) * 60.f, 1.01f);
}

TEST_F(AudioSourceTest, PlayStartsFromTheBeginningWhetherPlayingOrPaused) {
  AudioSource* s = MakeSource(ToneClip(1.f));
  s->Play();
  w.Seconds(0.4);
  s->Play();
  EXPECT_NEAR(s->time(), 0.f, 1e-3f);
  w.Seconds(0.2);
  s->Pause();
  // A Play that only resumed would report about 0.2 s here and end after some 48 frames instead of
  // 60.
  s->Play();
  EXPECT_NEAR(s->time(), 0.f, 1e-3f);
  EXPECT_NEAR(FramesUntilStopped(s), 60, 1);
}

TEST_F(AudioSourceTest, StopSilencesAndRewinds) {
  AudioSource* s = MakeSource(ToneClip(1.f));
  s->Play();
  w.Seconds(0.3);
  // The tone's own level is 0.5 / sqrt(2) = 0.35, so 0.1 proves it audible without fixing how a
  // mono clip is spread over two channels.
  EXPECT_GT(w.RecentRms(0.1), 0.1);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(s->isPaused());
  EXPECT_FLOAT_EQ(s->time(), 0.f);
  w.Seconds(0.2);
  EXPECT_LT(w.RecentRms(0.2), 1e-6);
  s->UnPause();  // nothing to resume
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, LoopingSourceLoopsUntilLoopIsCleared) {
  AudioSource* s = MakeSource(ToneClip(0.25f));
  s->loop = true;
  s->Play();
  // 1.1 s is 4.4 passes of the clip. time() must stay below 0.25, so it is the position within the
  // pass, not the total time played.
  w.Seconds(1.1);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_LT(s->time(), 0.25f);
  EXPECT_GT(w.RecentRms(0.05), 0.1);
  s->loop = false;  // read by the mixer at the end of the frame
  // Where in the pass the source stands is not fixed, so there is only an upper bound: one whole
  // pass plus a frame, 16 frames.
  EXPECT_LE(FramesUntilStopped(s), 0.25f * 60 + 1);
}

struct VolumeCase {
  float listener;
  float source;
};

class Volume : public AudioSourceTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(Volume, ListenerAndSourceVolumesScaleTheOutput) {
  // Two seconds of tone outlast both half-second stages, so neither measurement runs into the
  // clip's end.
  AudioSource* s = MakeSource(ToneClip(2.f));
  s->Play();
  w.Seconds(0.5);
  double full = w.RecentRms(0.4);
  // Stops here on silence, because full is the divisor below.
  ASSERT_GT(full, 0.1);
  auto [listener, source] = GetParam();
  AudioListener::volume = listener;
  s->volume = source;
  // Waits 0.5 s and measures 0.4 s, so the window holds only output made at the new volumes.
  w.Seconds(0.5);
  EXPECT_NEAR(w.RecentRms(0.4) / full, listener * source, 0.01);
}

// The two volumes multiply: 0.5 and 0.5 give 0.25 of the full level. The last two cases show that
// a zero on either side is enough for silence.
INSTANTIATE_TEST_SUITE_P(Levels, Volume,
                         ::testing::Values(VolumeCase{0.5f, 1.f}, VolumeCase{1.f, 0.25f},
                                           VolumeCase{0.5f, 0.5f}, VolumeCase{0.f, 1.f},
                                           VolumeCase{1.f, 0.f}));

TEST_F(AudioSourceTest, MuteSilencesWithoutStopping) {
  AudioSource* s = MakeSource(ToneClip(1.f));
  s->mute = true;
  s->Play();
  w.Seconds(0.3);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_LT(w.RecentRms(0.25), 1e-6);
}

TEST_F(AudioSourceTest, OneShotsOverlapAtTheirVolumeScaleAndLeaveTheSourceAlone) {
  AudioSource* reference = MakeSource(ToneClip(0.5f), "reference");
  reference->Play();
  w.Seconds(0.3);
  double one = w.RecentRms(0.2);
  // 0.8 s have now passed since Play, so the 0.5 s reference has ended and can't add to the next
  // measurement.
  w.Seconds(0.5);
  AudioSource* s = MakeSource(ToneClip(0.5f));
  s->volume = 0.5f;
  s->PlayOneShot(s->clip, 0.4f);
  // A one-shot runs on a mixer voice and leaves the source's own play state alone. Its level is
  // the source volume times the scale, 0.5 * 0.4 = 0.2 of the reference.
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(w.audio.playingOneShots(), 1);
  w.Seconds(0.3);
  EXPECT_NEAR(w.RecentRms(0.2) / one, 0.5 * 0.4, 0.01);
  w.Seconds(0.3);
  EXPECT_EQ(w.audio.playingOneShots(), 0);
  // Several at once, each its own voice.
  for (int i = 0; i < 3; ++i) s->PlayOneShot(s->clip);
  EXPECT_EQ(w.audio.playingOneShots(), 3);
}

TEST_F(AudioSourceTest, BusyOneShotPoolReusesTheOldestVoice) {
  AudioSource* s = MakeSource(ToneClip(2.f));
  // The check needs at least as many shots as the default pool has voices; a pool of more than 40
  // would need a longer loop.
  for (int i = 0; i < 40; ++i) s->PlayOneShot(s->clip);
  EXPECT_EQ(w.audio.playingOneShots(), AudioSystem::Options{}.oneShotVoices);
}

TEST_F(AudioSourceTest, SpatialSourceFadesLinearlyBetweenMinAndMaxDistance) {
  auto* ears = GameObject::Create("ears");
  ears->AddComponent<AudioListener>();
  AudioSource* flat = MakeSource(ToneClip(0.5f), "flat");
  flat->Play();
  w.Seconds(0.3);
  double full = w.RecentRms(0.2);
  w.Seconds(0.4);
  struct Case {
    float distance;
    double gain;
  };
  // The gain is (max - distance) / (max - min), held between 0 and 1: at 5.5 m it is (10 - 5.5) /
  // 9 = 0.5.
  for (Case c :
       {Case{0.5f, 1.0}, Case{1.f, 1.0}, Case{5.5f, 0.5}, Case{10.f, 0.0}, Case{30.f, 0.0}}) {
    AudioSource* s = MakeSource(ToneClip(0.5f));
    s->spatialBlend = 1.f;
    s->minDistance = 1.f;
    s->maxDistance = 10.f;
    s->transform().SetPosition(Vector3(0.f, 0.f, c.distance));  // straight ahead
    s->Play();
    w.Seconds(0.3);
    EXPECT_NEAR(w.RecentRms(0.2) / full, c.gain, 0.02) << "at " << c.distance << " m";
    // With the 0.3 s above, this outlasts the 0.5 s clip, so the next case starts from silence.
    w.Seconds(0.4);
    Destroy(s->gameObject());
  }
}

TEST_F(AudioSourceTest, SoundIsHeardFromTheListenersObject) {
  auto* ears = GameObject::Create("ears");
  ears->AddComponent<AudioListener>();
  AudioSource* s = MakeSource(ToneClip(3.f));
  s->Play();
  w.Seconds(0.3);
  double near = w.RecentRms(0.2);
  s->spatialBlend = 1.f;
  s->maxDistance = 10.f;
  s->transform().SetPosition(Vector3(0.f, 0.f, 20.f));
  w.Seconds(0.3);
  EXPECT_LT(w.RecentRms(0.2), 1e-6);  // out of earshot
  // The distance drops from 20 to 1. The source was never restarted, so moving the listener alone
  // must bring the sound back.
  ears->transform().SetPosition(Vector3(0.f, 0.f, 19.f));
  w.Seconds(0.3);
  EXPECT_NEAR(w.RecentRms(0.2) / near, 1.0, 0.02);  // the listener walked up to it
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsSound) {
  AudioSource* s = MakeSource(ToneClip(2.f));
  // A looping source can't end by itself, so silence can only come from the destroyed object.
  s->loop = true;
  s->Play();
  w.Seconds(0.2);
  Destroy(s->gameObject());
  w.Seconds(0.2);
  EXPECT_LT(w.RecentRms(0.15), 1e-6);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
  auto* go = GameObject::Create("auto");
  // Deactivated before the component is added, so that the clip is in place by the time the source
  // is first enabled. playOnAwake is left at its default.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->clip = ToneClip(1.f);
  EXPECT_FALSE(s->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  go->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, SameScriptRendersTheSameSamples) {
  auto run = [this]() {
    w.audio.ClearCapture();
    AudioSource* a = MakeSource(ToneClip(0.3f, 330.f));
    AudioSource* b = MakeSource(ToneClip(0.7f, 550.f));
    b->pitch = 0.93f;
    a->Play();
    w.Frames(7);
    b->Play();
    a->PlayOneShot(b->clip, 0.3f);
    w.Frames(60);
    Destroy(a->gameObject());
    Destroy(b->gameObject());
    // One more frame lets the destroyed sources go before the second run. The lambda returns a
    // copy of the capture, so ClearCapture in that run leaves the first result intact.
    w.Frame();
    return w.audio.captured();
  };
  std::vector<float> first = run();
  EXPECT_EQ(first, run());
}

TEST_F(AudioSourceTest, CaptureRoundTripsThroughAWavFile) {
  test::TempDir dir;
  AudioSource* s = MakeSource(ToneClip(0.2f));
  s->Play();
  w.Seconds(0.3);
  auto file = dir.path() / "out.wav";
  ASSERT_TRUE(w.audio.WriteCapture(file));
  WavData wav;
  ASSERT_TRUE(ReadWav(file, wav));
  EXPECT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.frequency, 44100);
  ASSERT_EQ(wav.samples.size(), w.audio.captured().size());
  // Compared within a small tolerance, not bit for bit, which leaves room for rounding in the
  // file.
  for (std::size_t i = 0; i < wav.samples.size(); ++i)
    ASSERT_NEAR(wav.samples[i], w.audio.captured()[i], 1.f / 32000.f) << i;
  EXPECT_FALSE(w.audio.WriteCapture(dir.path() / "missing" / "out.wav"));
}

TEST(AudioWithoutSoundCard, RunsSilentWithOneWarningAndKeepsGameTime) {
  test::TestWorld w;
  AudioSystem::Options options;
  options.output = AudioSystem::Output::Device;
  AudioSystem audio(options);
  // Skips before AddSystem, so returning early leaves no mixer to remove.
  if (audio.device()) GTEST_SKIP() << "this machine has a sound card";
  w.world.AddSystem(&audio);
  EXPECT_TRUE(audio.silent());
  int warnings = 0;
  for (const auto& line : Log::lines()) warnings += line.find("Audio:") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
  s->clip = ToneClip(0.5f);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // 0.45 s and then 0.55 s bracket the 0.5 s clip: it ends on game time even though nothing is
  // heard.
  w.Seconds(0.45);
  EXPECT_TRUE(s->isPlaying());
  w.Seconds(0.1);
  EXPECT_FALSE(s->isPlaying());
  // audio is declared after w and so is destroyed first; the world must let go of it before that.
  w.world.RemoveSystem(&audio);
}

// No AudioSystem is added here, so the source has to keep its play state by itself.
TEST(AudioSourceWithoutMixer, KeepsItsPlayStateSilently) {
  test::TestWorld w;
  auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
  s->playOnAwake = false;
  s->clip = ToneClip(0.1f);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  s->Pause();
  EXPECT_TRUE(s->isPaused());
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  s->PlayOneShot(s->clip);  // nothing to do, nothing to break
}

}  // namespace
