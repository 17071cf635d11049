// The way to the goal: the nearest objective marker of the minimap, its distance over it while in
// sight, an arrow at the screen's edge while not, and nothing while the map is down or a cut
// scene holds the picture.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/Minimap.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/missions/GoalPointer.h"
#include "game/scenes/UiKit.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

// A camera, a robot, a map and the pointer with its two panels, wired by hand. A test places
// goals, runs a frame and reads which of the two panels is shown and what it says.
class GoalPointerTest : public ::testing::Test {
 protected:
  GoalPointerTest() {
    // The size is fixed because the edge checks below count with 1280 and 720.
    Screen::SetSize(1280, 720);
    auto* eye = GameObject::Create("MainCamera");
    eye->tag = "MainCamera";
    // The camera keeps its default rotation and looks along +z, so a goal at z = 50 lies ahead and
    // one at z = -80 behind.
    eye->transform().SetPosition({0.f, 2.f, -6.f});
    eye->AddComponent<Camera>()->fieldOfView = 60.f;
    // The robot stays at the origin and distances are measured from it, not from the camera: the
    // goal at z = 50 reads 50 m, although the camera stands 6 m further back.
    player = GameObject::Create("Robot");
    map = GameObject::Create("Map");

    GameObject* canvas = ui::Canvas("Canvas");
    GameObject* way = ui::Node(canvas, "GoalPointer", std::nullopt);
    pointer = way->AddComponent<GoalPointer>();
    pointer->players = {player};
    pointer->map = map;
    GameObject* badge =
        ui::Panel(way, "EdgeBadge", ui::kPanel, ui::Centred(0.5f, 0.5f, 0, 0, 100, 100));
    pointer->edgeBadge = badge;
    pointer->edgeArrow = ui::Label(badge, "Arrow", "", 40.f);
    pointer->edgeDistance = ui::Label(badge, "Distance", "", 20.f);
    GameObject* tag = ui::Panel(way, "OverTag", ui::kPanel, ui::Centred(0.5f, 0.5f, 0, 0, 120, 40));
    pointer->overTag = tag;
    pointer->overDistance = ui::Label(tag, "Distance", "", 20.f);
    // Both panels start hidden, so one that is seen later was shown by the pointer.
    badge->SetActive(false);
    tag->SetActive(false);
  }

  GameObject* Goal(const std::string& name, Vector3 at, bool objective = true) {
    auto* goal = GameObject::Create(name);
    goal->transform().SetPosition(at);
    // clampToEdge is what tells an objective from a mere landmark: the pointer passes over markers
    // that have it off.
    goal->AddComponent<MinimapMarker>()->clampToEdge = objective;
    return goal;
  }
  Vector2 BadgeAt() const {
    return pointer->edgeBadge->GetComponent<RectTransform>()->screenPosition();
  }
  bool BadgeShown() const { return pointer->edgeBadge->activeSelf(); }
  bool TagShown() const { return pointer->overTag->activeSelf(); }

  TestWorld w;
  GameObject* player = nullptr;
  GameObject* map = nullptr;
  GoalPointer* pointer = nullptr;
};

