// Kind "robotTutorial": level 0's lessons.
//   {"kind": "robotTutorial", "name": N, "texts": [7 lines], "fadeAmount": a, "fadeDelay": s,
//    "firstTarget": {"at": ...}, "secondTarget": {"at": ...},
//    "hintZone": {"at": ..., "size": [x, y, z]}}
// The walk targets, the second one's map marker and the transform-button hint stand in the
// city; the instruction panel, the hints, the pointer and the tutorial's fly button sit in the
// HUD, over its own fly button, and come and go with the level.
#include "engine/core/GameObject.h"
#include "engine/ui/ButtonAnimation.h"
#include "engine/ui/Minimap.h"
#include "game/flow/GpUiManager.h"
#include "game/flow/LevelModel.h"
#include "game/missions/GoalBeam.h"
#include "game/missions/ShowAlongside.h"
#include "game/scenes/ContentFields.h"
#include "game/scenes/MissionProps.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelContentKinds.h"
#include "game/scenes/levelcontent/LevelScene.h"
#include "game/scenes/levelcontent/MissionContent.h"
#include "game/tutorials/TutorialHandler.h"
#include "game/tutorials/TutorialWalkPoint.h"
#include "game/tutorials/Tutorial_Show_Enabler.h"

namespace mc {

namespace {

constexpr int kTutorialLines = 7;

GameObject* WalkTarget(const LevelContentItem& item, const ContentNode& fields, GameObject* parent,
                       const std::string& name, TutorialHandler* tutorial, bool last) {
  ExpectOnlyFields(fields, {"at", "yaw"});
  auto* target = GameObject::Create(name, &parent->transform());
  Placement where = item.PlacementOf(fields);
  target->transform().SetPositionAndRotation(where.position, where.rotation);
  // The second is reached in flight: its volume reaches high.
  const float height = last ? 40.f : 4.f;
  AddTriggerBox(target, {last ? 9.f : 5.f, height, last ? 9.f : 5.f}, {0.f, height * 0.5f, 0.f});
  auto* point = target->AddComponent<TutorialWalkPoint>();
  point->tutorialHandler = tutorial;
  point->isLevelComplete = last;
  BuildGoalBeam(&target->transform(), last ? kDestinationColour : kPickUpColour)
      ->GetComponent<GoalBeam>()
      ->reached = [p = Ref<TutorialWalkPoint>(point)] { return p && p->reached(); };
  return target;
}

// A hint of the touch-pad lesson: a dark strip with a line of text.
GameObject* Hint(GameObject* parent, const std::string& name, const std::string& text,
                 ui::Place place) {
  auto* hint = ui::Panel(parent, name, {0.f, 0.f, 0.f, 0.5f}, place);
  hint->GetComponent<Image>()->raycastTarget = false;
  ui::Label(hint, "Text", text, 26.f)->bold = true;
  hint->SetActive(false);
  return hint;
}

}  // namespace

void BuildRobotTutorial(const LevelContentItem& item) {
  item.AllowFields(
      {"name", "texts", "fadeAmount", "fadeDelay", "firstTarget", "secondTarget", "hintZone"});
  const ContentNode& node = item.item();
  GameObject* world = item.Marker(item.NameOf(node), {}, node["name"]);
  const LevelScene* scene = item.scene();
  GpUiManager* hud = scene ? scene->hud.get() : nullptr;

  // The screen side: under the HUD when there is one, the dialogs still on top.
  GameObject* screen = hud ? ui::Node(hud->gameObject(), "RobotTutorial", std::nullopt)
                           : GameObject::Create("RobotTutorialScreen", &world->transform());
  if (hud && hud->objectiveDialogue)
    screen->transform().SetSiblingIndex(hud->objectiveDialogue->transform().GetSiblingIndex());
  screen->SetActive(false);
  auto* tutorial = screen->AddComponent<TutorialHandler>();
  world->AddComponent<ShowAlongside>()->companion = screen;

  ContentNode texts = node["texts"];
  if (texts.size() != kTutorialLines) texts.Fail("a list of exactly 7 instruction lines");
  for (std::size_t i = 0; i < texts.size(); ++i)
    tutorial->tutorialTexts.push_back(texts[i].String());
  tutorial->fadeAmount = NumberOf(node, "fadeAmount", 0.1f, 0.01f, 1.f);
  tutorial->fadeDelay = NumberOf(node, "fadeDelay", 0.05f, 0.f, 1.f);

  auto* heading =
      ui::Panel(screen, "Heading", ui::kPanel, ui::Centred(0.5f, 1.f, 0, -150, 640, 76));
  heading->GetComponent<Image>()->shape = Image::Shape::Rounded;
  heading->GetComponent<Image>()->raycastTarget = false;
  tutorial->tutorialTextField =
      ui::Label(heading, "Text", "", 28.f, ui::Centred(0.5f, 0.5f, 0, 0, 610, 64));
  heading->SetActive(false);
  tutorial->tutorialHeading = heading;

  // Over the HUD's own fly button: a tap is the lesson's and, as there, takes off or lands.
  auto* fly = ui::MakeButton(
      screen, "FlyButton", "FLY", "FlyButtonClicked",
      [tutorial, h = Ref<GpUiManager>(hud)] {
        tutorial->FlyButtonClicked();
        if (h) h->flyButtonPressed();
      },
      ui::Centred(1.f, 0.f, -320, 95, 132, 132));
  fly->GetComponent<Image>()->shape = Image::Shape::Circle;
  fly->GetComponent<Image>()->color = ui::kGood;
  ui::AddIconAbove(fly, "✈");
  fly->gameObject()->AddComponent<ButtonAnimation>()->amplitude = 0.1f;
  fly->gameObject()->SetActive(false);
  tutorial->FlyButton = fly->gameObject();

  tutorial->touchDetails = {
      Hint(screen, "SteerHint", "<   DRAG HERE TO TURN   >",
           ui::Centred(1.f, 0.5f, -480, 100, 480, 64)),
      Hint(screen, "LookHint", "Drag up and down to look",
           ui::Centred(1.f, 0.5f, -480, 30, 420, 54)),
      Hint(screen, "MapHint", "Goals show on your map  >",
           ui::Centred(1.f, 1.f, -380, -110, 340, 50)),
  };
  auto* pointer = ui::Node(screen, "PointerToFly", ui::Centred(1.f, 0.f, -320, 215, 260, 96));
  ui::Label(pointer, "Label", "FLY / LAND", 26.f, ui::Centred(0.5f, 1.f, 0, -20, 260, 40))->bold =
      true;
  ui::Label(pointer, "Arrow", "▼", 40.f, ui::Centred(0.5f, 0.f, 0, 24, 60, 48));
  pointer->AddComponent<ButtonAnimation>();
  pointer->SetActive(false);
  tutorial->pointerToFly = pointer;

  tutorial->playerPoint =
      WalkTarget(item, node["firstTarget"], world, "FirstTarget", tutorial, false);
  GameObject* second =
      WalkTarget(item, node["secondTarget"], world, "SecondTarget", tutorial, true);
  second->SetActive(false);
  tutorial->secondPosition = second;
  auto* map = GameObject::Create("MapData", &world->transform());
  map->transform().SetPosition(second->transform().position());
  auto* marker = map->AddComponent<MinimapMarker>();
  marker->color = kDestinationColour;
  marker->size = 14.f;
  marker->clampToEdge = true;
  map->SetActive(false);
  tutorial->mapData = map;

  if (!item.model()->startPosition)
    node.Fail("a 'start' item before it (where a fade puts the robot)");
  tutorial->StartPosition = item.model()->startPosition;
  if (scene) {
    tutorial->myPlayer = scene->PlayedRobot();
    tutorial->blackImage = scene->blackFade;
  }
  if (hud && !hud->commonControls.empty()) tutorial->joyStickButton = hud->commonControls[0];

  // The transform button's hint, for the player's car.
  ContentNode zone = node["hintZone"];
  ExpectOnlyFields(zone, {"at", "yaw", "size"});
  auto* hintZone = GameObject::Create("HintZone", &world->transform());
  Placement where = item.PlacementOf(zone);
  hintZone->transform().SetPositionAndRotation(where.position, where.rotation);
  const Vector3 size = zone["size"].Vec3();
  if (!(size.x > 0.f && size.y > 0.f && size.z > 0.f))
    zone["size"].Fail("a size [x, y, z] above 0 m");
  AddTriggerBox(hintZone, size, {0.f, size.y * 0.5f, 0.f});
  auto* hint = hintZone->AddComponent<Tutorial_Show_Enabler>();
  if (hud && !hud->transformationControls.empty() && hud->transformationControls[0]) {
    GameObject* button = hud->transformationControls[0].get();
    auto* pulse = button->GetComponent<ButtonAnimation>();
    if (!pulse) pulse = button->AddComponent<ButtonAnimation>();
    pulse->SetEnabled(false);
    hint->transformButton = button;
  }
}

}  // namespace mc
