// Pictures of the city's life, rendered through the offscreen GL context:
//   citylife_shots [OUTPUT_FOLDER]   (default: citylife-shots)
// cars.png, car_closeup.png and car_closeup_later.png (every kind, crashed ones, wheels rolling),
// people.png (builds and outfits), poses.png (every pose), and from level 1 of the game
// street_robot_view.png (the robot on a pavement with the traffic going by, through the game's own
// camera and HUD), street_from_above.png and street_gunfire.png (the people near the shots
// running).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/EngineSystems.h"
#include "engine/app/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/harness/TargetFinder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "game/citylife/Pedestrian.h"
#include "game/citylife/PersonPose.h"
#include "game/flow/GamePlayManager.h"
#include "game/hero/HeroCamera.h"
#include "game/hero/ShakeCamera.h"
#include "game/scenes/CarBuilder.h"
#include "game/scenes/CityBuilder.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/PersonBuilder.h"
#include "game/scenes/RobotBuilder.h"
#include "game/services/GunfireNoise.h"
#include "game/state/GameConstants.h"
#include "game/vehicles/CarModel.h"
#include "game/vehicles/TrafficDriver.h"

using namespace mc;

namespace {

constexpr float kDt = 1.f / 60.f;

// The step count is truncated, so a remainder shorter than kDt is not run.
void Run(World& world, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) world.Step(kDt);
}

// The capture is requested before the step whose frame it should take, so each picture also moves
// the world on by one frame. A failed read or write is reported and returns false; callers add the
// result to their count, where a written picture is 1.
bool Capture(World& world, RenderSystem& render, const std::filesystem::path& file) {
  render.CaptureNextFrame();
  world.Step(kDt);
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!render.ReadFrame(rgba, w, h) || !WritePng(file.string(), rgba, w, h)) {
    std::fprintf(stderr, "citylife_shots: could not write %s\n", file.string().c_str());
    return false;
  }
  std::printf("%s\n", file.string().c_str());
  return true;
}

// Sets the camera's transform once and does not hold it there, so whatever else steers the camera
// must be off first, as InGame arranges.
void Frame(GameObject* camera, const Vector3& from, const Vector3& at) {
  camera->transform().SetPosition(from);
  camera->transform().LookAt(at);
}

