// Pictures of the enemies in the city, rendered through the offscreen GL context:
//   enemy_shots [OUTPUT_FOLDER]  (default: enemy-shots)
// For each kind (criminal, robot): <kind>_looks.png (every look side by side), <kind>_walking.png
// (on patrol), <kind>_firing.png (a burst at the robot, flash and tracer), <kind>_hit.png (a
// flinch and its puff), <kind>_dead.png (the body fallen, weapon dropped).
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/EngineSystems.h"
#include "engine/app/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "game/combat/AI.h"
#include "game/combat/EnemyAttack.h"
#include "game/combat/EnemyDamage.h"
#include "game/combat/NPCRegistry.h"
#include "game/combat/WaypointGroup.h"
#include "game/hero/HeroCamera.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/hero/ShakeCamera.h"
#include "game/scenes/CityBuilder.h"
#include "game/scenes/CityNavMesh.h"
#include "game/scenes/EnemyBuilder.h"
#include "game/scenes/RobotBuilder.h"

using namespace mc;

namespace {

constexpr float kDt = 1.f / 60.f;

void Run(World& world, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) world.Step(kDt);
}

struct Shooter {
  World& world;
  RenderSystem& render;
  GameObject* camera;
  std::filesystem::path out;
  int written = 0;

  // Looks at `at` from `from` and writes the next frame.
  void Shot(const Vector3& from, const Vector3& at, const std::string& name) {
    camera->transform().SetPosition(from);
    camera->transform().LookAt(at);
    render.CaptureNextFrame();
    world.Step(kDt);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    const auto file = out / (name + ".png");
    if (render.ReadFrame(rgba, w, h) && WritePng(file.string(), rgba, w, h)) {
      ++written;
      std::printf("%s\n", file.string().c_str());
    } else {
      std::fprintf(stderr, "enemy_shots: could not write %s\n", file.string().c_str());
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = argc > 1 ? argv[1] : "enemy-shots";
  std::filesystem::create_directories(out);
  Log::SetEchoToStderr(true);
  World world;
  EngineOptions options;
  options.frames = true;
  EngineSystems engine(world, options);
  if (!engine.platform().hasGpu()) {
    std::fprintf(stderr, "enemy_shots: no GL context: %s\n", engine.platform().error().c_str());
    return 1;
  }
  RenderSystem& render = engine.platform().render();
  PlayerPrefs::SetInt("Active", 0);
  GameObject* city = BuildCity(GameObject::Create("Environment"));
  BuildCityNavMesh(city);
  GameObject::Create(NPCRegistry::kObjectName)->AddComponent<NPCRegistry>();
  auto* camera = GameObject::Create("MainCamera");
  camera->tag = "MainCamera";
  camera->AddComponent<ShakeCamera>();
  SetUpGameplayCamera(camera);
  GameObject* robot = BuildRobotObject(0, RobotDesigns().at(0), camera);
  robot->transform().SetPositionAndRotation({0.f, 0.f, -20.f}, math::Euler(0.f, 0.f, 0.f));
  robot->SetActive(true);
  robot->GetComponent<HeroCamera>()->SetEnabled(false);
  // The robot takes the hits without dying, for as long as the pictures need.
  robot->GetComponent<HeroControllerExtension>()->healthLeft = 1e9f;
  Shooter s{world, render, camera, out};

  for (const char* kind : {"criminal", "robot"}) {
    const EnemyType& type = *FindEnemyType(kind);
    const bool big = type.model == "robot";
    const float scale = big ? 1.8f : 1.f;
    // Every look in a row on the plaza, facing the camera, standing watch.
    std::vector<GameObject*> lineUp;
    for (int i = 0; i < static_cast<int>(type.looks.size()); ++i) {
      GameObject* e = BuildEnemy(type, i, "LineUp" + std::to_string(i));
      const float across =
          (static_cast<float>(i) - (type.looks.size() - 1.f) * 0.5f) * 1.4f * scale;
      e->transform().SetPositionAndRotation({across, 0.f, 8.f}, math::Euler(0.f, 180.f, 0.f));
      e->GetComponent<AI>()->factionNum = 1;  // friendly: they stand and look about
      e->GetComponent<AI>()->standWatch = true;
      e->SetActive(true);
      lineUp.push_back(e);
    }
    Run(world, 1.f);
    s.Shot({0.f, 1.6f * scale, 8.f - 5.5f * scale}, {0.f, 1.f * scale, 8.f},
           std::string(kind) + "_looks");
    for (GameObject* e : lineUp) Destroy(e);
    Run(world, 0.1f);

    // On patrol along the plaza's east side, seen from the side.
    auto* beat = GameObject::Create("Beat");
    for (float z : {-12.f, 12.f}) {
      auto* p = GameObject::Create("Point", &beat->transform());
      p->transform().SetPosition({15.f, 0.f, z});
    }
    auto* points = beat->AddComponent<WaypointGroup>();
    points->CollectChildren();
    GameObject* walker = BuildEnemy(type, 0, "Walker");
    walker->transform().SetPositionAndRotation({15.f, 0.f, -12.f}, math::Euler(0.f, 0.f, 0.f));
    auto* ai = walker->GetComponent<AI>();
    ai->factionNum = 1;
    ai->waypointGroup = points;
    ai->firstWaypoint = 2;
    walker->SetActive(true);
    Run(world, 2.5f);
    // From in front of it and to its left.
    const Transform& wt = walker->transform();
    s.Shot(wt.TransformPoint(Vector3{-2.8f, 1.4f, 4.f} * scale),
           wt.TransformPoint({0.f, 1.f * scale, 0.f}), std::string(kind) + "_walking");
    Destroy(walker);
    Destroy(beat);

    // Firing at the robot from across the plaza: a hostile that has seen it.
    GameObject* gunner = BuildEnemy(type, 1, "Gunner");
    gunner->transform().SetPositionAndRotation({-4.f, 0.f, -8.f}, math::Euler(0.f, 200.f, 0.f));
    gunner->GetComponent<AI>()->standWatch = true;
    gunner->SetActive(true);
    auto* gun = gunner->GetComponent<EnemyAttack>();
    const int before = gun->totalShots();
    for (int i = 0; i < 600 && gun->totalShots() == before; ++i) world.Step(kDt);
    // Over its right shoulder, down the line of fire.
    const Vector3 g = gunner->transform().position();
    const Transform& gt = gunner->transform();
    s.Shot(gt.TransformPoint(Vector3{1.6f, 1.9f, -3.2f} * scale),
           gt.TransformPoint({0.f, 1.2f, 8.f}), std::string(kind) + "_firing");

    // Hit: a flinch and the puff off it.
    gunner->GetComponent<EnemyDamage>()->ApplyDamage(1.f, {}, {}, robot, true, false);
    Run(world, 0.12f);
    s.Shot(gt.TransformPoint(Vector3{-2.f, 1.5f, 3.2f} * scale),
           gt.TransformPoint({0.f, 1.1f * scale, 0.f}), std::string(kind) + "_hit");

    // Dead: the body falls away from the robot and the weapon drops.
    auto* damage = gunner->GetComponent<EnemyDamage>();
    damage->ApplyDamage(damage->hitPoints, {}, {}, robot, true, false);
    Run(world, 1.5f);
    s.Shot(g + Vector3{4.f * scale, 2.5f * scale, 2.f * scale},
           g + Vector3{0.f, 0.3f, -1.f * scale}, std::string(kind) + "_dead");
    Run(world, 8.f);  // the body sinks away
  }
  return s.written == 10 ? 0 : 1;
}
