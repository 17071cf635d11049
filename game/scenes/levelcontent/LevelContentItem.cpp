/*
 * Turns the fields of one content item into checked names, placements and marker objects under the
 * level's content object. A builder first limits the fields, then reads a name and a placement and
 * passes both to the marker step, which refuses a taken name. Work that depends on other items is
 * queued in a pending list shared through a pointer. Bad input ends in Fail, and the code after
 * such a call relies on it not returning.
 */
#include "game/scenes/levelcontent/LevelContentItem.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/scenes/ContentFields.h"
#include "game/scenes/Landmarks.h"

namespace mc {

namespace {
std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// Looks at direct children only, so objects inside a mission, such as "Victim", do not use up
// names of the level.
bool HasChild(const GameObject* parent, const std::string& name) {
  for (const auto& child : parent->children())
    if (child->name == name) return true;
  return false;
}
}  // namespace

void LevelContentItem::AllowFields(std::initializer_list<std::string_view> allowed) const {
  std::vector<std::string_view> fields{"kind"};
  fields.insert(fields.end(), allowed.begin(), allowed.end());
  ExpectOnlyFields(item_, fields);
}

Placement LevelContentItem::PlacementOf(const ContentNode& node) const {
  float yaw = node.Float("yaw", 0.f);
  ContentNode at = node["at"];
  if (at.json().is_array()) return {at.Vec3(), math::Euler(0.f, yaw, 0.f)};
  if (!at.json().is_object())
    at.Fail("[x, y, z] in city metres or {\"landmark\": NAME, \"offset\": [x, y, z]}");
  ExpectOnlyFields(at, {"landmark", "offset"});
  std::string name = at["landmark"].String();
  GameObject* landmark = FindLandmark(environment_, name);
  if (!landmark)
    at["landmark"].Fail("the name of a city landmark (one of " +
                        Joined(LandmarkNames(environment_)) + "), not '" + name + "'");
  Vector3 offset = at.Has("offset") ? at["offset"].Vec3() : Vector3{0.f};
  const Transform& t = landmark->transform();
  // The yaw is applied within the landmark's own rotation: on a landmark turned 90 degrees about
  // the vertical, a yaw of 30 faces 120.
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
  if (HasChild(content_, name))
    blame.Fail("a name no other item of this level uses ('" + name + "' is taken)");
  auto* marker = GameObject::Create(name, &content_->transform());
  marker->transform().SetPositionAndRotation(where.position, where.rotation);
  return marker;
}

void LevelContentItem::Link(const ContentNode& nameField,
                            std::function<void(GameObject*)> use) const {
  nameField.String();  // a name, checked now; the object it names, at the end of the file
  // With no pending list set, the callback is dropped and only the check of the field remains.
  if (pending_) pending_->links.push_back({nameField, std::move(use)});
}

void LevelContentItem::Later(std::function<void()> finish) const {
  if (pending_) pending_->finishes.push_back(std::move(finish));
}

}  // namespace mc
