// Kind "flyingCarTutorial": the flying-car lesson of a level that starts in the car. Its own
// screen parts (the instruction panel, its respawn and fly buttons, the pointer at the lift,
// the steering hints, the black overlay) go under its object; the controls it shows and hides
// are the HUD's. "texts" are its five instruction lines, "facing" the heading the car takes at
// the very start, "at" and "yaw" where the car is put when the lesson ends, "course" the
// check-point course it starts then (an item listed before it).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GpUiManager.h"
#include "game/flow/LevelModel.h"
#include "game/scenes/FlyingCarBuilder.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelContentKinds.h"
#include "game/scenes/levelcontent/SceneLookup.h"
#include "game/tutorials/FlyingCarTutorial.h"
#include "game/vehicles/CheckPointCourse.h"

namespace mc {

namespace {

using ui::Centred;

GameObject* Child(GameObject* parent, const char* path) {
  if (!parent) return nullptr;
  Transform* t = parent->transform().Find(path);
  return t ? t->gameObject() : nullptr;
}

// A button of the lesson that also works the HUD's own control of the same kind, so that the
// key bound to that control presses it too.
GameObject* LessonButton(GameObject* canvas, const std::string& name, const std::string& caption,
                         const std::string& op, std::function<void()> lesson,
                         const std::string& hudOp, std::function<void()> hud) {
  Button* b = ui::MakeButton(canvas, name, caption, op, std::move(lesson),
                             Centred(0.5f, 0.f, 0, 160, 320, 96));
  if (hud) b->onClick.Add(hudOp, std::move(hud));
  b->gameObject()->SetActive(false);
  return b->gameObject();
}

// A picture of one of the car's direction buttons where the button will be, with its meaning
// written under its arrow.
GameObject* Hint(GameObject* parent, const std::string& name, const char* glyph,
                 const std::string& meaning, Vector2 at) {
  auto* hint =
      ui::Panel(parent, name, {1.f, 0.62f, 0.10f, 0.5f}, Centred(1.f, 0.f, at.x, at.y, 104, 104));
  hint->GetComponent<Image>()->shape = Image::Shape::Circle;
  hint->GetComponent<Image>()->raycastTarget = false;
  ui::Label(hint, "Glyph", glyph, 30.f, Centred(0.5f, 0.5f, 0, 16, 90, 40))->bold = true;
  auto* label = ui::Label(hint, "Text", meaning, 15.f, Centred(0.5f, 0.5f, 0, -20, 96, 40));
  label->bold = true;
  label->lineSpacing = 0.9f;
  hint->SetActive(false);
  return hint;
}

// The lesson's own screen parts, over the HUD.
void BuildScreen(GameObject* tutorialObject, FlyingCarTutorial* t, GpUiManager* hud) {
  auto* canvas = ui::Canvas("TutorialCanvas", 2);
  canvas->transform().SetParent(&tutorialObject->transform(), false);

  auto* heading = ui::Panel(canvas, "Heading", ui::kPanel, Centred(0.5f, 1.f, 0, -150, 740, 112));
  heading->GetComponent<Image>()->raycastTarget = false;
  t->tutorialTextField = ui::Label(heading, "Text", " ", 28.f, Centred(0.5f, 0.5f, 0, 0, 710, 100));
  heading->SetActive(false);
  t->tutorialHeading = heading;

  t->respawnButton = LessonButton(
      canvas, "RespawnButton", "RESPAWN", "RespawnPressed", [t] { t->RespawnPressed(); },
      "RespawnCarPressed",
      hud ? std::function<void()>([hud] { hud->RespawnCarPressed(); }) : nullptr);
  t->flyButton = LessonButton(
      canvas, "FlyButton", "FLY", "FlyPressed", [t] { t->FlyPressed(); }, "flyButtonPressed",
      hud ? std::function<void()>([hud] { hud->flyButtonPressed(); }) : nullptr);

  // The pointer stands beside the lift slider on the left.
  auto* pointer =
      ui::Label(canvas, "PointerToFly", "\u25C0", 50.f, Centred(0.f, 0.5f, 124, 90, 50, 70));
  pointer->color = ui::kAccent;
  pointer->gameObject()->SetActive(false);
  t->pointerToFly = pointer->gameObject();

  // The steering hints stand where the car's direction pad will be (bottom right).
  const float cx = -160.f, cy = 215.f, step = 108.f;
  t->flyDirection = {
      Hint(canvas, "HintForward", "\u25B2", "FORWARD", {cx, cy + step}),
      Hint(canvas, "HintBack", "\u25BC", "TILT BACK", {cx, cy - step}),
      Hint(canvas, "HintLeft", "\u25C0", "TURN LEFT", {cx - step, cy}),
      Hint(canvas, "HintRight", "\u25B6", "TURN RIGHT", {cx + step, cy}),
  };

  auto* black = ui::Panel(canvas, "Black", {0.f, 0.f, 0.f, 0.f});
  black->SetActive(false);
  t->blackImage = black->GetComponent<Image>();
}

// The HUD's controls the lesson works with, all hidden until their lesson shows them.
void TakeOverControls(FlyingCarTutorial* t, GpUiManager* hud) {
  if (!hud) return;
  GameObject* car = hud->flyingControls.get();
  GameObject *arrows = Child(car, "Arrows"), *brake = Child(car, "HandBrake"),
             *gauge = Child(car, "Gauge"), *engine = Child(car, "EngineStart");
  t->VehicleDriveControls = {arrows, brake, gauge, engine};
  t->handlerFly = {Child(car, "LiftHint"),
                   Child(car, "Lift"),
                   Child(car, "LiftLabel"),
                   arrows,
                   Child(car, "Respawn"),
                   brake,
                   gauge};
  for (auto* list : {&t->VehicleDriveControls, &t->handlerFly})
    for (auto& o : *list) SetActive(o, false);
  if (hud->commonControls.size() > 1 && hud->commonControls[1])
    t->realFlyButton = hud->commonControls[1]->GetComponent<Button>();
}

}  // namespace

void BuildFlyingCarTutorial(const LevelContentItem& item) {
  item.AllowFields({"name", "texts", "facing", "at", "yaw", "course", "fadeDelay", "fadeAmount"});
  const ContentNode& node = item.item();
  LevelModel* model = item.model();
  GameObject* carStart = model->carStartPosition.get();
  if (!carStart) node["kind"].Fail("a 'carStart' item before it (the lesson starts in the car)");

  ContentNode texts = node["texts"];
  if (texts.size() != 5) texts.Fail("a list of the 5 instruction lines");
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < texts.size(); ++i) lines.push_back(texts[i].String());