// The builders' line-ups, on the plaza of a city without its life.
int LineUps(const std::filesystem::path& out) {
  // Declared before the engine, which is built on it, and so destroyed after it.
  World world;
  EngineOptions options;
  options.frames = true;
  EngineSystems engine(world, options);
  // Without a GL context there is nothing to draw. The 0 keeps main's total below 8, so the
  // program exits with 1; InGame makes the same check silently, since the reason is already
  // printed here.
  if (!engine.platform().hasGpu()) {
    std::fprintf(stderr, "citylife_shots: no GL context: %s\n", engine.platform().error().c_str());
    return 0;
  }
  RenderSystem& render = engine.platform().render();
  BuildCity(GameObject::Create("Environment"));
  auto* camera = GameObject::Create("MainCamera");
  camera->tag = "MainCamera";
  SetUpGameplayCamera(camera);
  int written = 0;

  const CarKind kinds[] = {CarKind::Sedan,  CarKind::Hatchback, CarKind::Van,       CarKind::Taxi,
                           CarKind::Police, CarKind::Ambulance, CarKind::FireEngine};
  const Color paints[] = {
      {0.78f, 0.18f, 0.16f, 1.f}, {0.20f, 0.36f, 0.70f, 1.f}, {0.92f, 0.92f, 0.9f, 1.f}};
  auto* cars = GameObject::Create("Cars");
  float x = -14.f;
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    // The last flag is set from index 4 on: the police car, ambulance and fire engine. It depends
    // on the order of kinds, so a kind added in the middle needs this test changed.
    CarLook look{kinds[i], paints[i % 3], false, i >= 4};
    GameObject* car = BuildCar(look, CarKindName(kinds[i]), &cars->transform());
    car->transform().SetPositionAndRotation({x, 0.025f, 6.f}, math::Euler(0.f, 150.f, 0.f));
    car->GetComponent<CarModel>()->SetRollingSpeed(4.f);
    car->GetComponent<CarModel>()->SetSteerAngle(i % 2 ? 20.f : -20.f);
    CarLook wreck = look;
    wreck.damaged = true;
    wreck.sirensOn = false;
    GameObject* crashed =
        BuildCar(wreck, std::string("crashed ") + CarKindName(kinds[i]), &cars->transform());
    // The wreck shares its twin's x but stands at z -3 instead of 6, in the row nearer the camera
    // of cars.png.
    crashed->transform().SetPositionAndRotation({x, 0.025f, -3.f}, math::Euler(0.f, 150.f, 0.f));
    // The wider gap comes before the last kind, the fire engine. With seven kinds the test holds
    // at i = 5, so x runs -14, -9.4, -4.8, -0.2, 4.4, 9 and then 15.
    x += i + 2 == std::size(kinds) ? 6.f : 4.6f;
  }
  Run(world, 0.5f);
  Frame(camera, {1.f, 6.5f, -13.f}, {1.f, 0.f, 3.f});
  written += Capture(world, render, out / "cars.png");
  Frame(camera, {-17.6f, 0.9f, 3.9f}, {-14.f, 0.45f, 6.f});  // the sedan, side on
  written += Capture(world, render, out / "car_closeup.png");
  // Four frames later the wheels, rolling at 4 m/s, have turned about 45 degrees.
  Run(world, 0.05f);
  // The 0.05 s above is three steps, and the one inside Capture is the fourth.
  written += Capture(world, render, out / "car_closeup_later.png");
  // The next line-up uses the same ground, and the wrecks at z -3 would stand between its camera
  // at z -9 and the people.
  cars->SetActive(false);

  // People: every build in every outfit.
  auto* people = GameObject::Create("People");
  const Outfit outfits[] = {Outfit::Casual, Outfit::Suit,  Outfit::Dress,       Outfit::Hoodie,
                            Outfit::Police, Outfit::Medic, Outfit::Firefighter, Outfit::Worker};
  const PersonBuild builds[] = {PersonBuild::Slim, PersonBuild::Average, PersonBuild::Broad,
                                PersonBuild::Child};
  const Color tops[] = {{0.72f, 0.20f, 0.18f, 1.f},
                        {0.20f, 0.21f, 0.23f, 1.f},
                        {0.16f, 0.52f, 0.54f, 1.f},
                        {0.20f, 0.21f, 0.23f, 1.f}};
  // Outfits run along x from -7 to 7 and builds along z from 0 to 6, two metres apart: 8 by 4, so
  // 32 people.
  for (std::size_t o = 0; o < std::size(outfits); ++o)
    for (std::size_t b = 0; b < std::size(builds); ++b) {
      PersonLook look;
      look.outfit = outfits[o];
      look.build = builds[b];
      // Neighbours in a row or column are one index apart, so they are given different colours
      // although tops 1 and 3 are equal.
      look.top = tops[(o + b) % 4];
      look.bottom = {0.26f, 0.38f, 0.58f, 1.f};
      // These tests go by position in the arrays: o == 2 is the dress, b == 2 the broad build and
      // b == 3 the child. The dress is tested first, so a broad person in one has long hair and is
      // bald in the other outfits.
      look.hairStyle = o == 2 ? HairStyle::Long : (b == 2 ? HairStyle::Bald : HairStyle::Short);
      look.mask = outfits[o] == Outfit::Hoodie && b != 3;
      look.skin = b % 2 ? Color{0.60f, 0.42f, 0.30f, 1.f} : Color{0.87f, 0.68f, 0.55f, 1.f};
      GameObject* p = BuildPerson(look, "Person", &people->transform());
      p->transform().SetPositionAndRotation({-7.f + 2.f * o, 0.025f, 2.f * b},
                                            math::Euler(0.f, 180.f, 0.f));
    }
  Run(world, 0.5f);
  Frame(camera, {0.f, 4.5f, -9.f}, {0.f, 0.9f, 3.f});
  written += Capture(world, render, out / "people.png");
  people->SetActive(false);

  // Poses, side on.
  auto* poses = GameObject::Create("Poses");
  using Pose = PersonPose::Pose;
  const Pose all[] = {Pose::Stand, Pose::Walk, Pose::Run, Pose::Flee,    Pose::Stumble,
                      Pose::Fall,  Pose::Lie,  Pose::Sit, Pose::Carried, Pose::HandsUp};
  for (std::size_t i = 0; i < std::size(all); ++i) {
    PersonLook look;
    look.top = tops[i % 4];
    GameObject* p = BuildPerson(look, PersonPose::ClipOf(all[i]), &poses->transform());
    // Ten poses 1.4 m apart fill x from -6.3 to 6.3. The carried one is lifted to 1.2 m, since
    // nobody is there to hold it.
    p->transform().SetPositionAndRotation(
        {-6.3f + 1.4f * i, all[i] == Pose::Carried ? 1.2f : 0.025f, 2.f},
        math::Euler(0.f, 240.f, 0.f));
    p->GetComponent<PersonPose>()->Play(all[i], all[i] == Pose::Fall ? 0.2f : 0.f);
  }
  Run(world, 1.3f);
  Frame(camera, {0.f, 2.4f, -5.5f}, {0.f, 0.7f, 2.f});
  written += Capture(world, render, out / "poses.png");
  return written;
}

