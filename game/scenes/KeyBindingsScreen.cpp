/*
 * Lays out the dialog for changing control keys: a title, a hint, two columns of rows for the
 * rebindable actions, a message line and the Reset and Back buttons. Presses go to one
 * KeyBindingsPanel on the dialog, which also receives pointers to the texts and buttons it works
 * with. The dialog is returned hidden, and the settings dialog opens it through that panel.
 */
#include <string>

#include "engine/ui/RectTransform.h"
#include "game/frontend/KeyBindingsPanel.h"
#include "game/scenes/FrontEndParts.h"
#include "game/scenes/UiKit.h"
#include "game/state/ControlSettings.h"

namespace mc {

namespace {
constexpr Color kRow{0.16f, 0.21f, 0.32f, 1.f};
constexpr Color kMuted{0.62f, 0.68f, 0.80f, 1.f};
constexpr float kRowW = 460.f, kRowH = 54.f, kRowStep = 60.f;

// One action: its name on the left, the pad button and a key cap on the right.
KeyBindingsPanel::Row ActionRow(GameObject* box, KeyBindingsPanel* panel, const ControlAction& a,
                                int slot, int perColumn) {
  int column = slot / perColumn, line = slot % perColumn;
  float x = column == 0 ? -kRowW / 2.f - 12.f : kRowW / 2.f + 12.f;
  float y = 165.f - static_cast<float>(line) * kRowStep;
  auto* row = ui::Panel(box, "Row_" + a.id, kRow, ui::At(0.5f, 0.5f, x, y, kRowW, kRowH));
  auto* button = row->AddComponent<Button>();
  std::string id = a.id;
  button->onClick.Add("RebindClicked", id, [panel, id] { panel->RebindClicked(id); });

  auto* name = ui::Label(row, "Action", a.label, 26.f, ui::At(0.f, 0.5f, 46, 0, 226, 50));
  // A pencil: a press on the row changes its key.
  ui::Label(row, "Icon", "\u270E", 24.f, ui::At(0.f, 0.5f, 12, 0, 28, 40))->color = kMuted;
  name->alignment = TextAnchor::MiddleLeft;
  auto* pad = ui::Label(row, "Pad", "", 20.f, ui::At(1.f, 0.5f, -138, 0, 110, 40));
  pad->alignment = TextAnchor::MiddleRight;
  pad->color = kMuted;
  auto* cap = ui::Panel(row, "KeyCap", ui::kAccentDark, ui::At(1.f, 0.5f, -10, 0, 116, 44));
  // Lets a press on the cap reach the row's button behind it.
  cap->GetComponent<Image>()->raycastTarget = false;
  auto* key = ui::Label(cap, "Key", "", 24.f);
  key->bold = true;
  return {a.id, button, key, pad};
}
}  // namespace

GameObject* BuildKeyBindingsDialog(GameObject* canvas) {
  auto* box = ui::DialogBox(canvas, "KeyBindingsDialogue", 1000, 660);
  auto* dialog = box->parent();
  ui::Label(box, "Title", "Controls", 40.f, ui::At(0.5f, 1.f, 0, -30, 900, 60))->bold = true;
  auto* panel = dialog->AddComponent<KeyBindingsPanel>();
  // The same colour ActionRow paints the rows with; change both together.
  panel->rowColor = kRow;
  panel->capturingColor = ui::kAccent;
  panel->goodColor = ui::kGood;
  panel->refusedColor = ui::kDanger;
  panel->hintText = ui::Label(box, "Hint", "", 24.f, ui::At(0.5f, 1.f, 0, -88, 900, 36));
  panel->hintText->color = kMuted;

  std::vector<const ControlAction*> shown;
  for (const auto& a : ControlSettings::Defaults().actions())
    if (a.rebind) shown.push_back(&a);
  // Rounds up, so an odd count puts the extra row on the left: 7 actions give 4 and 3. With none,
  // the loop below does not run, so ActionRow never divides by zero.
  const int perColumn = static_cast<int>((shown.size() + 1) / 2);
  for (std::size_t i = 0; i < shown.size(); ++i)
    panel->rows.push_back(ActionRow(box, panel, *shown[i], static_cast<int>(i), perColumn));

  panel->messageText = ui::Label(box, "Message", "", 26.f, ui::At(0.5f, 0.f, 0, 102, 900, 40));
  ui::MakeButton(
      box, "Reset", "Reset to defaults", "ResetClicked", [panel] { panel->ResetClicked(); },
      ui::At(0.5f, 0.f, -170, 34, 340, 64));
  ui::MakeButton(
      box, "Back", "Back", "BackClicked", [panel] { panel->BackClicked(); },
      ui::At(0.5f, 0.f, 170, 34, 240, 64));
  dialog->SetActive(false);
  return dialog;
}

}  // namespace mc