TEST_F(GoalPointerTest, AGoalInSightCarriesItsDistanceAndOneOutOfSightAnArrowAtTheEdge) {
  const struct {
    const char* where;
    Vector3 at;
    bool inSight;
    const char* arrow;
    // The texts are rounded: (120, 0, 10) is 120.4 m away and reads 120 m, (-40, 0, 5) is 40.3 m
    // away and reads 40 m.
    const char* distance;
  } cases[] = {
      {"ahead", {0.f, 0.f, 50.f}, true, "", "50 m"},
      {"far to the right", {120.f, 0.f, 10.f}, false, "→", "120 m"},
      {"to the left", {-40.f, 0.f, 5.f}, false, "←", "40 m"},
      {"behind", {0.f, 0.f, -80.f}, false, "↓", "80 m"},
      {"far ahead", {0.f, 0.f, 1500.f}, true, "", "1.5 km"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    GameObject* goal = Goal("Goal", c.at);
    // The pointer does its work during a frame, so a goal just placed has no effect until one has
    // run.
    w.Frame();
    EXPECT_EQ(pointer->goal(), goal);
    EXPECT_EQ(pointer->goalInSight(), c.inSight);
    // Exactly one of the panels is up while there is a goal: the tag over it in sight, the badge
    // at the edge out of sight.
    EXPECT_EQ(TagShown(), c.inSight);
    EXPECT_EQ(BadgeShown(), !c.inSight);
    if (c.inSight) {
      EXPECT_EQ(pointer->overDistance->text, c.distance);
    } else {
      EXPECT_EQ(pointer->edgeArrow->text, c.arrow);
      EXPECT_EQ(pointer->edgeDistance->text, c.distance);
      // On the screen's rim, never off it.
      const Vector2 at = BadgeAt();
      const float margin = pointer->edgeMargin;
      // One side is enough, since a badge on the left or right rim may stand at any height. The
      // pixel of slack allows for rounding.
      EXPECT_TRUE(std::abs(at.x - margin) < 1.f || std::abs(at.x - (1280.f - margin)) < 1.f ||
                  std::abs(at.y - margin) < 1.f || std::abs(at.y - (720.f - margin)) < 1.f)
          << at.x << ", " << at.y;
    }
    // A goal left behind would compete with the next one: the goal 50 m ahead is nearer than the
    // one 120 m to the right and would win.
    Destroy(goal);
    w.Frame();
  }
}

TEST_F(GoalPointerTest, ThePointerFollowsTheNearestObjectiveOnly) {
  Goal("Landmark", {0.f, 0.f, 5.f}, false);  // on the map, but no goal
  GameObject* far = Goal("Far", {0.f, 0.f, 90.f});
  // About 36 m away (30 and 20 along the axes) against 90 m for the far one. The landmark, at 5 m,
  // is nearer than both and must still lose.
  GameObject* near = Goal("Near", {30.f, 0.f, 20.f});
  w.Frame();
  EXPECT_EQ(pointer->goal(), near);
  near->SetActive(false);  // reached: its marker goes off the map
  w.Frame();
  EXPECT_EQ(pointer->goal(), far);
  far->SetActive(false);
  w.Frame();
  EXPECT_EQ(pointer->goal(), nullptr);
  EXPECT_FALSE(BadgeShown());
  EXPECT_FALSE(TagShown());
}

TEST_F(GoalPointerTest, NothingShowsWithoutTheMapOrUnderACutScene) {
  // Far to the right and out of sight, so the badge alone tells whether the pointer is showing
  // anything.
  Goal("Goal", {100.f, 0.f, 0.f});
  w.Frame();
  ASSERT_TRUE(BadgeShown());
  map->SetActive(false);  // the controls are hidden: a dialog, a transformation
  w.Frame();
  EXPECT_FALSE(BadgeShown());
  // The goal itself is dropped too, not just the panels, so goal() is null while the map is down.
  EXPECT_EQ(pointer->goal(), nullptr);
  map->SetActive(true);
  w.Frame();
  EXPECT_TRUE(BadgeShown());
  // A cut-scene camera draws over the gameplay camera.
  auto* cut = GameObject::Create("CutSceneCam");
  // The gameplay camera keeps its default depth, so 10 puts this one on top.
  cut->AddComponent<Camera>()->depth = 10.f;
  w.Frame();
  EXPECT_FALSE(BadgeShown());
  cut->SetActive(false);
  w.Frame();
  EXPECT_TRUE(BadgeShown());
  // No robot shown (the flying car, the death scene): nothing to measure from.
  player->SetActive(false);
  // The robot is the only entry in players; with it inactive, the pointer has no one to measure
  // from and hides.
  w.Frame();
  EXPECT_FALSE(BadgeShown());
}

TEST(GoalPointerText, ArrowsAndDistances) {
  // Eight arrows share the circle in sectors of 45 degrees, so the border between right and
  // up-right lies at 22.5 degrees, a slope of 0.414. The last two rows stand on either side of it:
  // 0.4 is still right, 0.42 is up-right.
  const struct {
    Vector2 d;
    const char* arrow;
  } arrows[] = {{{1, 0}, "→"},    {{1, 1}, "↗"},    {{0, 1}, "↑"},  {{-1, 1}, "↖"},
                {{-1, 0}, "←"},   {{-1, -1}, "↙"},  {{0, -1}, "↓"}, {{1, -1}, "↘"},
                {{1, 0.4f}, "→"}, {{1, 0.42f}, "↗"}};
  for (const auto& a : arrows)
    EXPECT_EQ(GoalPointer::ArrowFor(a.d), a.arrow) << a.d.x << "," << a.d.y;
  // Metres are rounded to whole numbers below 1000, and from 1000 on the text changes to
  // kilometres with one decimal: 2460 m is 2.46 km and reads 2.5 km.
  EXPECT_EQ(GoalPointer::DistanceText(7.4f), "7 m");
  EXPECT_EQ(GoalPointer::DistanceText(999.4f), "999 m");
  EXPECT_EQ(GoalPointer::DistanceText(1000.f), "1.0 km");
  EXPECT_EQ(GoalPointer::DistanceText(2460.f), "2.5 km");
}

}  // namespace
}  // namespace mc::test