// A level of the game: the robot on the pavement of a busy street, and the street from above.
int InGame(const std::filesystem::path& out) {
  World world;
  EngineOptions options;
  options.frames = true;
  EngineSystems engine(world, options);
  if (!engine.platform().hasGpu()) return 0;
  RenderSystem& render = engine.platform().render();
  RegisterGameScenes();
  PlayerPrefs::SetInt("Active", 0);
  // The level is chosen through global state, so it has to be set before the scene is loaded.
  GameConstants::currentLevel = 1;
  GameConstants::PlayLevel = true;
  world.LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
  // Long enough to pass the loading screen and reach the objective. If its button is not found,
  // the run goes on without a click.
  Run(world, 9.3f);
  if (GameObject* ok = FindTarget("op:OkButtonClicked", false)) ok->GetComponent<Button>()->Click();
  Run(world, 1.f);
  auto* gameplay = GameObject::Find("GamePlayManager")->GetComponent<GamePlayManager>();
  GameObject* robot = gameplay->robot();
  // On the pavement east of the plaza, looking north up the two-way street beside it.
  const Vector3 spot{38.6f, 0.16f, -20.f};
  auto* body = robot->GetComponent<Rigidbody>();
  body->SetPosition(spot);
  body->SetRotation(math::Euler(0.f, -24.f, 0.f));
  // These pointers are gathered once and read at every step of the wait below, so the cars and
  // people must outlive it.
  auto cars =
      GameObject::Find("Environment/CityLife/Traffic")->GetComponentsInChildren<TrafficDriver>();
  auto people =
      GameObject::Find("Environment/CityLife/Pedestrians")->GetComponentsInChildren<Pedestrian>();
  // Until cars come along the street ahead and people walk near by.
  auto busy = [&] {
    // With spot at x 38.6, z -20, a car counts between x 25 and 35 and between z -12 and 5. A
    // person counts within 25 m of spot and beyond z -18.
    int carsAhead = 0, peopleNear = 0;
    for (auto* c : cars) {
      const Vector3 p = c->transform().position();
      carsAhead += std::fabs(p.x - 30.f) < 5.f && p.z - spot.z > 8.f && p.z - spot.z < 25.f;
    }
    for (auto* p : people) {
      const Vector3 at = p->transform().position();
      peopleNear += glm::length(at - spot) < 25.f && at.z > spot.z + 2.f;
    }
    return carsAhead >= 1 && peopleNear >= 2;
  };
  Run(world, 2.f);
  // Waits at most 120 s of game time. A street that never gets busy is photographed as it is and
  // does not count as a failure.
  for (int i = 0; i < static_cast<int>(120.f / kDt) && !busy(); ++i) world.Step(kDt);
  int written = Capture(world, render, out / "street_robot_view.png");
  // The same streets from above.
  GameObject* camera = gameplay->playerCam.get();
  // Both camera components are switched off so that the view stays where Frame puts it for the
  // last two pictures.
  robot->GetComponent<HeroCamera>()->SetEnabled(false);
  if (auto* shake = camera->GetComponent<ShakeCamera>()) shake->SetEnabled(false);
  // Without the HUD, from over the plaza's corner.
  GameObject* hud = GameObject::Find("Canvas");
  if (hud) hud->SetActive(false);
  // Works out to a camera at (22.6, 30.16, -34) looking at (31.6, 0.16, -11).
  Frame(camera, spot + Vector3{-16.f, 30.f, -14.f}, spot + Vector3{-7.f, 0.f, 9.f});
  Run(world, kDt);
  written += Capture(world, render, out / "street_from_above.png");
  // Gunfire on the plaza: the people near it run.
  GunfireNoise::Raise({24.f, 1.f, -4.f});
  // Gives the people a second to react. The camera has not moved since street_from_above.png, so
  // the two pictures can be compared.
  Run(world, 1.f);
  written += Capture(world, render, out / "street_gunfire.png");
  if (hud) hud->SetActive(true);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = argc > 1 ? argv[1] : "citylife-shots";
  std::filesystem::create_directories(out);
  Log::SetEchoToStderr(false);
  int written = LineUps(out);
  // A separate statement, because in LineUps(out) + InGame(out) either call could run first. Here
  // the first world is gone before the second is made.
  written += InGame(out);
  // Five pictures from LineUps and three from InGame. Adding or dropping one means changing this
  // number, or a full set exits with 1.
  return written == 8 ? 0 : 1;
}
