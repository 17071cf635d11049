#pragma once
// What a builder of one kind of level content gets: its item of the level's content file, the
// level's "LevelContent" object to build under, the level's model and the city's landmarks.
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ContentFile.h"
#include "engine/core/Math.h"

namespace mc {

class GameObject;
class LevelModel;
struct LevelScene;

// Where an item goes: a position and a facing in the city.
struct Placement {
  Vector3 position{0.f};
  Quaternion rotation{1.f, 0.f, 0.f, 0.f};
};

class LevelContentItem {
 public:
  LevelContentItem(ContentNode item, GameObject* content, LevelModel* model,
                   const GameObject* environment, const LevelScene* scene = nullptr)
      : item_(std::move(item)),
        content_(content),
        model_(model),
        environment_(environment),
        scene_(scene) {}

  const ContentNode& item() const { return item_; }
  GameObject* content() const { return content_; }
  LevelModel* model() const { return model_; }
  // The city the level plays in ("Environment").
  const GameObject* environment() const { return environment_; }
  // The gameplay scene the level plugs into, or null when its content is built alone.
  const LevelScene* scene() const { return scene_; }

  // Fails naming the first field of the item that is not in `allowed` ("kind" always is).
  void AllowFields(std::initializer_list<std::string_view> allowed) const;

  // The placement of `node`'s "at" and "yaw": "at" is [x, y, z] in city metres, or
  // {"landmark": NAME, "offset": [x, y, z]} with the offset in the landmark's own frame (x to its
  // right, z ahead of it); "yaw" (degrees, default 0) turns from the city's north, or from the
  // landmark's facing.
  // The place must lie in the city: over its ground, from kLowestPlace to kHighestPlace high.
  Placement PlacementOf(const ContentNode& node) const;
  Placement PlacementOf() const { return PlacementOf(item_); }
  static constexpr float kLowestPlace = -100.f;
  static constexpr float kHighestPlace = 500.f;

  // The "name" of `node`: a text without '/' (Marker checks that no other item took it).
  std::string NameOf(const ContentNode& node) const;

  // A marker `name` directly under the level's content, at `where`. Fails on `blame` when
  // another item already took that name.
  GameObject* Marker(const std::string& name, const Placement& where,
                     const ContentNode& blame) const;

  // Hands `use` the object that an item of this level (earlier or later) built under the name
  // in `nameField`, once every item is built. The file fails on that field when none did, when
  // the item that did is of none of `kinds` (any kind when empty), or when it is this item.
  void Link(const ContentNode& nameField, std::vector<std::string> kinds,
            std::function<void(GameObject*)> use) const;

  // The kind of the item that built the object `name` so far in this file ("" for none).
  std::string KindOf(const std::string& name) const;

  // Runs `finish` once every item is built and the level has its start and pick-up points.
  void Later(std::function<void()> finish) const;

  // What Link and Later leave for the end of the file; BuildLevelContent runs it.
  struct PendingLink {
    ContentNode nameField;
    std::vector<std::string> kinds;
    std::function<void(GameObject*)> use;
  };
  struct Pending {
    std::vector<std::function<void()>> finishes;
    std::vector<PendingLink> links;
    std::map<std::string, std::string> kinds;  // of the item that built each name
  };
  void CollectPendingIn(Pending* pending) { pending_ = pending; }

 private:
  ContentNode item_;
  GameObject* content_;
  LevelModel* model_;
  const GameObject* environment_;
  const LevelScene* scene_;
  Placement PlacementIgnoringTheCity(const ContentNode& node) const;

  Pending* pending_ = nullptr;
};

}  // namespace mc
