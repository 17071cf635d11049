// What the videos cost on the game's thread: decoding one picture of the intro (960x540
// MPEG-4) with its conversion to RGBA, the whole sound track at start, and laying out a label
// that has to shrink (first fit, then the remembered size).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/platform/VideoDecoder.h"
#include "engine/ui/Font.h"

using namespace mc;

namespace {

const std::filesystem::path kIntro = std::filesystem::path(MECHCITY_MEDIA_DIR) / "Talvex.mp4";

void BM_IntroPicture(benchmark::State& state) {
  std::string error;
  auto video = VideoDecoder::Open(kIntro, error);
  if (!video) {
    state.SkipWithError(error.c_str());
    return;
  }
  int pictures = 0;
  for (auto _ : state) {
    if (video->EndedAt(video->pictureTime() + 1.0 / 30.0)) video->Rewind();
    video->AdvanceTo(video->pictureTime() + 1.0 / 30.0);
    benchmark::DoNotOptimize(video->picture().data());
    ++pictures;
  }
  state.counters["pictures"] = pictures;
}
BENCHMARK(BM_IntroPicture)->Unit(benchmark::kMillisecond);

void BM_IntroOpenWithSound(benchmark::State& state) {
  for (auto _ : state) {
    std::string error;
    auto video = VideoDecoder::Open(kIntro, error);
    DecodedSound sound;
    VideoDecoder::DecodeSound(kIntro, 44100, sound, error);
    benchmark::DoNotOptimize(sound.samples.data());
  }
}
BENCHMARK(BM_IntroOpenWithSound)->Unit(benchmark::kMillisecond);

void BM_ShrunkLabel(benchmark::State& state) {
  TextStyle style;
  style.pixelSize = 28.f;
  style.shrink = true;
  style.minPixelSize = 12.f;
  TextMesh mesh;
  for (auto _ : state) {
    Fonts::Layout("Reward earned - close the video to go on", style, Rect{0, 0, 340, 56}, mesh);
    benchmark::DoNotOptimize(mesh.quads.data());
  }
}
BENCHMARK(BM_ShrunkLabel)->Unit(benchmark::kMicrosecond);

void BM_FittingLabel(benchmark::State& state) {
  TextStyle style;
  style.pixelSize = 28.f;
  style.shrink = true;
  TextMesh mesh;
  for (auto _ : state) {
    Fonts::Layout("Restart", style, Rect{0, 0, 340, 56}, mesh);
    benchmark::DoNotOptimize(mesh.quads.data());
  }
}
BENCHMARK(BM_FittingLabel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
