// Kind "enemies": a named group of enemies (criminals, enemy robots) placed in the city, each
// watching its post, patrolling a markerGroup listed before it, or hunting the robot from the
// start. A mission finds the group by name and shows or hides it; "hidden" keeps it out of the
// level until a mission shows it.
#include <cctype>

#include "engine/core/GameObject.h"
#include "game/combat/AI.h"
#include "game/combat/WaypointGroup.h"
#include "game/scenes/ContentFields.h"
#include "game/scenes/EnemyBuilder.h"
#include "game/scenes/EnemyTypes.h"
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelContentKinds.h"

namespace mc {

namespace {

// The markerGroup `name` built earlier in this level, as the waypoints of a patrol.
WaypointGroup* PatrolGroup(const LevelContentItem& item, const ContentNode& field) {
  const std::string name = field.String();
  GameObject* group = nullptr;
  for (const auto& child : item.content()->children())
    if (child->name == name && child->transform().childCount() > 0) group = child.get();
  if (!group || item.KindOf(name) != "markerGroup")
    field.Fail("the name of a markerGroup listed before this item, not '" + name + "'");
  auto* points = group->GetComponent<WaypointGroup>();
  if (!points) {
    points = group->AddComponent<WaypointGroup>();
    points->CollectChildren();
  }
  return points;
}

std::string MemberName(const std::string& type, std::size_t index) {
  std::string name = type;
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name + std::to_string(index);
}

}  // namespace

void BuildEnemyGroup(const LevelContentItem& item) {
  item.AllowFields({"name", "hidden", "members"});
  GameObject* group = item.Marker(item.NameOf(item.item()), {}, item.item()["name"]);
  ContentNode members = item.item()["members"];
  if (members.size() == 0) members.Fail("a list of at least one enemy");
  for (std::size_t i = 0; i < members.size(); ++i) {
    ContentNode m = members[i];
    ExpectOnlyFields(m, {"type", "at", "yaw", "patrol", "firstWaypoint", "patrolOnce", "run",
                         "hunts", "watch", "faction"});
    const std::string typeName = m["type"].String();
    const EnemyType* type = FindEnemyType(typeName);
    if (!type) m["type"].Fail("one of " + EnemyTypeNames() + ", not '" + typeName + "'");
    const bool hunts = m.Bool("hunts", false);
    const bool watch = m.Bool("watch", false);
    if (m.Has("patrol") && (hunts || watch))
      m["patrol"].Fail("no patrol for an enemy that hunts or watches its post");

    const Placement where = item.PlacementOf(m);
    GameObject* enemy =
        BuildEnemy(*type, static_cast<int>(i), MemberName(typeName, i), &group->transform());
    enemy->transform().SetPositionAndRotation(where.position, where.rotation);
    auto* ai = enemy->GetComponent<AI>();
    ai->huntPlayer = hunts;
    ai->standWatch = watch;
    ai->walkOnPatrol = !m.Bool("run", false);
    ai->patrolOnce = m.Bool("patrolOnce", false);
    // A member may keep to itself until the robot attacks it (faction 1), whatever its kind.
    if (m.Has("faction")) {
      const int faction = m.Int("faction", ai->factionNum);
      if (faction != 1 && faction != 2) m["faction"].Fail("1 (friendly until attacked) or 2");
      if (hunts && faction == 1) m["faction"].Fail("2 for an enemy that hunts the robot");
      ai->factionNum = faction;
    }
    if (m.Has("patrol")) {
      WaypointGroup* patrol = PatrolGroup(item, m["patrol"]);
      ai->waypointGroup = patrol;
      ai->firstWaypoint = m.Int("firstWaypoint", 1);
      if (ai->firstWaypoint < 1 || ai->firstWaypoint > patrol->count())
        m["firstWaypoint"].Fail("a point of the patrol, 1 to " + std::to_string(patrol->count()));
    } else if (m.Has("firstWaypoint") || m.Has("patrolOnce") || m.Has("run")) {
      m.Fail("a 'patrol' for the patrol settings given");
    }
    enemy->SetActive(true);  // it starts with the level's content
  }
  if (item.item().Bool("hidden", false)) group->SetActive(false);
}

}  // namespace mc