  std::string courseName = node["course"].String();
  Transform* courseObject = item.content()->transform().Find(courseName);
  CheckPointCourse* course =
      courseObject ? courseObject->gameObject()->GetComponent<CheckPointCourse>() : nullptr;
  if (!course) node["course"].Fail("the name of a 'checkPointCourse' item listed before it");

  float fadeDelay = node.Float("fadeDelay", 0.04f);
  if (!(fadeDelay >= 0.f && fadeDelay <= 1.f)) node["fadeDelay"].Fail("0 to 1 seconds");
  float fadeAmount = node.Float("fadeAmount", 0.1f);
  if (!(fadeAmount > 0.f && fadeAmount <= 1.f))
    node["fadeAmount"].Fail("a step above 0, at most 1");

  GameObject* object = item.Marker(item.NameOf(node), {}, node["name"]);
  auto* t = object->AddComponent<FlyingCarTutorial>();
  t->tutorialTexts = lines;
  t->fadeDelay = fadeDelay;
  t->fadeAmount = fadeAmount;

  auto* facing = GameObject::Create("StartPosition2", &object->transform());
  facing->transform().SetPositionAndRotation(carStart->transform().position(),
                                             math::Euler(0.f, node.Float("facing", 0.f), 0.f));
  t->startPosition2 = facing;
  Placement end = item.PlacementOf();
  end.position.y += FlyingCarShape::kGroundBelow + 0.05f;
  auto* endMarker = GameObject::Create("StartPosition", &object->transform());
  endMarker->transform().SetPositionAndRotation(end.position, end.rotation);
  t->startPosition = endMarker;

  auto* hud = FindInPlayedScene<GpUiManager>();
  if (auto* coordinator = FindInPlayedScene<GamePlayManager>()) t->carObj = coordinator->flyingCar;
  BuildScreen(object, t, hud);
  TakeOverControls(t, hud);

  // The lesson starts the course when it ends, and asks for the objective then.
  t->checkPointBar = course->checkPointBar;
  t->firstCheckPoint = course->checkPoints.empty() ? nullptr : course->checkPoints[0];
  SetActive(t->checkPointBar, false);
  SetActive(t->firstCheckPoint, false);
  model->objectiveAfterTutorial = true;
}

}  // namespace mc
