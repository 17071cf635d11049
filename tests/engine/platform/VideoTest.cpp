// Video files made by the game's encoder, read back by its decoder and played by the player:
// the picture due at each time, the sound track, and what happens to files that are not videos.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/VideoDecoder.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/ui/RawImage.h"
#include "tests/support/ColourClip.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

namespace fs = std::filesystem;

// Each colour has one channel far above the other two, at least 0.78 against at most 0.24, so a
// single centre pixel tells which second of the clip is on show.
const Color kRed{0.86f, 0.16f, 0.16f, 1.f};
const Color kGreen{0.16f, 0.78f, 0.24f, 1.f};
const Color kBlue{0.16f, 0.24f, 0.86f, 1.f};

// Three seconds: red, green, blue, ten pictures a second, a tone under the red.
class VideoFiles : public ::testing::Test {
 protected:
  // Writes the clip anew for each test. A failed ASSERT here also keeps the test body from
  // running, so no test reads a half-written file.
  void SetUp() override {
    clip.colours = {kRed, kGreen, kBlue};
    std::string error;
    ASSERT_TRUE(clip.Write(file, error)) << error;
  }
  // The first `fraction` of the good file, as a download that broke off would leave it.
  fs::path Truncated(double fraction) const {
    fs::path out = dir.path() / "truncated.mp4";
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the path is handed back. The byte count is rounded down.
    std::ofstream(out, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size() * fraction));
    return out;
  }
  fs::path Garbage() const {
    fs::path out = dir.path() / "garbage.mp4";
    std::ofstream o(out, std::ios::binary);
    // The same noise on every run: values from 0 to 250 (0, 138, 25, ...) in a pattern that
    // repeats after 251 bytes. The largest product, 19999 * 7919, still fits an int.
    for (int i = 0; i < 20000; ++i) o.put(static_cast<char>((i * 7919) % 251));
    return out;
  }

  TempDir dir;
  // Built from `dir`, so it has to be declared after it.
  fs::path file = dir.path() / "colours.mp4";
  ColourClip clip;
};

// Expects tightly packed rows of four bytes a pixel. For 64 by 36 the centre is pixel 18 * 64 + 32
// = 1184, at byte 4736. The stored alpha is ignored.
Color Centre(const std::vector<std::uint8_t>& rgba, int w, int h) {
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(h / 2) * w + w / 2) * 4];
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1.f};
}

TEST_F(VideoFiles, EachPictureComesOutAtItsTime) {
  std::string error;
  auto video = VideoDecoder::Open(file, error);
  ASSERT_TRUE(video) << error;
  EXPECT_EQ(video->width(), 64);
  EXPECT_EQ(video->height(), 36);
  EXPECT_NEAR(video->duration(), 3.0, 0.05);
  EXPECT_EQ(video->pictureIndex(), 0);

  // The times only go up, and they sit on both sides of a change: at 0.099 picture 0 is still due,
  // at 0.1 picture 1 takes over.
  struct Due {
    double t;
    int index;
  } table[] = {{0.0, 0},  {0.099, 0}, {0.1, 1},  {0.95, 9},
               {1.0, 10}, {1.05, 10}, {2.5, 25}, {2.999, 29}};
  for (const Due& d : table) {
    SCOPED_TRACE(d.t);
    video->AdvanceTo(d.t);
    EXPECT_EQ(video->pictureIndex(), d.index);
    // The time reported is the picture's own start and not the time asked for: 0.95 gives picture
    // 9, which starts at 0.9.
    EXPECT_NEAR(video->pictureTime(), d.index / 10.0, 1e-6);
    EXPECT_TRUE(LooksLike(Centre(video->picture(), 64, 36), clip.At(d.t)));
  }
  // The same time again changes nothing; the end comes after the last picture's tenth.
  EXPECT_FALSE(video->AdvanceTo(2.999));
  EXPECT_FALSE(video->EndedAt(2.99));
  EXPECT_TRUE(video->EndedAt(3.0));
  EXPECT_TRUE(video->error().empty());

  // After a rewind the first picture is there at once, without a call to AdvanceTo.
  ASSERT_TRUE(video->Rewind());
  EXPECT_EQ(video->pictureIndex(), 0);
  EXPECT_TRUE(LooksLike(Centre(video->picture(), 64, 36), kRed));
}

