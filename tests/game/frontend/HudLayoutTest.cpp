// The HUD of a level in every state a player meets (robot, armed, offered a pick-up, carrying,
// flying, car flying and driving, the check-point course, a cut scene), on a 16:9 window, a
// 20:9 phone and a 4:3 tablet, the phones held upright too: every control and marker on it stays on
// the screen, no two of them cross (the goal pointer included, wherever the goal lies), and the
// pause button is a finger's size on a phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Minimap.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/missions/GoalPointer.h"
#include "game/missions/PickUpHandler.h"
#include "game/vehicles/CheckPointCourse.h"
#include "tests/support/GameLevelTest.h"

namespace mc::test {
namespace {

struct Aspect {
  int width, height;
  const char* name;
};
constexpr Aspect kAspects[] = {{1280, 720, "16:9 window"},
                               {2400, 1080, "20:9 phone"},
                               {1024, 768, "4:3 tablet"},
                               {1080, 2400, "20:9 phone held upright"},
                               {720, 1280, "16:9 phone held upright"}};

struct Element {
  std::string path;
  Rect rect;
};

// Parts of the HUD that are no control but must not be covered or cover one.
bool IsMarker(const std::string& name) {
  static const std::set<std::string> markers = {"HealthBar",     "KillCounter", "Map",
                                                "CheckPointBar", "EdgeBadge",   "OverTag",
                                                "Gauge",         "HealthGain",  "WaveBanner"};
  return markers.count(name) > 0;
}

bool IsControl(const GameObject& o) {
  if (o.name == "TouchPad") return false;  // the look area under every other control
  if (auto* b = o.GetComponent<Button>()) return b->enabled() && b->interactable;
  if (auto* s = o.GetComponent<Slider>()) return s->enabled() && s->interactable;
  return o.GetComponent<VirtualJoystick>() != nullptr;
}

void Collect(GameObject* o, std::vector<Element>& out) {
  if (!o->activeInHierarchy()) return;
  auto* rt = o->GetComponent<RectTransform>();
  if (rt && (IsControl(*o) || IsMarker(o->name))) {
    out.push_back({o->path(), rt->screenRect()});
    return;  // its own parts belong to it
  }
  for (const auto& child : o->children()) Collect(child.get(), out);
}

std::vector<Element> Shown() {
  std::vector<Element> out;
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) Collect(root, out);
  return out;
}

bool Cross(const Rect& a, const Rect& b) {
  const float slack = 1.f;
  return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width &&
         a.y + slack < b.y + b.height && b.y + slack < a.y + a.height;
}

bool OnScreen(const Rect& r) {
  const float slack = 1.f;
  return r.x >= -slack && r.y >= -slack && r.x + r.width <= Screen::width + slack &&
         r.y + r.height <= Screen::height + slack;
}

// "a and b" for two that cross, "a off the screen" for one out of it.
std::vector<std::string> Faults(const std::vector<Element>& shown) {
  std::vector<std::string> found;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (!OnScreen(shown[i].rect)) found.push_back(shown[i].path + " off the screen");
    for (std::size_t j = i + 1; j < shown.size(); ++j)
      if (Cross(shown[i].rect, shown[j].rect))
        found.push_back(shown[i].path + " and " + shown[j].path);
  }
  return found;
}

// The first component of type T in the level, shown or not.
template <class T>
T* InLevel() {
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
    if (T* found = root->GetComponentInChildren<T>(true)) return found;
  return nullptr;
}

