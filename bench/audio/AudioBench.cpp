// Mixing cost of the loopback device: 32 sources playing (music, loops and effects at several
// pitches, some spatial) for 10 s of audio. Reports CPU time as a fraction of the audio's length.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace mc;

namespace {

double CpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

void BM_Loopback32Sources10s(benchmark::State& state) {
  const int kSources = 32;
  const double kSeconds = 10.0;
  ClipLibrary::Load(std::filesystem::path(MECHCITY_CONTENT_DIR) / "audio");
  std::vector<std::string> names = ClipLibrary::Names();
  World world;
  AudioSystem audio;
  world.AddSystem(&audio);
  GameObject::Create("ears")->AddComponent<AudioListener>();
  std::vector<AudioSource*> sources;
  for (int i = 0; i < kSources; ++i) {
    auto* s = GameObject::Create("source")->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = ClipLibrary::Get(names[i % names.size()]);
    s->loop = true;
    s->pitch = 0.8f + 0.05f * (i % 8);  // resampled, as enemy fire and pitched effects are
    s->volume = 0.3f;
    if (i % 2) {
      s->spatialBlend = 1.f;
      s->maxDistance = 60.f;
      s->transform().SetPosition(Vector3(i - 16.f, 0.f, 10.f + i));
    }
    sources.push_back(s);
  }
  double cpu = 0.0;
  const float dt = 1.f / 60.f;
  for (auto _ : state) {
    for (auto* s : sources) s->Play();
    double start = CpuSeconds();
    for (int f = 0; f < static_cast<int>(kSeconds * 60); ++f) world.Step(dt);
    cpu += CpuSeconds() - start;
  }
  state.counters["cpu_per_audio_second"] = cpu / (state.iterations() * kSeconds);
  world.RemoveSystem(&audio);
}

}  // namespace

BENCHMARK(BM_Loopback32Sources10s)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
