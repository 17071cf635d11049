#include "game/scenes/HudScreen.h"

#include <cmath>
#include <vector>

#include "engine/ui/Minimap.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchPad.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/flow/CrossHair.h"
#include "game/flow/GpUiManager.h"
#include "game/flow/IntentStick.h"
#include "game/flow/LevelEndHandler.h"
#include "game/flow/ObjectiveDialogueHandler.h"
#include "game/flow/PauseHandler.h"
#include "game/flow/Subtitles.h"
#include "game/scenes/HudZones.h"
#include "game/scenes/UiKit.h"

namespace mc {

using ui::At;
using ui::Centred;

namespace {

// A round HUD button that acts on press and on release (fire, the car's direction buttons). A
// word caption gets `glyph` over it; an arrow is its own icon.
Button* HoldButton(GameObject* parent, const std::string& name, const std::string& caption,
                   const std::string& op, const std::function<void(bool)>& fn, ui::Place place,
                   const char* glyph = nullptr) {
  auto* b = ui::MakeButton(
      parent, name, caption, op, [] {}, place);
  b->onClick.Clear();
  b->onPress.Add(op, "true", [fn] { fn(true); });
  b->onRelease.Add(op, "false", [fn] { fn(false); });
  b->GetComponent<Image>()->shape = Image::Shape::Circle;
  if (glyph) ui::AddIconAbove(b, glyph);
  return b;
}

// A round HUD button: its icon over its word.
Button* RoundButton(GameObject* parent, const std::string& name, const std::string& caption,
                    const char* glyph, const std::string& op, std::function<void()> fn,
                    ui::Place place) {
  auto* b = ui::MakeButton(parent, name, caption, op, std::move(fn), place);
  b->GetComponent<Image>()->shape = Image::Shape::Circle;
  ui::AddIconAbove(b, glyph);
  return b;
}

GameObject* Dialog(GameObject* parent, const std::string& name, const std::string& title,
                   float height = 420.f) {
  auto* box = ui::DialogBox(parent, name, 640, height);
  auto* shade = box->parent();
  ui::Label(box, "Title", title, 44.f, At(0.5f, 1.f, 0, -50, 600, 70))->bold = true;
  shade->SetActive(false);
  return shade;
}

// Works only on what Dialog built, as it relies on a child named "Box".
GameObject* BoxOf(GameObject* dialog) {
  return dialog->transform().Find("Box")->gameObject();
}

// The reward panel of an end dialog, hidden until the coin reveal: a coin and "+50" on the left,
// the new balance under its caption on the right, each in a column of its own.
GameObject* CoinPanel(GameObject* box, const std::string& name, const std::string& textName,
                      Ref<Text>& text) {
  // Hands back two things: the panel as the result, so that it can be revealed, and the balance
  // label through `text`, so that the number can be set. The "+50" is fixed text and is not
  // computed from a reward.
  auto* coins = ui::Panel(box, name, ui::kAccentDark, At(0.5f, 0.5f, 0, 30, 440, 100));
  auto* coin = ui::Panel(coins, "Coin", ui::kAccent, At(0.f, 0.5f, 24, 0, 56, 56));
  coin->GetComponent<Image>()->shape = Image::Shape::Circle;
  ui::Label(coin, "Mark", "C", 30.f)->bold = true;
  ui::Label(coins, "Reward", "+50", 40.f, At(0.f, 0.5f, 92, 0, 120, 70))->bold = true;
  ui::Panel(coins, "Divider", Color{1.f, 1.f, 1.f, 0.25f}, At(0.f, 0.5f, 227, 0, 2, 70))
      ->GetComponent<Image>()
      ->shape = Image::Shape::Solid;
  ui::Label(coins, "Caption", "COINS", 18.f, At(1.f, 0.5f, -24, 20, 180, 26));
  text = ui::Label(coins, textName, "0", 36.f, At(1.f, 0.5f, -24, -14, 180, 48));
  text->bold = true;
  coins->SetActive(false);
  return coins;
}

// An end dialog's buttons, in a row along the bottom of its box.
void EndButtons(GameObject* box, LevelEndHandler* h, std::initializer_list<std::string> names) {
  // Three buttons give a spacing of 200, so x runs -200, 0, 200 and each is 170 wide; two give
  // 220, so x is -110 and 110 with a width of 190. Both leave 30 between neighbours, and the row
  // of three spans 570 of the box's 640.
  const float spacing = names.size() > 2 ? 200.f : 220.f;
  float x = -spacing * static_cast<float>(names.size() - 1) / 2.f;
  for (const std::string& name : names) {
    // A name other than "Home" or "Restart" falls through to NextClicked, so a new kind of button
    // needs its own case here. The name is also the caption and, with "Clicked" added, the
    // operation: Home becomes HomeClicked.
    std::function<void()> fn = name == "Home" ? std::function<void()>([h] { h->HomeClicked(); })
                               : name == "Restart"
                                   ? std::function<void()>([h] { h->RestartClicked(); })
                                   : std::function<void()>([h] { h->NextClicked(); });
    ui::MakeButton(box, name, name, name + "Clicked", fn, At(0.5f, 0.f, x, 70, spacing - 30.f, 70));
    x += spacing;
  }
}

// Each full dialog carries its handler on its shade, and its buttons call that handler and not
// GpUiManager, which keeps the objects. The warning box at the end is apart: it has no shade,
// handler or buttons.
void BuildDialogs(GameObject* hud, GpUiManager* g) {
  // Objective.
  auto* objective = Dialog(hud, "ObjectiveDialogue", "OBJECTIVE", 360);
  auto* objectiveHandler = objective->AddComponent<ObjectiveDialogueHandler>();
  objectiveHandler->objectiveTextField =
      ui::Label(BoxOf(objective), "ObjectiveText", "", 28.f, At(0.5f, 0.5f, 0, 10, 560, 150));
  ui::MakeButton(
      BoxOf(objective), "Ok", "OK", "OkButtonClicked",
      [objectiveHandler] { objectiveHandler->OkButtonClicked(); }, At(0.5f, 0.f, 0, 60, 200, 70));
  g->objectiveDialogue = objective;

  // Level complete and tutorial end.
  auto* complete = Dialog(hud, "LevelCompleteDialogue", "LEVEL COMPLETE");
  g->coinField = CoinPanel(BoxOf(complete), "CoinField", "CoinText", g->coinText);
  EndButtons(BoxOf(complete), complete->AddComponent<LevelEndHandler>(),
             {"Home", "Restart", "Next"});
  g->levelCompleteDialogue = complete;
  auto* tutorial = Dialog(hud, "TutorialEndDialogue", "TRAINING COMPLETE");
  g->coinField2 = CoinPanel(BoxOf(tutorial), "CoinField2", "CoinText2", g->coinText2);
  EndButtons(BoxOf(tutorial), tutorial->AddComponent<LevelEndHandler>(), {"Home", "Next"});
  g->tutorialEndDialogue = tutorial;

  // Level fail.
  auto* fail = Dialog(hud, "LevelFailDialogue", "LEVEL FAILED");
  auto* failHandler = fail->AddComponent<LevelEndHandler>();
  auto* reasons = ui::Node(BoxOf(fail), "Reasons", At(0.5f, 0.5f, 0, 40, 560, 80));
  auto* none = ui::Label(reasons, "NoReason", "", 30.f)->gameObject();
  auto* destroyed =
      ui::Panel(reasons, "RobotDestroyed", ui::kDanger, At(0.5f, 0.5f, 0, 0, 420, 70));
  ui::Label(destroyed, "Stamp", "ROBOT DESTROYED", 34.f)->bold = true;
  none->SetActive(false);
  destroyed->SetActive(false);
  // The position in this list is the reason's number: 0 is an empty label, 1 the stamp. Both start
  // hidden, so one has to be switched on when the level fails. A new reason goes at the end.
  g->reasonsOfLevelFail = {none, destroyed};
  auto* unlock = ui::MakeButton(
      BoxOf(fail), "WatchVideoToUnlock", "Watch a video to unlock the next level",
      "WatchVideoClicked", [failHandler] { failHandler->WatchVideoClicked(); },
      At(0.5f, 0.5f, 0, -40, 560, 60));
  // This caption is a whole sentence, so it is set smaller to fit the 560 wide button. The
  // button's text is found as its child "Label".
  if (auto* caption = unlock->gameObject()->transform().Find("Label"))
    caption->gameObject()->GetComponent<Text>()->fontSize = 24.f;
  unlock->gameObject()->SetActive(false);
  g->watchVideoToUnlock = unlock->gameObject();
  failHandler->watchVideoToUnlock = unlock->gameObject();
  EndButtons(BoxOf(fail), failHandler, {"Home", "Restart"});
  g->levelFailDialogue = fail;

  // Pause.
  auto* pause = Dialog(hud, "PauseDialogue", "PAUSED");
  auto* pauseHandler = pause->AddComponent<PauseHandler>();
  ui::MakeButton(
      BoxOf(pause), "Resume", "Resume", "ResumeClicked",
      [pauseHandler] { pauseHandler->ResumeClicked(); }, At(0.5f, 0.5f, 0, 40, 300, 70));
  ui::MakeButton(
      BoxOf(pause), "Restart", "Restart", "RestartClicked",
      [pauseHandler] { pauseHandler->RestartClicked(); }, At(0.5f, 0.f, -110, 70, 190, 70));
  ui::MakeButton(
      BoxOf(pause), "Home", "Home", "HomeClicked", [pauseHandler] { pauseHandler->HomeClicked(); },
      At(0.5f, 0.f, 110, 70, 190, 70));
  g->pauseDialogue = pause;

  // Short warning box.
  auto* warning = ui::Panel(hud, "WarningDialogue", ui::kDanger, At(0.5f, 1.f, 0, -120, 560, 70));
  g->warningText = ui::Label(warning, "WarningText", "", 28.f);
  warning->SetActive(false);
  g->warningDialogue = warning;
}

// The car's set: the lift slider on the left, the direction pad on the right, the hand brake
// above it, respawn at the top, the engine-start button and the gauge at the bottom.
void BuildFlyingControls(GameObject* hud, GpUiManager* g) {
  auto* car = ui::Node(hud, "FlyingControls", std::nullopt);
  // The lift beside the stick, the direction pad in the right corner, the brake and the respawn
  // above it, the engine-start button and the gauge low in the middle: all in the control band,
  // and narrow enough to pass between the lift and the fly button on a canvas 1024 units wide.
  ui::Place liftAt = Centred(0.f, 0.f, 382, 200, 64, 200);
  Slider* slider = ui::CreateSlider(car->transform(), "Lift", liftAt.anchor, liftAt.pos,
                                    liftAt.size, /*vertical=*/true);
  slider->SetValueWithoutNotify(0.5f);
  slider->handleRect->gameObject()->GetComponent<Image>()->color = ui::kAccent;
  slider->OnValueChanged("FlyLiftValueChanged",
                         [g, slider](float) { g->FlyLiftValueChanged(slider); });
  g->flyLiftSlider = slider;
  ui::Label(car, "LiftLabel", "LIFT", 22.f, Centred(0.f, 0.f, 382, 30, 70, 28))->bold = true;
  // What each end of the slider does, for the lift lesson.
  auto* hint = ui::Node(car, "LiftHint", Centred(0.f, 0.f, 500, 200, 110, 200));
  const char* ends[] = {"CLIMB", "HOLD", "SINK"};
  for (int i = 0; i < 3; ++i) {
    auto* line =
        ui::Label(hint, ends[i], ends[i], 22.f, ui::At(0.f, 1.f - 0.5f * i, 0, 0, 110, 30));
    line->color = ui::kAccent;
    line->bold = true;
    line->alignment = TextAnchor::MiddleLeft;
  }

  auto* arrows = ui::Node(car, "Arrows", std::nullopt);
  const float cx = -150.f, cy = 190.f, step = 100.f, size = 96.f;
  HoldButton(
      arrows, "Forward", "\u25B2", "FlyCarForwardPressed",
      [g](bool on) { g->FlyCarForwardPressed(on); }, Centred(1.f, 0.f, cx, cy + step, size, size));
  HoldButton(
      arrows, "Backward", "\u25BC", "FlyCarBackwardPressed",
      [g](bool on) { g->FlyCarBackwardPressed(on); }, Centred(1.f, 0.f, cx, cy - step, size, size));
  HoldButton(
      arrows, "Left", "\u25C0", "FlyCarLeftPressed", [g](bool on) { g->FlyCarLeftPressed(on); },
      Centred(1.f, 0.f, cx - step, cy, size, size));
  HoldButton(
      arrows, "Right", "\u25B6", "FlyCarRightPressed", [g](bool on) { g->FlyCarRightPressed(on); },
      Centred(1.f, 0.f, cx + step, cy, size, size));
  ui::MakeButton(
      car, "HandBrake", "BRAKE", "HandBreakPressed", [g] { g->HandBreakPressed(); },
      Centred(1.f, 0.f, -350, 300, 130, 56));
  ui::MakeButton(
      car, "Respawn", "RESPAWN", "RespawnCarPressed", [g] { g->RespawnCarPressed(); },
      Centred(1.f, 0.f, -490, 300, 140, 56));
  auto* engine = ui::MakeButton(
      car, "EngineStart", "START ENGINE", "StartEnginePressed", [g] { g->StartEnginePressed(); },
      Centred(0.5f, 0.f, 0, 100, 170, 90));
  // Its icon over its two words, which need the whole width.
  ui::AddIconAbove(engine, "⚡");
  g->engineStartButton = engine->gameObject();
  auto* gauge = ui::Panel(car, "Gauge", {0, 0, 0, 0.45f}, Centred(0.5f, 0.f, 0, 22, 220, 32));
  ui::Label(gauge, "GaugeText", "", 24.f);
  car->SetActive(false);
  g->flyingControls = car;
}

// A solid bar of the cross-hair: it never catches a touch.
GameObject* Bar(GameObject* parent, const std::string& name, Color c, float x, float y, float w,
                float h) {
  auto* bar = ui::Panel(parent, name, c, Centred(0.5f, 0.5f, x, y, w, h));
  auto* image = bar->GetComponent<Image>();
  image->shape = Image::Shape::Solid;
  image->raycastTarget = false;
  return bar;
}

// Painted parts of the cross-hair that take the look's colours.
using Paint = std::vector<Ref<Image>>;

// One colour of the sight: four ticks round a gap, a dot in the middle, a dark edge to each so
// that it reads over the sky and over concrete. Its painted bars go to `paint`.
GameObject* Sight(GameObject* parent, const std::string& name, Color c, Paint& paint) {
  auto* sight = ui::Node(parent, name, std::nullopt);
  const Color edge{0.f, 0.f, 0.f, 0.55f};
  for (int pass = 0; pass < 2; ++pass) {
    const Color colour = pass == 0 ? edge : c;
    const float grow = pass == 0 ? 3.f : 0.f;
    for (GameObject* bar : {Bar(sight, "Up", colour, 0, 19, 4 + grow, 16 + grow),
                            Bar(sight, "Down", colour, 0, -19, 4 + grow, 16 + grow),
                            Bar(sight, "Left", colour, -19, 0, 16 + grow, 4 + grow),
                            Bar(sight, "Right", colour, 19, 0, 16 + grow, 4 + grow),
                            Bar(sight, "Dot", colour, 0, 0, 4 + grow, 4 + grow)})
      if (pass == 1) paint.push_back(bar->GetComponent<Image>());
  }
  return sight;
}

// Four corners round the sight, each an L of two bars.
GameObject* Corners(GameObject* parent, const std::string& name, Color c, float reach, float arm,
                    float width, Paint* paint = nullptr) {
  auto* corners = ui::Node(parent, name, std::nullopt);
  for (int i = 0; i < 4; ++i) {
    const float sx = i % 2 ? 1.f : -1.f, sy = i / 2 ? 1.f : -1.f;
    for (GameObject* bar :
         {Bar(corners, "Across", c, sx * (reach - arm / 2), sy * reach, arm, width),
          Bar(corners, "Along", c, sx * reach, sy * (reach - arm / 2), width, arm)})
      if (paint) paint->push_back(bar->GetComponent<Image>());
  }
  return corners;
}

// A shape cue drawn in round dots over a dark edge: `points` are the dots' centres.
GameObject* Dots(GameObject* parent, const std::string& name, const std::vector<Vector2>& points,
                 float size, Paint& paint) {
  auto* dots = ui::Node(parent, name, std::nullopt);
  for (int pass = 0; pass < 2; ++pass)
    for (const Vector2& p : points) {
      const float d = pass == 0 ? size + 3.f : size;
      GameObject* dot =
          Bar(dots, "Dot", pass == 0 ? Color{0.f, 0.f, 0.f, 0.55f} : ui::kInk, p.x, p.y, d, d);
      dot->GetComponent<Image>()->shape = Image::Shape::Circle;
      if (pass == 1) paint.push_back(dot->GetComponent<Image>());
    }
  return dots;
}

std::vector<Vector2> RingPoints(float radius, int count) {
  std::vector<Vector2> points;
  for (int i = 0; i < count; ++i) {
    const float a = static_cast<float>(i) * 360.f / static_cast<float>(count) * math::Deg2Rad;
    points.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return points;
}

// The arms of an X from `from` to `to` along the diagonals (outside the sight's own centre).
std::vector<Vector2> CrossPoints(float from, float to, int perArm) {
  std::vector<Vector2> points;
  for (int k = 0; k < perArm; ++k) {
    const float d = from + (to - from) * static_cast<float>(k) / static_cast<float>(perArm - 1);
    for (float sx : {-1.f, 1.f})
      for (float sy : {-1.f, 1.f}) points.push_back({sx * d, sy * d});
  }
  return points;
}

// The guns' cross-hair (hidden until the level hands out the weapons): green, red over an
// enemy, the brackets that close in on an enemy under the centre of the view, and the hit
// marker; and the shape cues that the colour-blind option adds to each state.
CrossHair* BuildCrossHair(GameObject* robotSet) {
  auto* root = ui::Node(robotSet, "CrossHair", Centred(0.5f, 0.5f, 0, 0, 80, 80));
  auto* view = root->AddComponent<CrossHair>();
  view->normalLook = AccessibilityOptions{}.aimLook();
  view->normalLook.idle = ui::kGood;
  view->normalLook.onTarget = ui::kDanger;
  view->green = Sight(root, "GreenCrossHair", ui::kGood, view->idlePaint);
  view->red = Sight(root, "RedCrossHair", ui::kDanger, view->onTargetPaint);
  view->targetRing =
      Dots(view->red.get(), "TargetRing", RingPoints(8.f, 8), 3.f, view->onTargetPaint);
  view->red->SetActive(false);
  view->brackets = Corners(root, "Brackets", {1.f, 1.f, 1.f, 0.55f}, 34, 12, 3);
  view->hitMarker = Corners(root, "HitMarker", ui::kInk, 14, 9, 4, &view->markerPaint);
  view->hitCross =
      Dots(view->hitMarker.get(), "HitCross", CrossPoints(13.f, 22.f, 3), 4.f, view->markerPaint);
  view->killRing =
      Dots(view->hitMarker.get(), "KillRing", RingPoints(30.f, 18), 4.f, view->markerPaint);
  view->hitMarker->SetActive(false);
  root->SetActive(false);
  return view;
}

void BuildControls(GameObject* hud, GpUiManager* g) {
  // Entry 0 the stick, 1 and 2 hidden during a pick-up, 6 shown with every control set.
  // The stick in the band's left corner, the buttons in its right (HudZones.h).
  auto* stickArea = ui::Node(hud, "Joystick", Centred(0.f, 0.f, 200, 170, 260, 260));
  auto* base =
      ui::Panel(stickArea, "JoystickBase", {1, 1, 1, 0.18f}, Centred(0.5f, 0.5f, 0, 0, 240, 240));
  base->GetComponent<Image>()->shape = Image::Shape::Circle;
  auto* knob = ui::Panel(base, "Knob", {1, 1, 1, 0.6f}, Centred(0.5f, 0.5f, 0, 0, 100, 100));
  knob->GetComponent<Image>()->shape = Image::Shape::Circle;
  stickArea->AddComponent<Image>()->color = Color::Clear();
  // The knob is the stick's handle: it follows the finger and returns to the centre.
  stickArea->AddComponent<VirtualJoystick>()->handle = knob->GetComponent<RectTransform>();
  // Keys and the pad move the knob too.
  stickArea->AddComponent<IntentStick>();
  auto* rest = ui::Node(stickArea, "JoystickRest", Centred(0.5f, 0.5f, 0, 0, 10, 10));
  g->joystickBase = base;
  g->joyStickPosition = rest;

  auto* fly = RoundButton(
                  hud, "Fly", "FLY", "✈", "flyButtonPressed", [g] { g->flyButtonPressed(); },
                  Centred(1.f, 0.f, -365, 95, 110, 110))
                  ->gameObject();
  auto* weapon = RoundButton(
                     hud, "Weapon", "GUN", "⚔", "equipWeaponButtonPressed",
                     [g] { g->equipWeaponButtonPressed(); }, Centred(1.f, 0.f, -110, 300, 100, 100))
                     ->gameObject();
  auto* touch = ui::Node(hud, "TouchPad", Centred(1.f, 0.5f, -320, 0, 640, 720));
  touch->AddComponent<Image>()->color = Color::Clear();
  touch->AddComponent<TouchPad>();
  touch->transform().SetSiblingIndex(0);  // under every other control
  // Pause in the top bar beside the map, a finger's size (48 dp) on a phone.
  auto* pause = ui::MakeButton(
                    hud, "Pause", "▮▮", "ShowPauseDialogue", [g] { g->ShowPauseDialogue(); },
                    Centred(1.f, 1.f, -262, -52, 80, 80))
                    ->gameObject();
  auto* frame = ui::Node(hud, "ControlsFrame", std::nullopt);
  auto* robot = ui::Node(hud, "RobotControls", std::nullopt);
  // Auto-aim turns the robot, so it belongs to the robot's set and hides with it.
  auto* aim = RoundButton(
                  robot, "AutoAim", "AIM", "◎", "AutoAimPressed", [g] { g->AutoAimPressed(); },
                  Centred(1.f, 0.f, -480, 80, 100, 100))
                  ->gameObject();
  g->commonControls = {stickArea, fly, weapon, touch, aim, frame, pause};
  pause->SetActive(false);

  // Fire acts while held; with the player's hold-to-toggle option a tap latches the guns on and
  // the next tap lets go (GpUiManager::fireButtonPressed).
  g->fireButton = HoldButton(
      robot, "Fire", "FIRE", "fireButtonPressed", [g](bool on) { g->fireButtonPressed(on); },
      Centred(1.f, 0.f, -130, 140, 170, 170), "✶");
  auto* rocket = RoundButton(
      robot, "Rocket", "RKT", "☄", "rocketFireButtonPressed", [g] { g->rocketFireButtonPressed(); },
      Centred(1.f, 0.f, -290, 255, 100, 100));
  auto* indicator = ui::Panel(rocket->gameObject(), "ReloadIndicator", {0, 0, 0, 0.6f});
  indicator->GetComponent<Image>()->fillMethod = Image::FillMethod::Radial360;
  indicator->GetComponent<Image>()->shape = Image::Shape::Circle;
  indicator->transform().SetSiblingIndex(0);
  indicator->SetActive(false);
  g->rocketLauncherButton = rocket;
  g->crossHair = BuildCrossHair(robot);
  robot->SetActive(false);
  g->robotControls = robot;

  BuildFlyingControls(hud, g);

  auto* pick = ui::MakeButton(
                   hud, "PickUp", "Pick up", "pickUpButtonPressed",
                   [g] { g->pickUpButtonPressed(); }, Centred(0.f, 0.f, 200, 170, 240, 90))
                   ->gameObject();
  pick->SetActive(false);
  g->rescueControls = {pick};
  auto* transform = RoundButton(
                        hud, "Transform", "CAR", "⇄", "SwitchCarModePressed",
                        [g] { g->SwitchCarModePressed(); }, Centred(1.f, 0.f, -470, 200, 100, 100))
                        ->gameObject();
  transform->SetActive(false);
  g->transformationControls = {transform};
}

// A loading screen of the level: the one at its start and the one before a reload look the same,
// so the reload's cover runs on into the level's with its bar and tip in place.
GameObject* LevelCover(GameObject* hud, const std::string& name) {
  auto* cover = ui::Panel(hud, name, ui::kNight);
  ui::Label(cover, "Title", "MECH CITY", 64.f, Centred(0.5f, 0.5f, 0, 40, 800, 100))->bold = true;
  ui::Label(cover, "Loading", "Loading...", 28.f, Centred(0.5f, 0.5f, 0, -40, 600, 50));
  ui::LoadingBar(cover, GpUiManager::kLevelStartCover);
  cover->SetActive(false);
  return cover;
}

void BuildStatus(GameObject* hud, GpUiManager* g) {
  auto* glow = ui::Panel(hud, "GlowImage", {0.9f, 0.05f, 0.05f, 0.25f});
  glow->GetComponent<Image>()->raycastTarget = false;
  glow->SetActive(false);
  g->GlowImage = glow;

  auto* bar = ui::Panel(hud, "HealthBar", {0, 0, 0, 0.5f}, Centred(0.f, 1.f, 190, -40, 320, 28));
  auto* filler = ui::Panel(bar, "HealthBarFiller", ui::kGood, Centred(0.5f, 0.5f, 0, 0, 312, 20));
  filler->GetComponent<Image>()->fillMethod = Image::FillMethod::Horizontal;
  g->healthBarFiller = filler->GetComponent<Image>();
  auto* kills =
      ui::Panel(hud, "KillCounter", {0, 0, 0, 0.45f}, Centred(0.f, 1.f, 110, -90, 160, 44));
  g->criminalCount = ui::Label(kills, "CriminalCount", "0/0", 28.f);
  // What a cleared wave gives back, beside the health bar.
  auto* gain = ui::Panel(hud, "HealthGain", {0.1f, 0.35f, 0.15f, 0.8f},
                         Centred(0.f, 1.f, 420, -40, 120, 36));
  gain->GetComponent<Image>()->raycastTarget = false;
  g->healthGainText = ui::Label(gain, "HealthGainText", "", 24.f);
  g->healthGainText->color = {0.7f, 1.f, 0.72f, 1.f};
  g->healthGainText->bold = true;
  gain->SetActive(false);
  g->healthGain = gain;
  // A battle's waves, announced across the top.
  auto* banner =
      ui::Panel(hud, "WaveBanner", {0.f, 0.f, 0.f, 0.55f}, Centred(0.5f, 1.f, 0, -140, 360, 64));
  banner->GetComponent<Image>()->raycastTarget = false;
  g->waveText = ui::Label(banner, "WaveText", "WAVE 1", 40.f);
  g->waveText->color = ui::kAccent;
  g->waveText->bold = true;
  banner->SetActive(false);
  g->waveBanner = banner;

  auto* map =
      ui::Panel(hud, "Map", {0.08f, 0.12f, 0.10f, 0.85f}, Centred(1.f, 1.f, -100, -100, 170, 170));
  map->GetComponent<Image>()->shape = Image::Shape::Circle;
  ui::Label(map, "North", "N", 20.f, Centred(0.5f, 1.f, 0, -14, 30, 24));
  map->AddComponent<Minimap>();
  map->SetActive(false);
  g->map = map;

  g->realLoading = LevelCover(hud, "RealLoading");
  g->dummyLoading = LevelCover(hud, "DummyLoading");
}

// The subtitle line, in the lower third clear of the controls, under the dialogs.
void BuildSubtitles(GameObject* hud) {
  auto* node = ui::Node(hud, "Subtitles", std::nullopt);
  // The component sits on the node, which stays active, and only the line below it is hidden; on
  // the line itself it would be switched off together with the text.
  auto* subtitles = node->AddComponent<Subtitles>();
  auto* line =
      ui::Panel(node, "SubtitleLine", {0.f, 0.f, 0.f, 0.7f}, Centred(0.5f, 0.f, 0, 360, 600, 76));
  line->GetComponent<Image>()->raycastTarget = false;
  // Two lines at most, smaller before it would run out of its box.
  Text* text = ui::Label(line, "SubtitleText", "", 26.f, ui::At(0.5f, 0.5f, 0, 0, 580, 70));
  line->SetActive(false);
  subtitles->line = line;
  subtitles->text = text;
}

}  // namespace

// The line the world's soft edge shows while it turns the player back, across the top; its text
// is the city edge's own (SoftBoundary::message).
void BuildEdgeLine(GameObject* hud) {
  auto* line =
      ui::Panel(hud, "EdgeLine", {0.f, 0.f, 0.f, 0.55f}, Centred(0.5f, 1.f, 0, -84, 480, 40));
  line->GetComponent<Image>()->raycastTarget = false;
  Text* text = ui::Label(line, "EdgeText", "", 26.f);
  text->color = ui::kAccent;
  text->bold = true;
  line->SetActive(false);
}

GpUiManager* BuildHud(GameObject* hudRoot) {
  auto* g = hudRoot->AddComponent<GpUiManager>();
  ui::Layout(hudRoot, std::nullopt);
  BuildStatus(hudRoot, g);
  BuildControls(hudRoot, g);
  BuildSubtitles(hudRoot);
  BuildEdgeLine(hudRoot);
  BuildDialogs(hudRoot, g);
  // Loading screens cover everything, the dialogs included.
  g->realLoading->transform().SetSiblingIndex(hudRoot->transform().childCount() - 1);
  g->dummyLoading->transform().SetSiblingIndex(hudRoot->transform().childCount() - 1);
  return g;
}

}  // namespace mc
