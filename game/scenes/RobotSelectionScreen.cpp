#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTextureImage.h"
#include "engine/ui/ButtonAnimation.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/FrontEndContent.h"
#include "game/frontend/RobotPortrait.h"
#include "game/frontend/RobotSelectionHandler.h"
#include "game/scenes/FrontEndParts.h"
#include "game/scenes/RobotBuilder.h"
#include "game/scenes/UiKit.h"
#include "game/state/PhysicsLayers.h"

namespace mc {

namespace {
// Sets the layer on the object and everything below it, since the field covers one object only.
// Children added afterwards are not reached, so call it once the tree is complete.
void SetLayer(GameObject* o, int layer) {
  o->layer = layer;
  for (const auto& child : o->children()) SetLayer(child.get(), layer);
}

// A stat bar: a dark track with a fill image; returns the fill.
Image* Bar(GameObject* parent, const char* name, const char* caption, float y) {
  // The caption is 40 high and the track 22, so starting it (40 - 22) / 2 = 9 units higher puts
  // their middles on one line.
  ui::Label(parent, std::string(name) + "Caption", caption, 24.f,
            ui::At(0.f, 1.f, 20, y + 9, 140, 40));
  auto* track =
      ui::Panel(parent, name, Color{0.2f, 0.25f, 0.35f, 1.f}, ui::At(0.f, 1.f, 180, y, 300, 22));
  auto* fill = ui::Panel(track, "Fill", ui::kGood);
  auto* image = fill->GetComponent<Image>();
  image->fillMethod = Image::FillMethod::Horizontal;
  return image;
}

GameObject* ResultDialog(GameObject* screen, const char* name, const char* title,
                         const char* text) {
  auto* box = ui::DialogBox(screen, name, 620, 320);
  auto* dialog = box->parent();
  ui::Label(box, "Title", title, 38.f, ui::At(0.5f, 1.f, 0, -50, 560, 60))->bold = true;
  ui::Label(box, "Text", text, 26.f, ui::At(0.5f, 0.5f, 0, 10, 560, 80));
  dialog->SetActive(false);
  return dialog;
}

// Places an element by its own point `pivot`, at its anchor's point: a group anchored at a
// quarter of the screen is centred there, and shrinks towards that point.
GameObject* PivotAt(GameObject* go, Vector2 pivot) {
  go->GetComponent<RectTransform>()->pivot = pivot;
  return go;
}

// Keeps a group within half the screen's width, and `marginY` from the top and the foot.
void KeepToHalf(GameObject* group, float marginY) {
  auto* rt = group->GetComponent<RectTransform>();
  rt->fitInParent = true;
  rt->fitShare = {0.5f, 1.f};
  rt->fitMargin = {10.f, marginY};
}

GameObject* Animated(Button* b) {
  auto* anim = b->gameObject()->AddComponent<ButtonAnimation>();
  anim->SetEnabled(false);  // played only by the guided purchase
  return b->gameObject();
}
}  // namespace

// `index` is the card's number, while the card's `plays` is the number of the robot it stands for.
// Both go through at(), so a number out of range throws. The design is a copy, so repainting it
// below leaves the shared list alone. `stageAt` is a place in the world and must differ from card
// to card.
GameObject* BuildRobotPicture(GameObject* parent, int index, const char* name,
                              const Vector3& stageAt) {
  const RobotCard& r = FrontEndContent::Get().robots.at(static_cast<std::size_t>(index));
  RobotDesign design = RobotDesigns().at(static_cast<std::size_t>(r.plays));
  // A card of its own that plays another card's robot wears its own paint.
  if (index != r.plays) design.body = r.colour;
  auto* pic = ui::Node(parent, name, ui::At(0.5f, 0.5f, 0, 0, 240, 300));
  // The portrait fills the picture above the name, drawn at twice its size in canvas units so
  // it stays sharp on large screens.
  auto* view = ui::Node(pic, "Portrait", ui::At(0.5f, 1.f, 0, 0, 240, 264));
  auto picture = RenderTexture::Create(480, 528);
  view->AddComponent<RenderTextureImage>()->texture = picture;
  ui::Label(pic, "Name", r.name, 28.f, ui::At(0.5f, 0.f, 0, 0, 240, 36))->bold = true;

  // The stage, far under the city, seen only by its own camera. It lives under the picture, so
  // it is lit and drawn only while the picture shows.
  auto* stage = GameObject::Create("Stage", &pic->transform());
  // A world position, so the canvas element above the stage does not decide where it stands. The
  // model is built under the stage and comes with it.
  stage->transform().SetPosition(stageAt);
  GameObject* model = BuildRobotModel(design, "Model", stage);
  const float height = RobotHeight(design);
  auto* eye = GameObject::Create("PortraitCamera", &stage->transform());
  auto* lens = eye->AddComponent<Camera>();
  lens->fieldOfView = 26.f;
  lens->nearClipPlane = 0.5f;
  lens->farClipPlane = 40.f;
  lens->clearFlags = Camera::ClearFlags::SolidColor;
  lens->backgroundColor = Color::Clear();
  // One bit, for the portrait layer alone: the camera draws nothing else of the world. The stage's
  // objects get that layer at the end of the set-up.
  lens->cullingMask = 1u << Layers::Portrait;
  lens->targetTexture = picture;
  // Far enough for the whole robot and a little floor of air around it.
  const float distance = height * 0.58f / std::tan(glm::radians(lens->fieldOfView * 0.5f));
  // The robot faces +Z, so the camera stands on that side. It is a little higher than the point it
  // looks at and sees the robot slightly from above.
  eye->transform().SetPosition(stageAt + Vector3{0.f, height * 0.55f, distance});
  eye->transform().LookAt(stageAt + Vector3{0.f, height * 0.48f, 0.f});
  auto* key = GameObject::Create("PortraitLight", &stage->transform());
  // The turn of 205 degrees makes the light shine back towards -Z, onto the robot's front and a
  // little from one side; 38 degrees tilts it down.
  key->transform().SetRotation(math::Euler(38.f, 205.f, 0.f));
  auto* light = key->AddComponent<Light>();
  light->intensity = 1.15f;
  light->shadows = false;
  // Must come after the model, the camera and the light are in place: a part left on another layer
  // would be missing from the portrait.
  SetLayer(stage, Layers::Portrait);

  auto* portrait = pic->AddComponent<RobotPortrait>();
  portrait->model = model;
  portrait->picture = picture;
  return pic;
}

RobotSelectionHandler* BuildRobotSelection(GameObject* canvas) {
  const auto& robots = FrontEndContent::Get().robots;
  auto* screen = ui::Panel(canvas, "RobotSelection", ui::kNight);
  screen->SetActive(false);
  auto* h = screen->AddComponent<RobotSelectionHandler>();

  ui::Label(screen, "Title", "Choose your robot", 44.f, ui::At(0.5f, 1.f, 0, -40, 640, 64))->bold =
      true;
  auto* coins = ui::Panel(screen, "Coins", ui::kPanel, ui::At(1.f, 1.f, -30, -34, 210, 56));
  ui::Label(coins, "Caption", "Coins", 20.f, ui::At(0.f, 0.5f, 12, 0, 80, 40));
  h->totalCoinsText = ui::Label(coins, "CoinsText", "0", 30.f, ui::At(1.f, 0.5f, -12, 0, 110, 40));

  // The robot on the left half, its details on the right half; at a large UI size the details
  // shrink to keep to their half and clear of the buttons along the foot.
  auto* stage =
      PivotAt(ui::Node(screen, "Robots", ui::At(0.25f, 0.5f, 0, 10, 300, 360)), {0.5f, 0.5f});
  for (int i = 0; i < static_cast<int>(robots.size()); ++i) {
    const RobotCard& r = robots[i];
    h->robotSprites.push_back(
        BuildRobotPicture(stage, i, ("RobotPicture" + std::to_string(i)).c_str(),
                          Vector3{40.f * static_cast<float>(i), -400.f, 0.f}));
    h->staminaDetails.push_back(r.stamina);
    h->healthDetails.push_back(r.health);
    h->energyDetails.push_back(r.energy);
    h->powerDetails.push_back(r.power);
    h->costDetails.push_back(r.price);
    h->gameplayRobot.push_back(r.plays);
  }
  h->leftArrow = ui::MakeButton(
                     screen, "LeftArrow", "◀", "ArrowClicked", [h] { h->ArrowClicked(true); },
                     ui::At(0.25f, 0.5f, -200, 10, 70, 70))
                     ->gameObject();
  h->rightArrow = ui::MakeButton(
                      screen, "RightArrow", "▶", "ArrowClicked", [h] { h->ArrowClicked(false); },
                      ui::At(0.25f, 0.5f, 200, 10, 70, 70))
                      ->gameObject();
  PivotAt(h->leftArrow, {0.5f, 0.5f});
  PivotAt(h->rightArrow, {0.5f, 0.5f});
  // The arrows share an operation; the argument tells them apart ("op:ArrowClicked:left").
  h->leftArrow->GetComponent<Button>()->onClick.Clear();
  h->leftArrow->GetComponent<Button>()->onClick.Add("ArrowClicked", "left",
                                                    [h] { h->ArrowClicked(true); });
  h->rightArrow->GetComponent<Button>()->onClick.Clear();
  h->rightArrow->GetComponent<Button>()->onClick.Add("ArrowClicked", "right",
                                                     [h] { h->ArrowClicked(false); });

  auto* stats =
      PivotAt(ui::Node(screen, "Stats", ui::At(0.75f, 1.f, 0, -120, 500, 260)), {0.5f, 1.f});
  KeepToHalf(stats, 170.f);
  h->stamina = Bar(stats, "Stamina", "Stamina", -30);
  h->health = Bar(stats, "Health", "Health", -80);
  h->energy = Bar(stats, "Energy", "Energy", -130);
  h->power = Bar(stats, "Power", "Power", -180);
  ui::Label(stats, "CostCaption", "Price", 26.f, ui::At(0.f, 1.f, 20, -226, 140, 40));
  h->cost = ui::Label(stats, "Cost", "0", 30.f, ui::At(0.f, 1.f, 180, -226, 300, 40));

  auto* actions =
      PivotAt(ui::Node(screen, "Actions", ui::At(0.75f, 0.f, 0, 110, 500, 100)), {0.5f, 0.f});
  KeepToHalf(actions, 0.f);
  h->selectButton = ui::MakeButton(
                        actions, "Select", "Select", "SelectClicked", [h] { h->SelectClicked(); },
                        ui::At(0.5f, 0.5f, -130, 0, 220, 80))
                        ->gameObject();
  h->selectedImage =
      ui::Panel(actions, "SelectedMarker", ui::kGood, ui::At(0.5f, 0.5f, -130, 55, 120, 16));
  h->buyButton = Animated(ui::MakeButton(
      actions, "Buy", "Buy", "BuyClicked", [h] { h->BuyClicked(); },
      ui::At(0.5f, 0.5f, -130, 0, 220, 80)));
  h->watchVideoButton = ui::MakeButton(
                            actions, "WatchVideo", "+100 coins (video)", "watchVideoToGetCoins",
                            [h] { h->watchVideoToGetCoins(); }, ui::At(0.5f, 0.5f, 130, 0, 240, 80))
                            ->gameObject();
  h->backButton = ui::MakeButton(
                      screen, "Back", "Back", "BackClicked", [h] { h->BackClicked(); },
                      ui::At(0.f, 0.f, 110, 60, 180, 70))
                      ->gameObject();

  auto* confirm = ResultDialog(screen, "ConfirmationDialogue", "Buy this robot?",
                               "The price is taken from your coins.");
  auto* box = confirm->transform().Find("Box")->gameObject();
  h->yesButton = Animated(ui::MakeButton(
      box, "Yes", "Yes", "YesClicked", [h] { h->YesClicked(); },
      ui::At(0.5f, 0.f, -120, 60, 200, 70)));
  h->noButton = ui::MakeButton(
                    box, "No", "No", "NoClicked", [h] { h->NoClicked(); },
                    ui::At(0.5f, 0.f, 120, 60, 200, 70))
                    ->gameObject();
  h->confirmationDialogue = confirm;

  auto* done = ResultDialog(screen, "PurchaseSuccessfulDialogue", "Purchase complete",
                            "Your new robot is ready.");
  h->okButton = Animated(ui::MakeButton(
      done->transform().Find("Box")->gameObject(), "Ok", "OK", "OkButtonClicked",
      [h] { h->OkButtonClicked(false); }, ui::At(0.5f, 0.f, 0, 60, 200, 70)));
  h->okButton->GetComponent<Button>()->onClick.Clear();
  h->okButton->GetComponent<Button>()->onClick.Add("OkButtonClicked", "false",
                                                   [h] { h->OkButtonClicked(false); });
  h->purchaseSuccessfulDialogue = done;

  auto* poor = ResultDialog(screen, "NotEnoughCoinsDialogue", "Not enough coins",
                            "Complete levels, claim daily rewards or watch a video for more.");
  auto* ok = ui::MakeButton(
      poor->transform().Find("Box")->gameObject(), "Ok", "OK", "OkButtonClicked",
      [h] { h->OkButtonClicked(true); }, ui::At(0.5f, 0.f, 0, 60, 200, 70));
  ok->onClick.Clear();
  ok->onClick.Add("OkButtonClicked", "true", [h] { h->OkButtonClicked(true); });
  h->notEnoughCoinsDialogue = poor;
  return h;
}

}  // namespace mc