class HudLayout : public GameLevelTest {
 protected:
  // Runs `state` on each screen shape.
  template <class Fn>
  void OnEachScreen(Fn&& state) {
    for (const Aspect& a : kAspects) {
      SCOPED_TRACE(a.name);
      Screen::SetSize(a.width, a.height);
      state();
    }
  }
  void TearDown() override {
    Screen::SetSize(1280, 720);
    GameLevelTest::TearDown();
  }
  void Check(const char* state, std::size_t atLeast = 3) {
    SCOPED_TRACE(state);
    const std::vector<Element> shown = Shown();
    EXPECT_GE(shown.size(), atLeast);
    for (const std::string& f : Faults(shown)) ADD_FAILURE() << f;
  }
  // The goal all round the camera (ahead, to each side, behind, above and below): the badge
  // that points the way keeps clear of every control.
  // Where the level has a goal on the map's rim (`required`: it must).
  void GoalAllRound(bool required) {
    GoalPointer* pointer = InLevel<GoalPointer>();
    ASSERT_NE(pointer, nullptr);
    w.Frame();
    GameObject* goal = pointer->goal();
    if (required) {
      ASSERT_NE(goal, nullptr);
    }
    if (!goal) return;
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Vector3 home = goal->transform().position();
    for (int step = 0; step < 16; ++step)
      for (float up : {-0.8f, 0.f, 0.8f}) {
        const float a = static_cast<float>(step) * 22.5f * math::Deg2Rad;
        const Transform& view = cam->transform();
        const Vector3 dir = math::Normalized(view.right() * std::sin(a) +
                                             view.forward() * std::cos(a) + math::Up * up);
        goal->transform().SetPosition(view.position() + dir * 60.f);
        w.Frame();
        SCOPED_TRACE("goal " + std::to_string(step * 22.5f) + " degrees round, up " +
                     std::to_string(up));
        for (const std::string& f : Faults(Shown())) ADD_FAILURE() << f;
      }
    goal->transform().SetPosition(home);
    w.Frame();
  }
  void Robot(int level) {
    Play(level);
    TakeControl();
    w.Frames(5);
  }
};

TEST_F(HudLayout, OnFootArmedAndCarrying) {
  OnEachScreen([&] {
    Robot(1);
    Check("robot");
    GoalAllRound(true);
    // At the victim: the pick-up button beside the robot's controls.
    GameObject* victim = GameObject::Find("LevelHandler/Level1/LevelContent/PersonHit/Victim");
    ASSERT_NE(victim, nullptr);
    gameplay->robot()->transform().SetPosition(victim->transform().TransformPoint({0, 0.3f, 1.4f}));
    w.Frames(3);
    ASSERT_TRUE(Active("Canvas/GpUiManager/PickUp"));
    Check("offered a pick-up", 2);
    Click("Canvas/GpUiManager/PickUp");
    w.Seconds(2);
    Check("carrying");
    GoalAllRound(false);

    Robot(3);
    Check("armed");
    GoalAllRound(false);
  });
}

TEST_F(HudLayout, FlyingAndInTheCar) {
  OnEachScreen([&] {
    Robot(1);
    Click("Canvas/GpUiManager/Fly");
    w.Seconds(1.5);
    ASSERT_TRUE(Active("Canvas/GpUiManager/Transform"));
    Check("robot flying");
    Click("Canvas/GpUiManager/Transform");
    w.Seconds(1.5);
    ASSERT_TRUE(Active("Canvas/GpUiManager/FlyingControls"));
    Check("car flying");
    GoalAllRound(false);
  });
}

TEST_F(HudLayout, TheCarOnTheGroundAndTheCheckPointCourse) {
  OnEachScreen([&] {
    Play(20);
    w.Seconds(14);  // the car on the ground, the driving lesson on
    ASSERT_TRUE(Active("Canvas/GpUiManager/FlyingControls"));
    Check("car driving");
    // The course as it shows after the lesson: its bar over the car's controls.
    CheckPointCourse* course = InLevel<CheckPointCourse>();
    ASSERT_NE(course, nullptr);
    for (GameObject* o = course->checkPointBar.get(); o; o = o->parent()) o->SetActive(true);
    w.Frame();
    Check("check-point course");
  });
}

TEST_F(HudLayout, ACutSceneShowsNoControl) {
  OnEachScreen([&] {
    Play(1);
    w.Seconds(9.3);
    for (const Element& e : Shown()) ADD_FAILURE() << e.path << " over the cut scene";
  });
}

TEST_F(HudLayout, PauseIsAFingersSizeOnAPhone) {
  // A 20:9 phone of 6.4 inches across the diagonal shows about 412 pixels an inch; 48 dp (a
  // finger's target) is 48/160 of an inch.
  Screen::SetSize(2400, 1080);
  Robot(3);
  GameObject* pause = GameObject::Find("Canvas/GpUiManager/Pause");
  ASSERT_NE(pause, nullptr);
  const Rect r = pause->GetComponent<RectTransform>()->screenRect();
  const float dpi = std::hypot(2400.f, 1080.f) / 6.4f;
  const float minimum = 48.f / 160.f * dpi;
  EXPECT_GE(r.width, minimum);
  EXPECT_GE(r.height, minimum);
}

