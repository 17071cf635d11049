// A clip the cache holds is read when it is first played, not when a scene is built with it: a
// level of a few hundred sounds starts without reading megabytes it may never play. What it
// plays is the cache's samples (or, if the entry turns out damaged, the clip made again).
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "tests/engine/audio/AudioTestWorld.h"

using namespace mc;

namespace {

void StartRun(const std::filesystem::path& cache) {
  ClipLibrary::Clear();
  ClipLibrary::SetCacheFolder(cache);
  ClipLibrary::Load(std::filesystem::path(MECHCITY_CONTENT_DIR) / "audio");
}

std::filesystem::path OnlyFile(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path());
  EXPECT_EQ(files.size(), 1u);
  return files.empty() ? std::filesystem::path{} : files[0];
}

TEST(ClipReadOnPlay, ACachedClipIsReadWhenFirstPlayed) {
  test::TempDir cache;
  StartRun(cache.path());
  AudioClipPtr made = ClipLibrary::Get("click");
  EXPECT_TRUE(made->loaded()) << "nothing cached: synthesised when asked for";
  const std::vector<float> samples = made->samples();

  StartRun(cache.path());
  AudioClipPtr clip = ClipLibrary::Get("click");
  EXPECT_FALSE(clip->loaded()) << "a scene built with the clip has not read it";
  EXPECT_EQ(clip->frameCount(), made->frameCount()) << "its length is known from the entry";
  EXPECT_FLOAT_EQ(clip->length(), made->length());

  test::AudioTestWorld w;
  auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->clip = clip;
  w.Frames(2);
  EXPECT_FALSE(clip->loaded()) << "not played yet";
  source->Play();
  w.Frame();
  EXPECT_TRUE(clip->loaded());
  EXPECT_TRUE(clip->samples() == samples);
  EXPECT_GT(w.RecentRms(1.f / 60.f), 0.001) << "and it is heard";
  ClipLibrary::Clear();
}

// An entry damaged where only reading all of it shows (one bit of one sample): the clip is made
// again when first played, at the length announced, and the entry is replaced.
TEST(ClipReadOnPlay, AnEntryFoundDamagedWhenPlayedIsMadeAgain) {
  test::TempDir cache;
  StartRun(cache.path());
  const std::vector<float> made = ClipLibrary::Get("click")->samples();
  const std::filesystem::path file = OnlyFile(cache.path());
  std::string good;
  {
    std::ifstream in(file, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string bad = good;
  bad[bad.size() - 3] ^= 0x10;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bad;

  StartRun(cache.path());
  AudioClipPtr clip = ClipLibrary::Get("click");
  EXPECT_FALSE(clip->loaded()) << "its header and size look whole";
  EXPECT_TRUE(clip->samples() == made);
  std::ifstream in(file, std::ios::binary);
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) ==
              good);
  ClipLibrary::Clear();
}

// Asked for from two threads at once (a voice and a prefetch): read once, the same samples.
TEST(ClipReadOnPlay, SamplesAreReadOnceWhoeverAsksFirst) {
  std::atomic<int> reads{0};
  AudioClip clip("ramp", 1000, 44100, 1, [&reads] {
    ++reads;
    std::vector<float> s(1200);  // longer than announced: cut to the announced length
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(i) / 2000.f;
    return s;
  });
  const std::vector<float>* seen[2] = {nullptr, nullptr};
  std::thread other([&] { seen[1] = &clip.samples(); });
  seen[0] = &clip.samples();
  other.join();
  EXPECT_EQ(reads.load(), 1);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(clip.samples().size(), 1000u);
  EXPECT_EQ(clip.frameCount(), 1000);

  AudioClip shorter("short", 1000, 44100, 1, [] { return std::vector<float>(10, 0.5f); });
  ASSERT_EQ(shorter.samples().size(), 1000u) << "padded with silence to the announced length";
  EXPECT_FLOAT_EQ(shorter.samples()[9], 0.5f);
  EXPECT_FLOAT_EQ(shorter.samples()[10], 0.f);
}

}  // namespace