TEST_F(VideoFiles, SoundTrackKeepsItsToneAndItsSilence) {
  DecodedSound sound;
  std::string error;
  ASSERT_TRUE(VideoDecoder::DecodeSound(file, 44100, sound, error)) << error;
  EXPECT_EQ(sound.channels, 1);
  EXPECT_EQ(sound.frequency, 44100);
  // Samples divided by rate gives seconds only because there is one channel; two would double the
  // count.
  double seconds = static_cast<double>(sound.samples.size()) / 44100.0;
  EXPECT_NEAR(seconds, 3.0, 0.06);
  // Loudness between two times in seconds. Both must lie within the sound, `from` before `to`,
  // since the samples are indexed directly.
  auto rms = [&](double from, double to) {
    double sum = 0.0;
    auto a = static_cast<std::size_t>(from * 44100), b = static_cast<std::size_t>(to * 44100);
    for (std::size_t i = a; i < b; ++i) sum += sound.samples[i] * sound.samples[i];
    return std::sqrt(sum / static_cast<double>(b - a));
  };
  // A sine of amplitude 0.5 has an rms of 0.5 / sqrt(2), about 0.354. Both windows keep 0.2 s away
  // from the second where the tone stops, so a blurred edge does not count.
  EXPECT_NEAR(rms(0.2, 0.8), 0.5 / std::sqrt(2.0), 0.05);  // the tone
  EXPECT_LT(rms(1.2, 2.8), 0.01);                          // silence

  ColourClip mute = clip;
  mute.sound = false;
  ASSERT_TRUE(mute.Write(dir.path() / "mute.mp4", error)) << error;
  EXPECT_FALSE(VideoDecoder::DecodeSound(dir.path() / "mute.mp4", 44100, sound, error));
  EXPECT_EQ(error, "no sound stream");
}

