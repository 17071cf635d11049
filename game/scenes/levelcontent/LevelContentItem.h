#pragma once
// What a builder of one kind of level content gets: its item of the level's content file, the
// level's "LevelContent" object to build under, the level's model and the city's landmarks.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/ContentFile.h"
#include "engine/core/Math.h"

namespace mc {

class GameObject;
class LevelModel;

// Where an item goes: a position and a facing in the city.
struct Placement {
  Vector3 position{0.f};
  Quaternion rotation{1.f, 0.f, 0.f, 0.f};
};

class LevelContentItem {
 public:
  LevelContentItem(ContentNode item, GameObject* content, LevelModel* model,
                   const GameObject* environment)
      : item_(std::move(item)), content_(content), model_(model), environment_(environment) {}

  const ContentNode& item() const { return item_; }
  GameObject* content() const { return content_; }
  LevelModel* model() const { return model_; }
  // The city the level plays in ("Environment").
  const GameObject* environment() const { return environment_; }

  // Fails naming the first field of the item that is not in `allowed` ("kind" always is).
  void AllowFields(std::initializer_list<std::string_view> allowed) const;

  // The placement of `node`'s "at" and "yaw": "at" is [x, y, z] in city metres, or
  // {"landmark": NAME, "offset": [x, y, z]} with the offset in the landmark's own frame (x to its
  // right, z ahead of it); "yaw" (degrees, default 0) turns from the city's north, or from the
  // landmark's facing.
  Placement PlacementOf(const ContentNode& node) const;
  Placement PlacementOf() const { return PlacementOf(item_); }

  // The "name" of `node`: a text without '/' (Marker checks that no other item took it).
  std::string NameOf(const ContentNode& node) const;

  // A marker `name` directly under the level's content, at `where`. Fails on `blame` when
  // another item already took that name.
  GameObject* Marker(const std::string& name, const Placement& where,
                     const ContentNode& blame) const;

 private:
  ContentNode item_;
  GameObject* content_;
  LevelModel* model_;
  const GameObject* environment_;
};

}  // namespace mc
