/*
 * Hangs the missions' extra pieces on the HUD's root object and hands back plain pointers to the
 * ones that change during play. The objects themselves stay in the HUD's hierarchy. The badge, the
 * tag, the letterbox and the black start inactive, and other code switches them on. Drawing order
 * comes from sibling order, so the pieces are built first and moved into place at the end.
 */
#include "game/scenes/MissionHud.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GpUiManager.h"
#include "game/missions/GoalPointer.h"
#include "game/scenes/HudZones.h"
#include "game/scenes/UiKit.h"

namespace mc {

namespace {
// Lets touches pass through a panel to what lies beneath it. It returns its argument so that it
// can wrap a ui::Panel call, and a panel with no Image comes back unchanged.
GameObject* Passive(GameObject* panel) {
  if (auto* image = panel->GetComponent<Image>()) image->raycastTarget = false;
  return panel;
}
}  // namespace

MissionHud BuildMissionHud(GpUiManager* hud) {
  GameObject* root = hud->gameObject();
  MissionHud out;

  auto* way = ui::Node(root, "GoalPointer", std::nullopt);
  out.pointer = way->AddComponent<GoalPointer>();
  auto* badge = Passive(ui::Panel(way, "EdgeBadge", {0.06f, 0.09f, 0.15f, 0.85f},
                                  ui::Centred(0.5f, 0.5f, 0, 0, 80, 80)));
  badge->GetComponent<Image>()->shape = Image::Shape::Circle;
  out.pointer->edgeArrow =
      ui::Label(badge, "Arrow", "↑", 36.f, ui::Centred(0.5f, 0.5f, 0, 10, 70, 44));
  out.pointer->edgeArrow->color = ui::kAccent;
  out.pointer->edgeDistance =
      ui::Label(badge, "Distance", "", 18.f, ui::Centred(0.5f, 0.5f, 0, -20, 74, 24));
  out.pointer->edgeDistance->bold = true;
  // Hidden by switching off the badge as a whole, which takes the arrow and the distance label
  // with it.
  badge->SetActive(false);
  out.pointer->edgeBadge = badge;
  // The ring between the HUD's top bar and its controls, which the badge and the tag keep to.
  auto* ring = ui::Node(way, "PointerRing", std::nullopt);
  if (auto* rt = ring->GetComponent<RectTransform>()) {
    using namespace hudzones;
    rt->anchorMin = {0.f, 0.f};
    rt->anchorMax = {1.f, 1.f};
    rt->pivot = {0.5f, 0.5f};
    // The anchors stretch the ring over its parent, so this size is added to the parent's and has
    // to be negative to shrink it.
    rt->sizeDelta = {-2.f * kRingSide, -(kTopBar + kControlBand)};
    // Moves the centre by half the difference of the bands, so each band is cleared exactly. With
    // a top bar of 100 and a control band of 300, the height shrinks by 400 and the centre rises
    // by 100, which leaves 300 free below and 100 above.
    rt->anchoredPosition = {0.f, (kControlBand - kTopBar) * 0.5f};
    out.pointer->ring = rt;
  }
  auto* tag = Passive(ui::Panel(way, "OverTag", {0.06f, 0.09f, 0.15f, 0.8f},
                                ui::Centred(0.5f, 0.5f, 0, 0, 120, 40)));
  tag->GetComponent<Image>()->shape = Image::Shape::Rounded;
  out.pointer->overDistance = ui::Label(tag, "Distance", "", 22.f);
  out.pointer->overDistance->bold = true;
  tag->SetActive(false);
  out.pointer->overTag = tag;

  auto* bars = ui::Node(root, "Letterbox", std::nullopt);
  Passive(ui::Panel(bars, "Top", Color::Black(), ui::Centred(0.5f, 1.f, 0, 0, 4000, 84)));
  Passive(ui::Panel(bars, "Bottom", Color::Black(), ui::Centred(0.5f, 0.f, 0, 0, 4000, 84)));
  bars->SetActive(false);
  out.letterbox = bars;

  auto* black = ui::Panel(root, "BlackFade", Color::Clear());
  black->SetActive(false);
  out.blackFade = black->GetComponent<Image>();

  // The bars under the controls, which stay usable over a cut scene; the way and the black
  // over them, under the dialogs.
  bars->transform().SetSiblingIndex(1);
  if (hud->objectiveDialogue) {
    // Read only after the bars have moved, because that move can shift the dialogue's index. With
    // the dialogue at 5, the way takes 5 and the black takes 6, each pushing the dialogue one
    // further back, so it ends at 7 and draws over both.
    int at = hud->objectiveDialogue->transform().GetSiblingIndex();
    for (GameObject* o : {way, black}) o->transform().SetSiblingIndex(at++);
  }
  return out;
}

}  // namespace mc
