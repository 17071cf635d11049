// Frame cost of a headless robot battle at its fiercest: level 17 past its cut scene, its spawner
// topped up to 30 enemy robots hunting the robot on the plaza (they cannot die, so there are 30
// all along), the played robot turning to the nearest with auto-aim every half second, both its
// guns firing (a report, an impact and a case every few frames each) and a rocket launched every
// second (so one is always in flight, with its smoke and blast). Arg 0 holds the weapons still
// (the same battle, nobody fires from the robot), arg 1 fires them: the difference is what the
// weapons cost. Run it on one core: taskset -c 2 build/release/bench/combat/weapons_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/app/EngineSystems.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/battles/RobotBattleHandler.h"
#include "game/combat/AI.h"
#include "game/combat/EnemyDamage.h"
#include "game/combat/LauncherMechanics_Handler.h"
#include "game/combat/MiniGun_FireScript_Handler.h"
#include "game/combat/NPCSpawner.h"
#include "game/flow/GamePlayManager.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameConstants.h"

using namespace mc;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kLevel = 17;
constexpr int kEnemies = 30;

void Step(World& world, int frames) {
  for (int i = 0; i < frames; ++i) world.Step(kDt);
}

// Level 17 with its first wave out and the battle's spawner topped up to kEnemies robots.
GamePlayManager* StartBattle(World& world, RobotBattleHandler*& battle) {
  RegisterGameScenes();
  PlayerPrefs::SetInt("Active", 0);
  GameConstants::currentLevel = kLevel;
  GameConstants::PlayLevel = true;
  world.LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
  Step(world, static_cast<int>(9.3f / kDt));
  battle = GameObject::Find("LevelHandler")->GetComponentInChildren<RobotBattleHandler>();
  for (int i = 0; i < 600 && battle->wave() == 0; ++i) world.Step(kDt);
  if (auto* ok = GameObject::Find("Canvas/GpUiManager/ObjectiveDialogue/Box/Ok"))
    ok->GetComponent<Button>()->Click();
  auto* gameplay = GameObject::Find("GamePlayManager")->GetComponent<GamePlayManager>();
  gameplay->playerControllerExtension->healthLeft = 1e9f;
  gameplay->playerControllerExtension->totalHealth = 1e9f;

  // The rest of the thirty round the plaza's streets, a ring of them 40 to 70 m out.
  NPCSpawner* spawner = battle->spawner.get();
  for (int i = 0; static_cast<int>(spawner->SpawnedNpcs().size()) < kEnemies && i < 200; ++i) {
    const float a = static_cast<float>(i) * 0.7f;
    const float r = 40.f + static_cast<float>(i % 4) * 10.f;
    spawner->Spawn({std::sin(a) * r, 0.f, std::cos(a) * r}, Quaternion{1, 0, 0, 0});
  }
  for (AI* ai : spawner->SpawnedNpcs()) ai->damageComponent->hitPoints = 1e12f;
  world.Step(kDt);
  return gameplay;
}

int Standing(RobotBattleHandler* battle) {
  return battle ? static_cast<int>(battle->spawner->SpawnedNpcs().size()) : 0;
}

void BM_BattleFrame(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  World world;
  EngineSystems engine(world, EngineOptions{});
  RobotBattleHandler* battle = nullptr;
  GamePlayManager* gameplay = StartBattle(world, battle);
  const bool fire = state.range(0) != 0;
  if (fire) gameplay->OnFirePressed(true);
  LauncherMechanics_Handler* launcher = gameplay->launcher();
  int frame = 0, reports = 0, rockets = 0;
  MiniGun_FireScript_Handler* guns[] = {gameplay->gun(0), gameplay->gun(1)};
  const int reportsBefore = guns[0]->reports() + guns[1]->reports();
  for (auto _ : state) {
    if (fire && frame % 30 == 0) gameplay->OnAutoAim();
    if (fire && frame % 60 == 0) {
      launcher->rocketLauncher_Clicked();
      ++rockets;
    }
    world.Step(kDt);
    ++frame;
  }
  reports = guns[0]->reports() + guns[1]->reports() - reportsBefore;
  state.counters["enemies"] = Standing(battle);
  state.counters["reports"] = reports;
  state.counters["rockets"] = rockets;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// 50 s of the battle (3000 frames), weapons still and firing.
BENCHMARK(BM_BattleFrame)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace
