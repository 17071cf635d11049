/*
 * Builds the scene for each of two shows and hands back a function that sets camera, titles and
 * fades for a given time. Both builders lay out the same studio first, then their own canvas, with
 * the black curtain added last. The returned functions hold plain pointers to the scene's objects,
 * so they may be called only while that scene is loaded. A call works everything out from the time
 * alone and keeps no state, so repeating a time gives the same view and titles.
 */
#include "tools/videomaker/Shows.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/RobotBuilder.h"
#include "game/scenes/UiKit.h"

namespace mc::videomaker {

namespace {

// The cubic starts and ends with zero speed: a quarter of the way in it gives 0.0625 * 2.5, about
// 0.16. The clamp holds times outside the range at 0 or 1, which Ramp relies on.
float Smooth(float t) {
  t = std::clamp(t, 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}
// 0 before `from`, 1 after `to`, eased in between.
float Ramp(float t, float from, float to) {
  // `to` must be later than `from`, since equal times would divide by zero. Ramp(1.2, 0.8, 1.6) is
  // halfway through and gives 0.5.
  return Smooth((t - from) / (to - from));
}

void SetAlpha(Text* t, float a) {
  t->color.a = a;
}

struct Studio {
  GameObject* camera = nullptr;
  std::vector<GameObject*> robots;
};

// Dusk over a plaza: a dark ground with lane marks, a skyline of blocks, the four robots in a
// row facing the camera.
Studio BuildStudio() {
  // These settings are global, so the reset keeps one show's values from leaking into the next.
  RenderSettings::Reset();
  RenderSettings::ambientLight = {0.36f, 0.38f, 0.48f, 1.f};
  RenderSettings::skyTopColor = {0.07f, 0.10f, 0.24f, 1.f};
  RenderSettings::skyHorizonColor = {0.85f, 0.45f, 0.25f, 1.f};
  RenderSettings::skyGroundColor = {0.12f, 0.12f, 0.14f, 1.f};
  RenderSettings::fogColor = {0.55f, 0.38f, 0.32f, 1.f};
  RenderSettings::fogStartDistance = 30.f;
  RenderSettings::fogEndDistance = 160.f;
  RenderSettings::shadowDistance = 30.f;

  auto* sun = GameObject::Create("Sun");
  auto* light = sun->AddComponent<Light>();
  light->color = {1.f, 0.78f, 0.58f, 1.f};
  light->intensity = 1.1f;
  sun->transform().SetEulerAngles({28.f, 210.f, 0.f});

  auto* ground = GameObject::Create("Ground");
  ground->AddComponent<MeshRenderer>(Mesh::Box({120.f, 0.2f, 120.f}),
                                     Material{{0.16f, 0.17f, 0.2f, 1.f}});
  // The box is 0.2 high, so a centre at -0.1 puts its top at y = 0, where the robots are placed.
  // The collider has the same size, so they stand on what is drawn.
  ground->transform().SetPosition({0.f, -0.1f, 0.f});
  ground->AddComponent<BoxCollider>()->SetSize({120.f, 0.2f, 120.f});
  for (int i = -6; i <= 6; ++i) {
    auto* mark = GameObject::Create("LaneMark");
    mark->AddComponent<MeshRenderer>(Mesh::Box({0.25f, 0.02f, 2.2f}),
                                     Material{{0.95f, 0.8f, 0.2f, 1.f}, 0.2f});
    // Half the mark's height, so its top is just above the ground and is not hidden by it.
    mark->transform().SetPosition({static_cast<float>(i) * 4.f, 0.01f, -4.f});
    mark->transform().SetEulerAngles({0.f, 90.f, 0.f});
  }
  // The skyline behind the robots, lit windows and all.
  const float heights[] = {18, 30, 24, 40, 22, 34, 16, 28, 36, 20};
  for (int i = 0; i < 10; ++i) {
    float h = heights[i];
    float x = -45.f + static_cast<float>(i) * 10.f;
    auto* block = GameObject::Create("Tower");
    block->AddComponent<MeshRenderer>(Mesh::Box({8.f, h, 8.f}),
                                      Material{{0.22f, 0.24f, 0.32f, 1.f}});
    block->transform().SetPosition({x, h / 2.f, -30.f - static_cast<float>(i % 3) * 6.f});
    // Strips start 3 above the ground and stop short of the roof: a tower 18 high gets them at 3,
    // 7, 11 and 15.
    for (float y = 3.f; y < h - 2.f; y += 4.f) {
      auto* windows = GameObject::Create("Windows");
      windows->AddComponent<MeshRenderer>(Mesh::Box({6.f, 0.6f, 0.1f}),
                                          Material{{1.f, 0.82f, 0.45f, 1.f}, 0.7f});
      // `y` counts from the ground but the block's position is its centre, hence the h / 2. The
      // front face is 4 from the centre, so 4.05 rests the back of a 0.1 thick strip on it.
      windows->transform().SetPosition(block->transform().position() +
                                       Vector3{0.f, y - h / 2.f, 4.05f});
    }
  }

  Studio s;
  // The robots' own rigs steer this stand-in, not the show's camera.
  auto* rigTarget = GameObject::Create("RobotCameraRig");
  const auto& designs = RobotDesigns();
  for (int i = 0; i < static_cast<int>(designs.size()); ++i) {
    GameObject* robot = BuildRobotObject(i, designs[i], rigTarget);
    robot->tag = "Untagged";
    // Facing the camera (+Z), robot 0 on the left of the picture, turned in a little.
    robot->transform().SetPosition({3.3f - static_cast<float>(i) * 2.2f, 0.f, 0.f});
    // 1.5 is the middle of the indices 0 to 3, giving turns of -15, -5, 5 and 15 degrees. The
    // spacing above is centred for four as well, so another number of designs needs both changed.
    robot->transform().SetEulerAngles({0.f, (static_cast<float>(i) - 1.5f) * 10.f, 0.f});
    robot->SetActive(true);
    s.robots.push_back(robot);
  }

  s.camera = GameObject::Create("ShowCamera");
  s.camera->tag = "MainCamera";
  auto* lens = s.camera->AddComponent<Camera>();
  lens->fieldOfView = 42.f;
  lens->farClipPlane = 400.f;
  return s;
}

void Aim(GameObject* camera, const Vector3& from, const Vector3& at) {
  // The position goes first because LookAt turns the camera from where it stands.
  camera->transform().SetPosition(from);
  camera->transform().LookAt(at);
}

// A black sheet over everything, for fades.
Image* Curtain(GameObject* canvas) {
  // Create it after everything it has to cover. The zero alpha is only a start: the show's
  // function sets it on every call.
  auto* img = ui::Panel(canvas, "Curtain", Color::Black())->GetComponent<Image>();
  img->color.a = 0.f;
  return img;
}

std::function<void(float)> BuildIntro() {
  Studio s = BuildStudio();
  auto* canvas = ui::Canvas("Titles");
  // A dark band keeps the titles readable over the lit windows.
  Image* band = ui::Panel(canvas, "TitleBand", Color{0.f, 0.f, 0.f, 0.5f},
                          ui::At(0.5f, 0.5f, 0, 115, 1400, 230))
                    ->GetComponent<Image>();
  band->shape = Image::Shape::Solid;
  Text* title =
      ui::Label(canvas, "Title", "MECH CITY", 112.f, ui::At(0.5f, 0.5f, 0, 150, 1100, 150));
  title->bold = true;
  title->color = ui::kAccent;
  Text* studio =
      ui::Label(canvas, "Studio", "a Talvex game", 34.f, ui::At(0.5f, 0.5f, 0, 55, 700, 60));
  Image* curtain = Curtain(canvas);
  GameObject* camera = s.camera;
  return [=](float t) {
    // A slow push in from low and wide, with a little drift to the side.
    float k = Smooth(t / 4.f);
    Vector3 from{math::Lerp(3.5f, -1.2f, k), math::Lerp(0.8f, 1.9f, k), math::Lerp(14.f, 8.5f, k)};
    Aim(camera, from, {0.f, math::Lerp(1.6f, 2.4f, k), 0.f});
    // The band starts before the title so the letters never appear on the bare background; its
    // full strength is 0.5, not 1.
    band->color.a = 0.5f * Ramp(t, 0.8f, 1.6f);
    SetAlpha(title, Ramp(t, 1.0f, 1.8f));
    // Growth runs on to 2.2 s, after the title is fully visible at 1.8 s, so it still moves a
    // little once it can be read.
    float grow = 0.92f + 0.08f * Ramp(t, 1.0f, 2.2f);
    title->gameObject()->transform().SetLocalScale({grow, grow, 1.f});
    SetAlpha(studio, Ramp(t, 1.8f, 2.5f));
    // The first term fades in from black, the second fades out, and the larger wins. The picture
    // is clear from 0.5 to 3.45 s; at 30 frames a second the last frame, at 3.97 s, is about 99%
    // black.
    curtain->color.a = std::max(1.f - Ramp(t, 0.f, 0.5f), Ramp(t, 3.45f, 4.f));
  };
}

std::function<void(float)> BuildAdvert() {
  Studio s = BuildStudio();
  auto* canvas = ui::Canvas("Titles");
  Image* band = ui::Panel(canvas, "CaptionBand", Color{0.f, 0.f, 0.f, 0.5f},
                          ui::At(0.5f, 0.f, 0, 95, 1400, 150))
                    ->GetComponent<Image>();
  band->shape = Image::Shape::Solid;
  Text* first =
      ui::Label(canvas, "First", "FOUR ROBOTS", 80.f, ui::At(0.5f, 0.f, 0, 95, 1100, 110));
  first->bold = true;
  Text* second =
      ui::Label(canvas, "Second", "ONE CITY TO SAVE", 80.f, ui::At(0.5f, 0.f, 0, 95, 1100, 110));
  second->bold = true;
  second->color = ui::kAccent;
  auto* banner = ui::Panel(canvas, "Banner", ui::kAccentDark, ui::At(0.5f, 1.f, 60, -50, 460, 64));
  Text* brand = ui::Label(banner, "Brand", "MECH CITY  -  play free", 30.f);
  brand->bold = true;
  Image* bannerImage = banner->GetComponent<Image>();
  Image* curtain = Curtain(canvas);
  GameObject* camera = s.camera;
  return [=](float t) {
    // Half a turn around the line of robots.
    float a = math::Lerp(-40.f, 40.f, Smooth(t / 5.f)) * math::Deg2Rad;
    Vector3 from{std::sin(a) * 9.f, 1.6f + 0.5f * std::sin(t * 1.3f), std::cos(a) * 9.f};
    Aim(camera, from, {0.f, 1.5f, 0.f});
    band->color.a = 0.5f * Ramp(t, 0.2f, 0.7f);
    // Both captions stand in the same place, so the first must be gone at 2.5 s, exactly when the
    // second begins to show.
    SetAlpha(first, Ramp(t, 0.3f, 0.8f) * (1.f - Ramp(t, 2.2f, 2.5f)));
    SetAlpha(second, Ramp(t, 2.5f, 3.0f));
    float b = Ramp(t, 0.6f, 1.1f);
    // The banner's panel and its text have separate colours, so both need the same alpha to fade
    // as one.
    bannerImage->color.a = b;
    SetAlpha(brand, b);
    curtain->color.a = std::max(1.f - Ramp(t, 0.f, 0.4f), Ramp(t, 4.6f, 5.f));
  };
}

}  // namespace

// The builders are stored, not called, so no scene exists until a show is recorded. Lengths here
// must agree with the times written into the builders: a shorter one would cut off the closing
// fade, a longer one would hold on black.
std::vector<Show> Shows() {
  return {
      Show{"Talvex.mp4", 4.f, "introSting", BuildIntro},
      Show{"RewardedClip.mp4", 5.f, "adJingle", BuildAdvert},
  };
}

}  // namespace mc::videomaker
