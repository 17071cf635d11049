// Kind "checkPointCourse": the rings the flying car flies through, in order, one shown at a time,
// with a bar that counts them. The group holds one marker per point, "Point0", "Point1", ...; a
// point's ring faces its "yaw" when given, else along the course from the point before.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Minimap.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/LevelModel.h"
#include "game/scenes/ContentFields.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelContentKinds.h"
#include "game/scenes/levelcontent/SceneLookup.h"
#include "game/vehicles/CheckPoint.h"
#include "game/vehicles/CheckPointCourse.h"

namespace mc {

namespace {

constexpr Color kRing{1.f, 0.62f, 0.10f, 1.f};
constexpr Color kRingLight{0.45f, 0.95f, 1.f, 1.f};

// A ring of `radius` in its XY plane (it is flown through along Z), from box segments.
Mesh::Ptr RingMesh(float radius, float tube, int segments, float phase) {
  std::vector<Mesh::Part> parts;
  const float pi = 3.14159265f;
  // Each box covers its share of the circumference plus 8 percent, so neighbours overlap and close
  // the gaps on the outer edge: radius 6 with 28 segments gives 1.35 m, stretched to 1.45 m.
  const float length = 2.f * pi * radius / segments * 1.08f;
  for (int i = 0; i < segments; ++i) {
    // The phase shifts the boxes by part of a step: with 8 segments and 0.5 the first sits at 22.5
    // degrees, not 0.
    float a = (i + phase) * 2.f * pi / segments;
    // The turn applies first and lays the box's long Y side along the tangent; then the box moves
    // out to the circle. The other order would put it at twice the angle.
    Matrix4 m = glm::translate(Matrix4{1.f}, {radius * std::cos(a), radius * std::sin(a), 0.f}) *
                glm::rotate(Matrix4{1.f}, a, Vector3{0, 0, 1});
    parts.push_back({Mesh::Box({tube, length, tube}), m});
  }
  return Mesh::Combine(parts);
}

// All that shows or senses a check point hangs under its point, so switching the point off takes
// the ring, trigger and minimap marker with it.
GameObject* Ring(GameObject* point, const std::string& name, float radius, float yaw,
                 CheckPointCourse* course) {
  auto* ring = GameObject::Create(name, &point->transform());
  // A world rotation, so the yaw holds whatever way the point's own marker is turned.
  ring->transform().SetRotation(math::Euler(0.f, yaw, 0.f));
  ring->AddComponent<MeshRenderer>(RingMesh(radius, 0.5f, 28, 0.f), Material{kRing, 0.6f, false});
  auto* lights = GameObject::Create("Lights", &ring->transform());
  // At radius 6 the lights run at 5.65 m, just inside the ring's inner edge at 5.75 m; at the
  // ring's own radius its thicker tube would hide them.
  lights->AddComponent<MeshRenderer>(RingMesh(radius - 0.35f, 0.16f, 8, 0.5f),
                                     Material{kRingLight, 1.f, false});
  auto* gate = ring->AddComponent<BoxCollider>();
  // For radius 6 this is a 10.2 m square, 2.5 m deep: its sides lie 5.1 m from the centre, within
  // the ring, its corners about 7.2 m, a little outside.
  gate->SetSize({radius * 1.7f, radius * 1.7f, 2.5f});
  gate->SetIsTrigger(true);
  auto* gateKeeper = ring->AddComponent<CheckPoint>();
  gateKeeper->course = course;
  gateKeeper->point = point;
  auto* marker = ring->AddComponent<MinimapMarker>();
  marker->color = kRing;
  marker->size = 14.f;
  marker->clampToEdge = true;
  return ring;
}

// The bar at the top of the screen: "CHECK POINTS n/N" over a filling strip, between the health
// bar and the pause button down to a canvas 1024 units wide.
GameObject* Bar(GameObject* group, CheckPointCourse* course) {
  auto* canvas = ui::Canvas("CourseCanvas", 1);
  canvas->transform().SetParent(&group->transform(), false);
  auto* bar = ui::Panel(canvas, "CheckPointBar", {0.f, 0.f, 0.f, 0.5f},
                        ui::Centred(0.5f, 1.f, 20, -42, 330, 54));
  auto* fill = ui::Panel(bar, "Fill", ui::kAccentDark, ui::Centred(0.5f, 0.5f, 0, 0, 318, 42));
  auto* image = fill->GetComponent<Image>();
  image->fillMethod = Image::FillMethod::Horizontal;
  image->fillAmount = 0.f;
  image->raycastTarget = false;
  bar->GetComponent<Image>()->raycastTarget = false;
  auto* text = ui::Label(bar, "BarText", "", 28.f);
  text->bold = true;
  course->checkPointBar = bar;
  course->barText = text;
  course->barFill = image;
  return bar;
}

}  // namespace

void BuildCheckPointCourse(const LevelContentItem& item) {
  item.AllowFields({"name", "points", "radius"});
  GameObject* group = item.Marker(item.NameOf(item.item()), {}, item.item()["name"]);
  float radius = item.item().Float("radius", 6.f);
  if (!(radius >= 3.f && radius <= 20.f)) item.item()["radius"].Fail("a radius of 3 to 20 m");
  ContentNode points = item.item()["points"];
  if (points.size() == 0) points.Fail("a list of at least one point");

  auto* course = group->AddComponent<CheckPointCourse>();
  if (auto* coordinator = FindInPlayedScene<GamePlayManager>())
    course->vehicle = coordinator->flyingCar;
  // The course begins where the level does.
  const GameObject* start = item.model()->carStartPosition ? item.model()->carStartPosition.get()
                                                           : item.model()->startPosition.get();
  // Items are built in file order, so only a start listed before the course counts here. With
  // none, the first ring is turned as if approached from the origin.
  Vector3 previous = start ? start->transform().position() : Vector3{0.f};
  for (std::size_t i = 0; i < points.size(); ++i) {
    ContentNode point = points[i];
    ExpectOnlyFields(point, {"at", "yaw"});
    auto* marker = GameObject::Create("Point" + std::to_string(i), &group->transform());
    Placement where = item.PlacementOf(point);
    marker->transform().SetPositionAndRotation(where.position, where.rotation);
    Vector3 along = where.position - previous;
    // Height is ignored: from (0, 0, 0) to (10, 5, 10) the yaw is 45 degrees. Points less than 0.1
    // m apart on the ground, such as one straight above another, give no usable heading, so the
    // placement's own yaw serves.
    float yaw = point.Has("yaw") || glm::length(Vector2{along.x, along.z}) < 0.1f
                    ? math::EulerAngles(where.rotation).y
                    : std::atan2(along.x, along.z) * math::Rad2Deg;
    Ring(marker, "Ring", radius, yaw, course);
    // List order is flying order; entry 0 is the one the car lesson takes as its first check
    // point.
    course->checkPoints.push_back(marker);
    marker->SetActive(i == 0);
    previous = where.position;
  }
  Bar(group, course);
}

}  // namespace mc
