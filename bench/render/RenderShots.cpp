// Pictures of what the renderer adds to the game, through the offscreen GL context:
//   render_shots [OUTPUT_FOLDER]   (default: render-shots)
// writes water_reflection.png (the city mirrored in the water, from the north bank),
// water_reflection_panel.png (the same with the testers' reflection panel and frame times),
// trails_flight.png (the robot flying past with its thruster trails) and
// city_reflection_overview.png (the water and the towers south of it from above).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/EngineSystems.h"
#include "engine/app/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "game/hero/HeroCamera.h"
#include "game/hero/HeroCtrl.h"
#include "game/hero/ShakeCamera.h"
#include "game/scenes/CityBuilder.h"
#include "game/scenes/RobotBuilder.h"

using namespace mc;

namespace {

constexpr float kDt = 1.f / 60.f;

// Steps the world, giving the frame-time overlay each frame's time as the game's loop does.
void Run(World& world, float seconds) {
  auto* render = world.FindSystem<RenderSystem>();
  for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
    auto start = std::chrono::steady_clock::now();
    world.Step(kDt);
    float ms =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (render) render->devOverlay.AddFrame(ms, ms);
  }
}

bool Shot(World& world, RenderSystem& render, const std::filesystem::path& file) {
  render.CaptureNextFrame();
  world.Step(kDt);
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  bool ok = render.ReadFrame(rgba, w, h) && WritePng(file.string(), rgba, w, h);
  std::printf("%s%s\n", file.string().c_str(), ok ? "" : " (failed)");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = argc > 1 ? argv[1] : "render-shots";
  std::filesystem::create_directories(out);
  Log::SetEchoToStderr(true);
  World world;
  EngineSystems engine(world, EngineOptions{.headless = true, .frames = true});
  if (!engine.platform().hasGpu()) {
    std::fprintf(stderr, "render_shots: no GL context: %s\n", engine.platform().error().c_str());
    return 1;
  }
  RenderSystem& render = engine.platform().render();
  render.drawEveryFrame = true;
  BuildCity(GameObject::Create("Environment"));
  auto* camera = GameObject::Create("MainCamera");
  camera->tag = "MainCamera";
  camera->AddComponent<ShakeCamera>();
  SetUpGameplayCamera(camera);
  int failed = 0;

  // From the north bank, looking south over the water at the downtown towers beyond it.
  camera->transform().SetPosition({85.f, 7.f, 150.f});
  camera->transform().LookAt({75.f, 2.f, 100.f});
  Run(world, 0.5f);
  failed += !Shot(world, render, out / "water_reflection.png");
  render.devOverlay.showFrameTimes = render.devOverlay.showReflection = true;
  render.profilePasses = true;
  Run(world, 2.5f);  // long enough for the still city to settle into the shadow cache
  failed += !Shot(world, render, out / "water_reflection_panel.png");
  render.devOverlay.showFrameTimes = render.devOverlay.showReflection = false;
  render.profilePasses = false;
  camera->transform().SetPosition({150.f, 70.f, 190.f});
  camera->transform().LookAt({80.f, 0.f, 100.f});
  failed += !Shot(world, render, out / "city_reflection_overview.png");

  // The robot flying across the plaza, seen from the side: jets and their trails.
  GameObject* robot = BuildRobotObject(0, RobotDesigns().at(0), camera);
  robot->transform().SetPositionAndRotation({-20.f, 0.f, -10.f}, math::Euler(0.f, 90.f, 0.f));
  robot->SetActive(true);
  robot->GetComponent<HeroCamera>()->SetEnabled(false);
  auto* hero = robot->GetComponent<HeroCtrl>();
  Run(world, 0.5f);
  hero->StartFlying();
  Run(world, 1.2f);
  Input::SetAxis("Vertical", 1.f);
  Run(world, 1.5f);
  // Beside its path, a little behind, so the ribbons stream back towards the camera's side.
  Vector3 before = robot->transform().position();
  Run(world, 0.1f);
  Vector3 at = robot->transform().position() + Vector3{0.f, 1.f, 0.f};
  Vector3 heading = at - Vector3{0.f, 1.f, 0.f} - before;
  heading.y = 0.f;
  heading = glm::length(heading) > 1e-3f ? glm::normalize(heading) : robot->transform().forward();
  Vector3 side = glm::normalize(glm::cross(math::Up, heading));
  camera->transform().SetPosition(at - heading * 2.5f + side * 3.f + Vector3{0.f, 0.8f, 0.f});
  camera->transform().LookAt(at - heading * 1.5f);
  failed += !Shot(world, render, out / "trails_flight.png");
  Input::SetAxis("Vertical", 0.f);
  return failed == 0 ? 0 : 1;
}
