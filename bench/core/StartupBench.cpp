// Start-up costs: a reload of "GamePlay", and a whole process up to its first frame.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/app/EngineSystems.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameConstants.h"

using namespace mc;

namespace {
void BM_ReloadGamePlay(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  World world;
  EngineSystems engine(world, EngineOptions{});  // physics, animation, audio (loopback), no window
  RegisterGameScenes();
  int index = SceneManager::BuildIndexOf(kGamePlayScene);
  world.LoadSceneNow(index);
  for (auto _ : state) {
    GameConstants::PlayLevel = true;  // a Restart: the gameplay groups open
    SceneManager::LoadScene(index);
    world.Step(1.f / 60.f);  // the switch happens at the end of this frame
    world.Step(1.f / 60.f);  // and the new scene's first frame
  }
}
BENCHMARK(BM_ReloadGamePlay)->Unit(benchmark::kMillisecond);

// Process start to the first frame of "GamePlay", headless, then quit.
void BM_ProcessStartToFirstGamePlayFrame(benchmark::State& state) {
  auto dir =
      std::filesystem::temp_directory_path() / ("mechcity-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto script = dir / "quit.txt";
  std::ofstream(script) << "expect scene GamePlay\nframes 1\nquit\n";
  for (auto _ : state) {
    pid_t child = fork();
    if (child == 0) {
      freopen("/dev/null", "w", stdout);
      freopen("/dev/null", "w", stderr);
      execl(MECHCITY_BINARY, MECHCITY_BINARY, "--headless", "--level", "1", "--seed", "1",
            "--data-dir", dir.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the game did not run");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProcessStartToFirstGamePlayFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
