// Pictures of the four robots standing, walking and flying in the city, rendered through the
// offscreen GL context:  hero_shots [OUTPUT_FOLDER]  (default: hero-shots). Writes
// robot<N>_standing.png, robot<N>_walking.png, robot<N>_flying.png and city_overview.png.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/EngineSystems.h"
#include "engine/app/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "game/hero/HeroCamera.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/hero/HeroCtrl.h"
#include "game/hero/ShakeCamera.h"
#include "game/scenes/CityBuilder.h"
#include "game/scenes/RobotBuilder.h"

using namespace mc;

namespace {

constexpr float kDt = 1.f / 60.f;

// The division is cut to a whole number of steps, so a fraction of a step is dropped: 1.5 s is
// about 90 steps of 1/60 s.
void Run(World& world, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) world.Step(kDt);
}

// Frames the robot from its front-left, a little above, and writes the next frame.
bool Shoot(World& world, RenderSystem& render, GameObject* camera, GameObject* robot,
           const std::filesystem::path& file) {
  // Aims 1.3 above the robot's origin, so the picture centres on its body and not on the ground at
  // its feet.
  Vector3 at = robot->transform().position() + Vector3{0.f, 1.3f, 0.f};
  // The offset is turned by the robot's own rotation, so each robot is seen from the same side
  // whatever its heading. Its length is about 5 units (2.6, 0.8, 4.2).
  Vector3 from = at + robot->transform().rotation() * Vector3{2.6f, 0.8f, 4.2f};
  camera->transform().SetPosition(from);
  camera->transform().LookAt(at);
  // The order matters: the camera is placed first, the capture is requested, and the step then
  // draws the frame that ReadFrame fetches. Each shot therefore also moves the world on by one
  // step.
  render.CaptureNextFrame();
  world.Step(kDt);
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!render.ReadFrame(rgba, w, h)) return false;
  return WritePng(file.string(), rgba, w, h);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = argc > 1 ? argv[1] : "hero-shots";
  std::filesystem::create_directories(out);
  Log::SetEchoToStderr(true);
  World world;
  EngineOptions options;
  options.frames = true;
  // Declared after the world, so it is destroyed first, while the world it was given still exists.
  EngineSystems engine(world, options);
  if (!engine.platform().hasGpu()) {
    std::fprintf(stderr, "hero_shots: no GL context: %s\n", engine.platform().error().c_str());
    return 1;
  }
  RenderSystem& render = engine.platform().render();
  BuildCity(GameObject::Create("Environment"));
  auto* camera = GameObject::Create("MainCamera");
  camera->tag = "MainCamera";
  camera->AddComponent<ShakeCamera>();
  SetUpGameplayCamera(camera);
  std::vector<GameObject*> robots;
  for (int i = 0; i < 4; ++i) robots.push_back(BuildRobotObject(i, RobotDesigns().at(i), camera));

  int written = 0;
  // A failed shot is reported and left out of the count, and the run goes on to the next picture.
  // The exit code tells of the loss at the end.
  auto shot = [&](GameObject* robot, int i, const char* what) {
    auto file = out / ("robot" + std::to_string(i) + "_" + what + ".png");
    if (Shoot(world, render, camera, robot, file)) {
      ++written;
      std::printf("%s\n", file.string().c_str());
    } else {
      std::fprintf(stderr, "hero_shots: could not write %s\n", file.string().c_str());
    }
  };
  for (int i = 0; i < 4; ++i) {
    GameObject* robot = robots[i];
    // All four robots take their turn on this same spot, which is why each is switched off again
    // after its last shot.
    robot->transform().SetPositionAndRotation({0.f, 0.f, -20.f}, math::Euler(0.f, 200.f, 0.f));
    robot->SetActive(true);
    robot->GetComponent<HeroCamera>()->SetEnabled(false);  // the shots frame the robot themselves
    robot->GetComponent<HeroControllerExtension>()->ShowWeaponary();
    auto* hero = robot->GetComponent<HeroCtrl>();
    Run(world, 1.f);
    shot(robot, i, "standing");
    // The axis stays at 0.6 through the run and the shot, so the robot is still walking when the
    // picture is taken. X is down for a single step only.
    Input::SetAxis("Vertical", 0.6f);
    Input::SetKey(Key::X, true);  // the walk gait
    world.Step(kDt);
    Input::SetKey(Key::X, false);
    Run(world, 1.2f);
    shot(robot, i, "walking");
    // Forward input ends before take-off; left set, it would still be held during the flight.
    Input::SetAxis("Vertical", 0.f);
    hero->StartFlying();
    Run(world, 1.5f);
    shot(robot, i, "flying");
    hero->StopFlying();
    Run(world, 0.3f);
    robot->SetActive(false);
  }
  // And the city from above the south edge.
  camera->transform().SetPosition({-40.f, 110.f, -230.f});
  camera->transform().LookAt({0.f, 0.f, 10.f});
  // Shoot places the camera relative to a robot, so this picture repeats its request, step and
  // read with the camera position set above.
  render.CaptureNextFrame();
  world.Step(kDt);
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (render.ReadFrame(rgba, w, h) && WritePng((out / "city_overview.png").string(), rgba, w, h))
    ++written;
  // Four robots with three poses each plus the overview make 13; one missing picture gives exit
  // code 1.
  return written == 13 ? 0 : 1;
}
