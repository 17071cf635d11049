// Kind "battle": a robot battle in waves. Its cut scene circles the arena at "at" (a camera
// flight under letterbox bars, warning beacons on the spawn points for its second part); then
// each wave is a random number of enemy robots ("enemies": [fewest, most]) at the points of
// the markerGroup "spawnPoints" (listed before it), the next wave coming "waveBreak" seconds
// after the last robot of a wave is destroyed, and the level is won with the last of "waves".
// "firstAvoided" is a spawn point the first wave keeps clear of (say, the one by the start).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/battles/RobotBattleHandler.h"
#include "game/combat/CutSceneOrbit.h"
#include "game/combat/NPCSpawner.h"
#include "game/flow/LevelModel.h"
#include "game/scenes/ContentFields.h"
#include "game/scenes/EnemyBuilder.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/WeaponBuilder.h"
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelContentKinds.h"

namespace mc {

namespace {

constexpr int kMostPerWave = 12;
constexpr int kMostWaves = 10;
constexpr Color kBeacon{1.f, 0.18f, 0.1f, 0.45f};

GameObject* SpawnGroup(const LevelContentItem& item, const ContentNode& field) {
  const std::string name = field.String();
  for (const auto& child : item.content()->children())
    if (child->name == name && child->transform().childCount() > 0 &&
        item.KindOf(name) == "markerGroup")
      return child.get();
  field.Fail("the name of a markerGroup listed before this item, not '" + name + "'");
}

float InRange(const ContentNode& node, const std::string& field, float fallback, float lo,
              float hi) {
  const float v = node.Float(field, fallback);
  if (!(v >= lo && v <= hi))
    node[field].Fail(std::to_string(lo).substr(0, 4) + " to " + std::to_string(hi).substr(0, 4) +
                     " seconds");
  return v;
}

GameObject* CityPart(const LevelContentItem& item, const char* path) {
  const GameObject* city = item.environment();
  Transform* t = city ? city->transform().Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

// The cut scene: a camera circling the arena, letterbox bars with the battle's name, and (its
// second part) a red beacon on every spawn point with the warning under it.
void BuildCutScene(GameObject* battle, RobotBattleHandler* handler, const Vector3& arena,
                   GameObject* points) {
  auto* scene = GameObject::Create("CutScene", &battle->transform());
  handler->cutScene = scene;
  auto* camera = GameObject::Create("CutSceneCamera", &scene->transform());
  auto* lens = camera->AddComponent<Camera>();
  lens->fieldOfView = 55.f;
  lens->nearClipPlane = 0.3f;
  lens->farClipPlane = 700.f;
  lens->depth = 10.f;  // over the gameplay camera while it runs
  camera->AddComponent<CutSceneOrbit>()->centre = arena;

  GameObject* canvas = ui::Canvas("CutSceneCanvas", 3);
  canvas->transform().SetParent(&scene->transform(), false);
  for (float y : {0.f, 1.f}) {
    auto* bar = ui::Panel(canvas, y > 0.f ? "TopBar" : "BottomBar", Color::Black(),
                          ui::At(0.5f, y, 0, 0, 1400, 130));
    bar->GetComponent<Image>()->shape = Image::Shape::Solid;
  }
  auto* title =
      ui::Label(canvas, "Title", "ROBOT BATTLE", 52.f, ui::At(0.5f, 1.f, 0, -65, 900, 80));
  title->bold = true;
  title->color = ui::kAccent;

  auto* warning =
      ui::Label(canvas, "Warning", "Enemy robots inbound", 34.f, ui::At(0.5f, 0.f, 0, 65, 900, 60));
  warning->color = ui::kInk;
  auto* beacons = GameObject::Create("Beacons", &scene->transform());
  Mesh::Ptr pillar = Mesh::Cylinder(0.7f, 40.f, 12);
  for (int i = 0; i < points->transform().childCount(); ++i) {
    const Vector3 at = points->transform().GetChild(i)->position();
    auto* beacon = GameObject::Create("Beacon" + std::to_string(i), &beacons->transform());
    beacon->transform().SetPosition(at + Vector3{0.f, 20.f, 0.f});
    auto* r = beacon->AddComponent<MeshRenderer>(pillar, Material{kBeacon, 1.f, true});
    r->castShadows = false;
  }
  warning->gameObject()->SetActive(false);
  beacons->SetActive(false);
  handler->group2Objects = {warning->gameObject(), beacons};
}

}  // namespace

void BuildRobotBattle(const LevelContentItem& item) {
  item.AllowFields(
      {"name", "at", "spawnPoints", "enemies", "waves", "waveBreak", "firstAvoided", "cutScene"});
  const ContentNode& node = item.item();
  GameObject* points = SpawnGroup(item, node["spawnPoints"]);
  const int pointCount = points->transform().childCount();

  ContentNode enemies = node["enemies"];
  if (!enemies.json().is_array() || enemies.size() != 2)
    enemies.Fail("[fewest, most] enemy robots in a wave");
  const int fewest = enemies[0].Int(), most = enemies[1].Int();
  if (fewest < 1 || most < fewest || most > kMostPerWave)
    enemies.Fail("[fewest, most] with 1 <= fewest <= most <= " + std::to_string(kMostPerWave));
  const int waves = node.Int("waves", 1);
  if (waves < 1 || waves > kMostWaves) node["waves"].Fail("1 to " + std::to_string(kMostWaves));
  const int avoided = node.Int("firstAvoided", -1);
  if (node.Has("firstAvoided") && (avoided < 0 || avoided >= pointCount))
    node["firstAvoided"].Fail("a spawn point, 0 to " + std::to_string(pointCount - 1));
  // Each wave keeps clear of the last one's points: there must be one left over.
  if (pointCount < 2) node["spawnPoints"].Fail("a markerGroup of at least 2 points");

  float group2At = 2.5f, length = 3.5f;
  if (node.Has("cutScene")) {
    ContentNode cut = node["cutScene"];
    ExpectOnlyFields(cut, {"group2At", "length"});
    group2At = InRange(cut, "group2At", group2At, 0.f, 10.f);
    length = InRange(cut, "length", length, 0.5f, 15.f);
  }
  const float waveBreak = InRange(node, "waveBreak", 4.f, 0.f, 30.f);

  const Placement arena = item.PlacementOf();
  GameObject* battle = item.Marker(item.NameOf(node), arena, node["name"]);
  auto* spawner = battle->AddComponent<NPCSpawner>();
  spawner->parent = battle;
  auto* handler = battle->AddComponent<RobotBattleHandler>();
  handler->spawner = spawner;
  handler->enemyTemplate = EnemyTemplate("robot");
  for (int i = 0; i < pointCount; ++i)
    handler->spawnPositions.emplace_back(points->transform().GetChild(i)->gameObject());
  handler->minimumEnemiesToSpawn = fewest;
  handler->maximumEnemiesToSpawn = most + 1;
  handler->newPositions.assign(static_cast<std::size_t>(most), 0);
  handler->lastSpawnPosition.assign(static_cast<std::size_t>(most), -1);
  handler->lastSpawnPosition[0] = avoided;
  handler->lastEnemiesCount = 1;
  handler->group2ActiveTime = group2At;
  handler->cutSceneLength = length;
  handler->waves = waves;
  handler->waveBreak = waveBreak;
  handler->spawnEffect = Templates::Get(kEnemySpawnFlashTemplate);
  handler->liveEnvironment = CityPart(item, "CityLife/Pedestrians");
  handler->traffic = CityPart(item, "CityLife/Traffic");
  BuildCutScene(battle, handler, arena.position, points);
  // The objective waits for the cut scene.
  item.model()->objectiveAfterTutorial = true;
}

}  // namespace mc
