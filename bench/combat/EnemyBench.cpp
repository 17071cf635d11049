// Frame cost of a headless level with the enemies at work, beside the same level with every
// enemy taken out. Level 10 (downtown: two enemy robots and six criminals) topped up by the NPC
// Manager's spawner to 30 enemies, half of them hunting the robot, half patrolling the streets.
// BM_EnemiesWhileFlyingFrame: the robot flies a lap of the city at 30 m (they chase and look,
// out of shooting range). BM_EnemiesInAFightFrame: the robot stands on the plaza and they come
// and shoot it (it does not die). Args: enemies (0 or 30).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/app/EngineSystems.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/combat/AI.h"
#include "game/combat/EnemyAttack.h"
#include "game/combat/NPCRegistry.h"
#include "game/combat/NPCSpawner.h"
#include "game/combat/WaypointGroup.h"
#include "game/flow/GamePlayManager.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/hero/HeroCtrl.h"
#include "game/scenes/EnemyBuilder.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameConstants.h"

using namespace mc;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kLevel = 10;

// The same lap as the hero's benchmark: the street grid at 30 m, outer ring first.
std::vector<Vector3> CityLap() {
  std::vector<Vector3> lap;
  for (float r : {150.f, 90.f, 30.f}) {
    lap.push_back({-r, 30.f, -r});
    lap.push_back({r, 30.f, -r});
    lap.push_back({r, 30.f, r});
    lap.push_back({-r, 30.f, r});
  }
  lap.push_back({0.f, 30.f, -20.f});
  return lap;
}

// Street crossings away from the plaza, where the extra enemies start.
std::vector<Vector3> Crossings() {
  std::vector<Vector3> at;
  for (float x : {-150.f, -90.f, 90.f, 150.f})
    for (float z : {-150.f, -90.f, -30.f, 30.f, 90.f, 150.f}) at.push_back({x, 0.f, z});
  return at;
}

// Enemies at work (switched on and alive).
int LiveEnemies() {
  int n = 0;
  if (NPCRegistry* registry = NPCRegistry::Find())
    for (AI* ai : registry->Npcs()) n += ai->isActiveAndEnabled() ? 1 : 0;
  return n;
}

int ShotsFired() {
  int shots = 0;
  for (AI* ai : NPCRegistry::Find()->Npcs())
    if (ai->attackComponent) shots += ai->attackComponent->totalShots();
  return shots;
}

// Level 10 past its objective with `wanted` enemies at work (none: the level's gang hidden).
GamePlayManager* StartLevel(World& world, int wanted) {
  RegisterGameScenes();
  PlayerPrefs::SetInt("Active", 0);
  GameConstants::currentLevel = kLevel;
  GameConstants::PlayLevel = true;
  world.LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
  for (int i = 0; i < static_cast<int>(9.3f / kDt); ++i) world.Step(kDt);
  if (auto* ok = GameObject::Find("Canvas/GpUiManager/ObjectiveDialogue/Box/Ok"))
    ok->GetComponent<Button>()->Click();
  auto* gameplay = GameObject::Find("GamePlayManager")->GetComponent<GamePlayManager>();
  // The lap must not end in the robot's death: the frames measured are the same in both runs.
  gameplay->playerControllerExtension->healthLeft = 1e9f;
  gameplay->playerControllerExtension->totalHealth = 1e9f;

  GameObject* gang = GameObject::Find("LevelHandler/Level10/LevelContent/realCriminals");
  if (wanted == 0 && gang) gang->SetActive(false);
  world.Step(kDt);
  NPCSpawner* spawner = GameObject::Find(NPCRegistry::kObjectName)->GetComponent<NPCSpawner>();
  const std::vector<Vector3> spots = Crossings();
  int made = 0;
  for (std::size_t i = 0; wanted > 0 && LiveEnemies() + made < wanted && i < spots.size(); ++i) {
    const bool hunts = i % 2 == 0;
    spawner->npcTemplate = EnemyTemplate(i % 6 == 1 ? "robot" : "criminal");
    spawner->huntPlayer = hunts;
    spawner->waypointGroup = nullptr;
    if (!hunts) {
      // A beat from this crossing to the next one north.
      auto* beat = GameObject::Create("Beat", &spawner->transform());
      for (const Vector3& p : {spots[i], spots[i] + Vector3{0.f, 0.f, 60.f}})
        GameObject::Create("Point", &beat->transform())->transform().SetPosition(p);
      auto* points = beat->AddComponent<WaypointGroup>();
      points->CollectChildren();
      spawner->waypointGroup = points;
    }
    if (spawner->Spawn(spots[i], {1.f, 0.f, 0.f, 0.f})) ++made;
  }
  world.Step(kDt);
  return gameplay;
}

void BM_EnemiesWhileFlyingFrame(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  World world;
  EngineSystems engine(world, EngineOptions{});
  GamePlayManager* gameplay = StartLevel(world, static_cast<int>(state.range(0)));
  GameObject* robot = gameplay->robot();
  HeroCtrl* hero = robot->GetComponent<HeroCtrl>();
  hero->flySpeed = 30.f;
  gameplay->OnFlyPressed();
  for (int i = 0; i < 30; ++i) world.Step(kDt);

  const std::vector<Vector3> lap = CityLap();
  std::size_t next = 0;
  Input::SetAxis("Vertical", 1.f);
  for (auto _ : state) {
    Transform& t = robot->transform();
    Vector3 to = lap[next] - t.position();
    Vector3 flat{to.x, 0.f, to.z};
    if (glm::length(flat) < 8.f)
      next = (next + 1) % lap.size();
    else
      t.SetRotation(math::RotateTowards(t.rotation(), math::LookRotation(flat), 180.f * kDt));
    Input::SetAxis("Vertical_Touch", math::Clamp(to.y * 0.05f, -0.3f, 0.3f));
    world.Step(kDt);
  }
  Input::SetAxis("Vertical", 0.f);
  Input::SetAxis("Vertical_Touch", 0.f);
  state.counters["enemies"] = LiveEnemies();
  state.counters["enemy_shots"] = ShotsFired();
  state.counters["flying"] = hero->PlayerState() ? 1 : 0;
}
// The first 100 s of the lap (6000 frames), with no enemies and with 30.
BENCHMARK(BM_EnemiesWhileFlyingFrame)
    ->Arg(0)
    ->Arg(30)
    ->Iterations(6000)
    ->Unit(benchmark::kMillisecond);

void BM_EnemiesInAFightFrame(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  World world;
  EngineSystems engine(world, EngineOptions{});
  StartLevel(world, static_cast<int>(state.range(0)));
  for (auto _ : state) world.Step(kDt);
  state.counters["enemies"] = LiveEnemies();
  state.counters["enemy_shots"] = ShotsFired();
}
// 100 s of the robot standing at the plaza's south side: the hunters arrive and fire.
BENCHMARK(BM_EnemiesInAFightFrame)
    ->Arg(0)
    ->Arg(30)
    ->Iterations(6000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
