// Pictures of the city's navigation mesh and of 30 agents chasing a moving target over it, as
// the --dev debug view (F8) draws them, through the offscreen GL context:
//   nav_shots [OUTPUT_FOLDER]   (default: nav-shots)
// Writes nav_overview.png (the city from above) and nav_chase.png (the agents near the plaza).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/EngineSystems.h"
#include "engine/app/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshDebugView.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "game/scenes/CityBuilder.h"
#include "game/scenes/CityNavMesh.h"

using namespace mc;

namespace {

// Puts the city, its navigation mesh, the mesh's debug view and 30 agents into one world, runs the
// chase for 14 simulated seconds, then takes pictures from two camera places, or three when a
// point is given. Everything advances through World::Step: once per frame in the chase loop and
// once more for each picture in Shoot. The mesh is built before the agents get their first
// destination.
constexpr float kDt = 1.f / 60.f;

// The capture is requested before the step because the step draws the frame. A failed read skips
// the PNG, and each call also moves the world on by 1/60 s.
bool Shoot(World& world, RenderSystem& render, const std::filesystem::path& file) {
  render.CaptureNextFrame();
  world.Step(kDt);
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  return render.ReadFrame(rgba, w, h) && WritePng(file.string(), rgba, w, h);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = argc > 1 ? argv[1] : "nav-shots";
  std::filesystem::create_directories(out);
  Log::SetEchoToStderr(true);
  World world;
  EngineOptions options;
  options.frames = true;
  EngineSystems engine(world, options);
  if (!engine.platform().hasGpu()) {
    std::fprintf(stderr, "nav_shots: no GL context: %s\n", engine.platform().error().c_str());
    return 1;
  }
  RenderSystem& render = engine.platform().render();
  GameObject* city = BuildCity(GameObject::Create("Environment"));
  BuildCityNavMesh(city);
  auto* view = GameObject::Create("NavMeshDebug")->AddComponent<NavMeshDebugView>();
  view->SetVisible(true);
  auto* camera = GameObject::Create("MainCamera");
  camera->tag = "MainCamera";
  camera->AddComponent<Camera>();

  // A target circling the plaza, and 30 robot-sized agents after it from the streets around.
  auto* target = GameObject::Create("Target");
  target->AddComponent<MeshRenderer>(Mesh::Sphere(1.f),
                                     Material{{1.f, 0.9f, 0.2f, 1.f}, 0.6f, false});
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 30; ++i) {
    auto* go = GameObject::Create("Agent" + std::to_string(i));
    // Odd and even agents take opposite streets, and every second pair runs along x instead of z:
    // agent 0 starts at (-30, 0, -140), agent 2 at (-121.3, 0, -30).
    const float street = (i % 2 ? 30.f : -30.f), along = -140.f + 280.f * (i / 30.f);
    go->transform().SetPosition(i % 4 < 2 ? Vector3{street, 0, along} : Vector3{along, 0, street});
    go->AddComponent<MeshRenderer>(Mesh::Capsule(0.9f, 3.5f),
                                   Material{{0.85f, 0.2f, 0.15f, 1.f}, 0.f, false});
    auto* a = go->AddComponent<NavMeshAgent>();
    a->speed = 6.f;
    a->acceleration = 60.f;
    a->radius = 0.9f;
    a->height = 3.5f;
    agents.push_back(a);
  }
  for (int frame = 0; frame < 60 * 14; ++frame) {
    const float t = static_cast<float>(frame) * kDt * 0.2f;
    const Vector3 at{20.f * std::cos(t), 0.f, 20.f * std::sin(t)};
    target->transform().SetPosition(at + Vector3{0, 1, 0});
    // The index shifts each agent's turn, so it gets a new goal every 18 frames (0.3 s) and only
    // one or two of the 30 ask for a path in the same frame.
    for (std::size_t i = 0; i < agents.size(); ++i)
      if ((frame + static_cast<int>(i)) % 18 == 0) agents[i]->SetDestination(at);
    world.Step(kDt);
  }
  int written = 0;
  camera->transform().SetPosition({-20.f, 150.f, -95.f});
  camera->transform().LookAt({-20.f, 0.f, -5.f});
  written += Shoot(world, render, out / "nav_overview.png");
  camera->transform().SetPosition({-10.f, 55.f, -60.f});
  camera->transform().LookAt({0.f, 0.f, -5.f});
  written += Shoot(world, render, out / "nav_chase.png");
  if (argc > 2) {  // a look from straight above a point: nav_shots DIR X,Z
    float x = 0, z = 0;
    // Text that does not parse leaves the coordinates at 0, which looks down on the origin.
    std::sscanf(argv[2], "%f,%f", &x, &z);
    // The 1 m offset in z keeps the view direction from being exactly vertical, where a look-at
    // has no defined roll.
    camera->transform().SetPosition({x, 70.f, z - 1.f});
    camera->transform().LookAt({x, 0.f, z});
    // The exit code compares with 2, so a good extra picture adds nothing and a failed one takes 1
    // away.
    written += Shoot(world, render, out / "nav_above.png") ? 0 : -1;
  }
  std::printf("nav_shots: %d pictures in %s\n", written, out.string().c_str());
  return written == 2 ? 0 : 1;
}