// The stick's knob sits under the finger while it drags within reach, and back at the centre
// once the finger lifts.
TEST_F(HudLayout, TheSticksKnobFollowsTheFinger) {
  Robot(3);
  GameObject* area = GameObject::Find("Canvas/GpUiManager/Joystick");
  ASSERT_NE(area, nullptr);
  auto* stick = area->GetComponent<VirtualJoystick>();
  auto* knob = GameObject::Find("Canvas/GpUiManager/Joystick/JoystickBase/Knob");
  ASSERT_TRUE(stick && knob);
  auto knobAt = [&] {
    w.Frame();
    return knob->GetComponent<RectTransform>()->screenRect().center();
  };
  const Vector2 centre = knobAt();
  // Layout units to pixels, from the knob's own size.
  auto* rect = knob->GetComponent<RectTransform>();
  const float reach = stick->movementRange * rect->screenRect().width / rect->sizeDelta.x;
  const Vector2 finger = centre + Vector2{reach * 0.5f, -reach * 0.3f};
  stick->PointerDown(centre);
  stick->Drag(finger);
  EXPECT_LT(glm::length(knobAt() - finger), 1.f);
  stick->PointerUp();
  EXPECT_LT(glm::length(knobAt() - centre), 1e-3f);
}

// The landmarks' names on the map, with the robot beside each landmark of a level and facing
// each way: no two names cross and each stays inside the round map. The levels differ in their
// markers and where the robot stands.
TEST_F(HudLayout, TheMapsNamesNeverCross) {
  for (int level : {1, 3, 7, 12}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Robot(level);
    Minimap* map = gameplay->minimap.get();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->gameObject()->activeInHierarchy());
    auto* rt = map->GetComponent<RectTransform>();
    GameObject* robot = gameplay->robot();
    ASSERT_NE(robot, nullptr);
    std::vector<Vector3> landmarks;
    for (MinimapMarker* m : MinimapMarker::live())
      if (!m->label.empty()) landmarks.push_back(m->transform().position());
    ASSERT_GE(landmarks.size(), 2u);
    std::size_t mostShown = 0;
    for (const Vector3& landmark : landmarks)
      for (float heading : {0.f, 90.f, 180.f, 270.f}) {
        robot->transform().SetPositionAndRotation(landmark + Vector3{12.f, 0.f, 12.f},
                                                  math::Euler({0.f, heading, 0.f}));
        w.Frame();
        const Rect r = rt->screenRect();
        const auto names = map->PlaceLabels(r, r.height / rt->sizeDelta.y);
        mostShown = std::max(mostShown, names.size());
        const Vector2 half{r.width * 0.5f, r.height * 0.5f};
        for (std::size_t i = 0; i < names.size(); ++i) {
          const Rect& a = names[i].box;
          for (Vector2 corner : {Vector2{a.x, a.y}, Vector2{a.x + a.width, a.y + a.height},
                                 Vector2{a.x + a.width, a.y}, Vector2{a.x, a.y + a.height}}) {
            const Vector2 n = (corner - r.center()) / half;
            EXPECT_LE(glm::dot(n, n), 1.f + 1e-4f) << names[i].marker->label << " off the map";
          }
          for (std::size_t j = i + 1; j < names.size(); ++j)
            EXPECT_FALSE(Cross(a, names[j].box))
                << names[i].marker->label << " and " << names[j].marker->label;
        }
      }
    EXPECT_GE(mostShown, 2u) << "the names are dropped rather than placed";
  }
}

// The test is only as good as its eye: two controls put on each other are found.
TEST_F(HudLayout, ACrossingIsFound) {
  Robot(3);
  EXPECT_TRUE(Faults(Shown()).empty());
  GameObject* aim = GameObject::Find("Canvas/GpUiManager/RobotControls/AutoAim");
  GameObject* fire = GameObject::Find("Canvas/GpUiManager/RobotControls/Fire");
  ASSERT_TRUE(aim && fire);
  aim->GetComponent<RectTransform>()->SetScreenPosition(
      fire->GetComponent<RectTransform>()->screenRect().center());
  EXPECT_EQ(Faults(Shown()).size(), 1u);
  aim->GetComponent<RectTransform>()->SetScreenPosition({-500.f, 100.f});
  EXPECT_EQ(Faults(Shown()).size(), 1u) << "off the screen";
}

}  // namespace
}  // namespace mc::test
