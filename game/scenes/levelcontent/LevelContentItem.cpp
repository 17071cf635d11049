/*
 * Turns the fields of one content item into checked names, placements and marker objects, and
 * queues the work that has to wait for other items. A placement is first worked out from "at" and
 * "yaw" and then tested against the city's ground, so plain coordinates and landmark offsets meet
 * the same limit. Names, links and finishing steps go into the record set by CollectPendingIn;
 * without one, Link still checks its field but queues nothing, and KindOf answers with an empty
 * text.
 */
#include "game/scenes/levelcontent/LevelContentItem.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/scenes/ContentFields.h"
#include "game/scenes/Landmarks.h"

namespace mc {

namespace {
std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

bool HasChild(const GameObject* parent, const std::string& name) {
  for (const auto& child : parent->children())
    if (child->name == name) return true;
  return false;
}

// The city's ground seen from above, with the heights a place may have; nothing without a city.
std::optional<Bounds> CityFootprint(const GameObject* environment) {
  const Transform* ground = environment ? environment->transform().Find("Ground") : nullptr;
  if (!ground) return std::nullopt;
  std::optional<Vector3> lo, hi;
  // One box grows round the bounds of all the colliders, so a gap between two pieces of ground
  // still counts as city.
  for (auto* c : ground->gameObject()->GetComponentsInChildren<Collider>(true)) {
    const Bounds b = c->bounds();
    lo = lo ? glm::min(*lo, b.min()) : b.min();
    hi = hi ? glm::max(*hi, b.max()) : b.max();
  }
  if (!lo) return std::nullopt;
  // The ground decides only x and z; its own heights give way to the fixed limits.
  lo->y = LevelContentItem::kLowestPlace;
  hi->y = LevelContentItem::kHighestPlace;
  // Centre and half size: x from -200 to 600 gives centre 200 and extent 400, and y from -100 to
  // 500 gives 200 and 300.
  Bounds b;
  b.center = (*lo + *hi) * 0.5f;
  b.extents = (*hi - *lo) * 0.5f;
  return b;
}
}  // namespace

void LevelContentItem::AllowFields(std::initializer_list<std::string_view> allowed) const {
  std::vector<std::string_view> fields{"kind"};
  fields.insert(fields.end(), allowed.begin(), allowed.end());
  ExpectOnlyFields(item_, fields);
}

Placement LevelContentItem::PlacementOf(const ContentNode& node) const {
  Placement place = PlacementIgnoringTheCity(node);
  // With no footprint to compare against, the place is accepted as it is.
  if (auto city = CityFootprint(environment_); city && !city->Contains(place.position)) {
    const Vector3 p = place.position;
    // The heights in this text are written out by hand, so change them together with kLowestPlace
    // and kHighestPlace.
    node["at"].Fail(
        "a place in the city (x from " + std::to_string(int(city->min().x)) + " to " +
        std::to_string(int(city->max().x)) + ", z from " + std::to_string(int(city->min().z)) +
        " to " + std::to_string(int(city->max().z)) + ", y from -100 to 500), not [" +
        std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]");
  }
  return place;
}

Placement LevelContentItem::PlacementIgnoringTheCity(const ContentNode& node) const {
  float yaw = node.Float("yaw", 0.f);
  ContentNode at = node["at"];
  if (at.json().is_array()) return {at.Vec3(), math::Euler(0.f, yaw, 0.f)};
  if (!at.json().is_object())
    at.Fail("[x, y, z] in city metres or {\"landmark\": NAME, \"offset\": [x, y, z]}");
  ExpectOnlyFields(at, {"landmark", "offset"});
  std::string name = at["landmark"].String();
  GameObject* landmark = FindLandmark(environment_, name);
  // The lines below dereference the landmark, so they count on Fail not returning.
  if (!landmark)
    at["landmark"].Fail("the name of a city landmark (one of " +
                        Joined(LandmarkNames(environment_)) + "), not '" + name + "'");
  Vector3 offset = at.Has("offset") ? at["offset"].Vec3() : Vector3{0.f};
  const Transform& t = landmark->transform();
  // The offset follows the landmark's facing but not "yaw". The yaw is multiplied in second, so it
  // turns about the landmark's own up axis: an upright landmark facing 90 degrees with a yaw of 30
  // gives 120.
  return {t.TransformPoint(offset), t.rotation() * math::Euler(0.f, yaw, 0.f)};
}

std::string LevelContentItem::NameOf(const ContentNode& node) const {
  ContentNode field = node["name"];
  std::string name = field.String();
  if (name.empty() || name.find('/') != std::string::npos) field.Fail("a name without '/'");
  return name;
}

GameObject* LevelContentItem::Marker(const std::string& name, const Placement& where,
                                     const ContentNode& blame) const {
  // Only direct children of the content count, so two marker groups may each hold a "Point0".
  if (HasChild(content_, name))
    blame.Fail("a name no other item of this level uses ('" + name + "' is taken)");
  // Recorded under the item's own kind, for KindOf to find.
  if (pending_) pending_->kinds[name] = item_["kind"].String();
  auto* marker = GameObject::Create(name, &content_->transform());
  marker->transform().SetPositionAndRotation(where.position, where.rotation);
  return marker;
}

void LevelContentItem::Link(const ContentNode& nameField, std::vector<std::string> kinds,
                            std::function<void(GameObject*)> use) const {
  const std::string name = nameField.String();  // checked now; what it names, at the end
  if (item_.Has("name") && item_["name"].json() == name)
    nameField.Fail("the name of another item of this level, not this item's own");
  // The field is kept along with the link so that a failure at the end of the file can still point
  // at it.
  if (pending_) pending_->links.push_back({nameField, std::move(kinds), std::move(use)});
}

std::string LevelContentItem::KindOf(const std::string& name) const {
  if (!pending_) return {};
  auto it = pending_->kinds.find(name);
  return it == pending_->kinds.end() ? std::string{} : it->second;
}

// `finish` outlives the builder that queues it, so it must not refer to that builder's local
// variables.
void LevelContentItem::Later(std::function<void()> finish) const {
  if (pending_) pending_->finishes.push_back(std::move(finish));
}

}  // namespace mc