TEST_F(VideoFiles, WhatIsNotAVideoIsRefusedWithAReason) {
  // Opening the stream is enough to create the file, with no bytes in it.
  std::ofstream(dir.path() / "empty.mp4").flush();
  for (const fs::path& bad :
       {dir.path() / "missing.mp4", dir.path() / "empty.mp4", Garbage(), Truncated(0.02)}) {
    SCOPED_TRACE(bad.string());
    // Fresh for every file, so a reason left by the one before cannot pass for this one's.
    std::string error;
    EXPECT_EQ(VideoDecoder::Open(bad, error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

// A pipe named like the splash video would block the start for ever: only a regular file is
// opened, at once refused otherwise. The same name as a file plays.
TEST_F(VideoFiles, OnlyARegularFileIsOpened) {
  const fs::path pipe = dir.path() / "Talvex.mp4";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::string error;
  EXPECT_EQ(VideoDecoder::Open(pipe, error), nullptr);
  EXPECT_EQ(error, "not a regular file");
  DecodedSound sound;
  EXPECT_FALSE(VideoDecoder::DecodeSound(pipe, 44100, sound, error));
  EXPECT_EQ(error, "not a regular file");
  fs::remove(pipe);
  fs::copy_file(file, pipe);
  EXPECT_NE(VideoDecoder::Open(pipe, error), nullptr) << error;
}

// A small file can declare pictures of gigabytes: pictures up to 4096 pixels a side play, one
// pixel pair more either way is refused before a picture is decoded, with one line saying so.
TEST_F(VideoFiles, PicturesLargerThanTheCapAreRefused) {
  struct Case {
    int width, height;
    bool plays;
  } cases[] = {{4096, 16, true}, {16, 4096, true}, {4098, 16, false}, {16, 4098, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    ColourClip big;
    big.colours = {kRed};
    big.secondsEach = 0.2f;
    big.sound = false;
    big.width = c.width;
    big.height = c.height;
    const fs::path out = dir.path() / "big.mp4";
    std::string error;
    ASSERT_TRUE(big.Write(out, error)) << error;
    auto video = VideoDecoder::Open(out, error);
    if (c.plays) {
      ASSERT_NE(video, nullptr) << error;
      EXPECT_EQ(video->width(), c.width);
      continue;
    }
    EXPECT_EQ(video, nullptr);
    EXPECT_EQ(error, "pictures of " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                         ", larger than the 4096x4096 a video may have");
  }
}

TEST_F(VideoFiles, AFileThatBreaksOffEndsAtItsLastGoodPicture) {
  std::string error;
  auto video = VideoDecoder::Open(Truncated(0.5), error);
  ASSERT_TRUE(video) << error;  // its index is at the front, so it starts
  double t = 0.0;
  // The limit of 10 s turns a video that never ends into a failed check below instead of a hang.
  // Steps of 0.05 s are half a picture long, so no picture is stepped over.
  while (!video->EndedAt(t) && t < 10.0) {
    video->AdvanceTo(t);
    // Compared at the picture's own time and not at `t`, which may have run ahead of the last
    // picture that could be read.
    EXPECT_TRUE(LooksLike(Centre(video->picture(), 64, 36), clip.At(video->pictureTime())));
    t += 0.05;
  }
  EXPECT_LT(t, 2.9) << "the missing half is not played";
  EXPECT_GT(video->pictureIndex(), 0);
  EXPECT_NE(video->error().find("breaks off"), std::string::npos) << video->error();
}

// ------------------------------------------------------------------ the player

class VideoPlayerTest : public VideoFiles {
 protected:
  VideoPlayer* MakePlayer() {
    auto* go = GameObject::Create("Player");
    return go->AddComponent<VideoPlayer>();
  }
  // Plays `file` and notes the picture index of every frame until it ends.
  std::vector<int> PictureEachFrame(const fs::path& f) {
    VideoPlayer* p = MakePlayer();
    p->Play(f.string());
    std::vector<int> seen;
    // The cap of 1000 frames, over 16 s at 60 a second, ends the loop even if the player never
    // stops.
    while (p->isPlaying() && seen.size() < 1000) {
      tw.Frame();
      seen.push_back(p->pictureIndex());
    }
    Destroy(p->gameObject());
    tw.Frame();
    return seen;
  }
  std::size_t VideoLines() const {
    std::size_t n = 0;
    for (const std::string& l : Log::lines()) n += l.find("video ") != std::string::npos;
    return n;
  }

  // The world holds a plain pointer, so the mixer is taken out before it is freed. Call this
  // before Play; the destructor then finds `audio` null and leaves the world alone.
  void NoMixer() {
    tw.world.RemoveSystem(audio.get());
    audio.reset();
  }

  TestWorld tw;
  // Loopback: the sound clock runs on game time.
  std::unique_ptr<AudioSystem> audio = std::make_unique<AudioSystem>();
  // An initializer used for its side effect: the comma runs AddSystem and then yields true. It
  // needs `tw` and `audio` built first, so it stays below them.
  bool added = (tw.world.AddSystem(audio.get()), true);
  // Members go in reverse order, `audio` before `tw`, so the world must let go of the mixer here,
  // while both still exist.
  ~VideoPlayerTest() override {
    if (audio) tw.world.RemoveSystem(audio.get());
  }
};

TEST_F(VideoPlayerTest, TheScreenShowsThePictureDueAtEachGameTime) {
  VideoPlayer* player = MakePlayer();
  player->Play(file.string());
  ASSERT_TRUE(player->showingVideo());
  RawImage* screen = player->screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->gameObject()->activeInHierarchy());
  double start = Time::unscaledTime;
  for (double due : {0.5, 1.2, 1.95, 2.05, 2.9}) {
    SCOPED_TRACE(due);
    // Waits for what is left until `due`, counted from the start, so rounding to whole frames does
    // not add up from step to step.
    tw.Seconds(start + due - Time::unscaledTime);
    double t = Time::unscaledTime - start;
    // The clock is the sound's, which the loopback renders at the end of each frame.
    EXPECT_NEAR(player->time(), t - tw.dt(), 0.002);
    EXPECT_TRUE(LooksLike(screen->Sample(0.5f, 0.5f), clip.At(player->time())));
    // The small addition keeps a time just short of a border, such as 1.1999999, from being
    // floored to picture 11 instead of 12.
    EXPECT_EQ(player->pictureIndex(), static_cast<int>(std::floor(player->time() * 10 + 1e-3)));
    EXPECT_TRUE(player->isPlaying());
  }
  auto* sound = player->gameObject()->GetComponent<AudioSource>();
  ASSERT_NE(sound, nullptr);
  // From 2.9 to about 3.15, past the end of the clip even with the sound clock a frame behind.
  tw.Seconds(0.25);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(sound->isPlaying());
  // The last picture holds until the player is stopped.
  EXPECT_TRUE(LooksLike(screen->Sample(0.5f, 0.5f), kBlue));
  EXPECT_TRUE(screen->gameObject()->activeInHierarchy());
  player->Stop();
  EXPECT_FALSE(screen->gameObject()->activeInHierarchy());
}

TEST_F(VideoPlayerTest, SameGameTimeSamePictureOnEveryRun) {
  std::vector<int> first = PictureEachFrame(file);
  std::vector<int> second = PictureEachFrame(file);
  EXPECT_EQ(first, second);
  // Fatal, because back() below needs a picture in the list; 170 leaves some slack under the 180
  // frames expected.
  ASSERT_GT(first.size(), 170u);  // three seconds at 60 frames a second
  EXPECT_EQ(first.back(), 29);
  for (std::size_t i = 1; i < first.size(); ++i) EXPECT_LE(first[i - 1], first[i]);
}

TEST_F(VideoPlayerTest, WithoutAMixerGameTimePacesThePictures) {
  NoMixer();
  VideoPlayer* player = MakePlayer();
  player->Play(file.string());
  tw.Seconds(1.5);
  EXPECT_EQ(player->gameObject()->GetComponent<AudioSource>(), nullptr);
  EXPECT_NEAR(player->time(), 1.5, 0.02);
  EXPECT_TRUE(LooksLike(player->screen()->Sample(0.5f, 0.5f), kGreen));
}

TEST_F(VideoPlayerTest, AClipWithoutSoundRunsOnGameTime) {
  ColourClip mute = clip;
  mute.sound = false;
  std::string error;
  ASSERT_TRUE(mute.Write(dir.path() / "mute.mp4", error)) << error;
  VideoPlayer* player = MakePlayer();
  player->Play((dir.path() / "mute.mp4").string());
  tw.Seconds(2.5);
  // The mixer is running here, but a file with no sound stream gets no AudioSource.
  EXPECT_EQ(player->gameObject()->GetComponent<AudioSource>(), nullptr);
  EXPECT_NEAR(player->time(), 2.5, 0.02);
  EXPECT_TRUE(LooksLike(player->screen()->Sample(0.5f, 0.5f), kBlue));
  tw.Seconds(0.6);
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoPlayerTest, ABadFileLogsOneLineAndLeavesTheStillCardForItsTime) {
  for (const fs::path& bad : {dir.path() / "missing.mp4", Garbage(), Truncated(0.02)}) {
    SCOPED_TRACE(bad.string());
    // The count of one below is for each file, so lines from the file before must go.
    Log::ClearMemory();
    VideoPlayer* player = MakePlayer();
    player->fallbackSeconds = 1.f;
    player->Play(bad.string());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(player->showingVideo());
    EXPECT_EQ(player->screen(), nullptr);  // nothing drawn over the scene's card
    // Still playing at 0.9 s and done at 1.1 s, on either side of the one second set as fallback.
    tw.Seconds(0.9);
    EXPECT_TRUE(player->isPlaying());
    tw.Seconds(0.2);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(VideoLines(), 1u);
    EXPECT_TRUE(Log::Contains("video " + bad.string() + " cannot be played ("));
    Destroy(player->gameObject());
    tw.Frame();
  }
}

TEST_F(VideoPlayerTest, AFileThatBreaksOffStopsThereWithOneLine) {
  VideoPlayer* player = MakePlayer();
  player->Play(Truncated(0.5).string());
  ASSERT_TRUE(player->showingVideo());
  // Longer than the whole clip, so a line logged again on every frame after the break would show
  // in the count.
  tw.Seconds(3.2);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(VideoLines(), 1u);
  EXPECT_TRUE(Log::Contains(" stopped at picture "));
}

TEST_F(VideoPlayerTest, LoopingStartsOverAndStopSilencesIt) {
  VideoPlayer* player = MakePlayer();
  player->loop = true;
  player->Play(file.string());
  // Three seconds of clip and half a second of the second round, which is red again.
  tw.Seconds(3.5);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_LT(player->time(), 1.0);
  EXPECT_TRUE(LooksLike(player->screen()->Sample(0.5f, 0.5f), kRed));
  auto* sound = player->gameObject()->GetComponent<AudioSource>();
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->isPlaying());  // the tone of the red, again
  player->Stop();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_FALSE(player->screen()->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace mc::test
