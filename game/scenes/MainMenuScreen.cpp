/*
 * Builds the main menu in two steps. BuildMainMenu makes the hidden menu screen and returns the
 * handler that its buttons call; BuildMainMenuDialogs takes that handler and stores the settings,
 * about and rate-us dialogs in its fields, so it has to run second. The dialogs are built on the
 * canvas, not under the menu screen, and start hidden. Within the settings dialog, the sliders,
 * the key bindings and the accessibility options are each served by a component that gets pointers
 * to its widgets here.
 */
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/flow/GameManager.h"
#include "game/frontend/AccessibilitySettings.h"
#include "game/frontend/FrontEndContent.h"
#include "game/frontend/KeyBindingsPanel.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/RateUsHandler.h"
#include "game/frontend/settings.h"
#include "game/scenes/FrontEndParts.h"
#include "game/scenes/UiKit.h"

namespace mc {

namespace {
// The about text, with links to the maker's games and the game's page in the store.
std::string AboutText(const FrontEndUrls& urls) {
  // Blank lines separate the paragraphs; within a paragraph there are no breaks, so the label that
  // shows this has to wrap. The two link tags carry their addresses from the front-end content.
  return "Mech City\n\nA robot hero, a flying car and a city that needs saving. Rescue the "
         "wounded, stop the criminals and win the robot battles.\n\nMade by <link=\"" +
         urls.developer + "\">Talvex</link>. Enjoying it? <link=\"" + urls.store +
         "\">Rate Mech City</link> in the store.";
}

// A dialog with a title; returns the box.
GameObject* Dialog(GameObject* canvas, const char* name, const char* title, float w, float h,
                   GameObject** dialogOut) {
  // DialogBox returns the inner box, and the box's parent is the whole dialog. Callers put content
  // in the returned box, but show, hide and add components through dialogOut, which must not be
  // null.
  auto* box = ui::DialogBox(canvas, name, w, h);
  auto* dialog = box->parent();
  ui::Label(box, "Title", title, 40.f, ui::At(0.5f, 1.f, 0, -50, w - 40, 70))->bold = true;
  dialog->SetActive(false);
  *dialogOut = dialog;
  return box;
}

// Hides a dialog from a button callback, long after the building code has returned; an empty
// reference is skipped.
void Close(const Ref<GameObject>& o) {
  if (o) o->SetActive(false);
}

constexpr Color kRow{0.16f, 0.21f, 0.32f, 1.f};
constexpr float kColumnW = 460.f;
// The column centres come to -250 and 250, so the columns span -480 to -20 and 20 to 480. In the
// 1040-wide settings box that leaves 40 between them and 40 at either side.
constexpr float kLeftX = -kColumnW / 2.f - 20.f, kRightX = kColumnW / 2.f + 20.f;
constexpr float kRowH = 56.f, kFirstRowY = 120.f, kRowStep = 64.f;

// The centre of a row, measured from the middle of the box: 120, 56, -8 and so on downwards. Both
// columns use it, which keeps their rows level with each other.
float RowY(int row) {
  return kFirstRowY - kRowStep * static_cast<float>(row);
}

Text* ColumnCaption(GameObject* box, const char* name, const char* caption, float x) {
  // Centred at y 172 and 36 high, the caption ends at 154, just above the first row's top edge at
  // 148.
  auto* t = ui::Label(box, name, caption, 24.f, ui::At(0.5f, 0.5f, x, RowY(0) + 52, kColumnW, 36));
  t->alignment = TextAnchor::MiddleLeft;
  t->color = ui::kAccent;
  t->bold = true;
  return t;
}

// A volume row of the left column: its caption, then the slider.
Slider* VolumeSlider(GameObject* box, const char* name, const char* caption, int row) {
  // The caption spans x -480 to -330 and the slider -305 to -35, so both stay inside the left
  // column.
  const float y = RowY(row);
  auto* label = ui::Label(box, std::string(name) + "Caption", caption, 26.f,
                          ui::At(0.5f, 0.5f, kLeftX - kColumnW / 2.f + 75.f, y, 150, 50));
  label->alignment = TextAnchor::MiddleLeft;
  auto* go = ui::Panel(box, name, Color{0.2f, 0.25f, 0.35f, 1.f},
                       ui::At(0.5f, 0.5f, kLeftX + 80.f, y, 270, 24));
  // Zero width is only the starting state: the slider takes over this rect and the handle's below.
  auto* fill = ui::Panel(go, "Fill", ui::kAccent, ui::At(0.f, 0.5f, 0, 0, 0, 24));
  auto* handle = ui::Panel(go, "Handle", ui::kInk, ui::At(0.f, 0.5f, 0, 0, 36, 36));
  handle->GetComponent<Image>()->shape = Image::Shape::Circle;
  auto* s = go->AddComponent<Slider>();
  s->fillRect = fill->GetComponent<RectTransform>();
  s->handleRect = handle->GetComponent<RectTransform>();
  return s;
}

// An accessibility row of the right column: the option's name, and its value on a cap; a press
// moves the option on.
AccessibilitySettings::Row OptionRow(GameObject* box, AccessibilitySettings* panel,
                                     const AccessibilitySettings::Option& o, int row) {
  // The callback holds its own copy of the id, so it does not depend on the option staying alive.
  const std::string id = o.id;
  auto* go =
      ui::Panel(box, "Option_" + id, kRow, ui::At(0.5f, 0.5f, kRightX, RowY(row), kColumnW, kRowH));
  go->AddComponent<Button>()->onClick.Add("AccessibilityOptionClicked", id,
                                          [panel, id] { panel->OptionClicked(id); });
  auto* name = ui::Label(go, "Name", o.label, 26.f, ui::At(0.f, 0.5f, 46, 0, 246, 48));
  // Two arrows: a press moves the option on to its next value.
  ui::Label(go, "Icon", "\u21C6", 24.f, ui::At(0.f, 0.5f, 12, 0, 28, 40))->color = ui::kAccent;
  name->alignment = TextAnchor::MiddleLeft;
  auto* cap = ui::Panel(go, "Value", ui::kAccentDark, ui::At(1.f, 0.5f, -8, 0, 140, 44));
  // Keeps the cap from catching the press, which belongs to the row's button behind it.
  cap->GetComponent<Image>()->raycastTarget = false;
  auto* value = ui::Label(cap, "ValueText", "", 24.f);
  value->bold = true;
  // The value text is still empty here; the panel finds it through this row, under the option's
  // id.
  return {id, value};
}
}  // namespace

MainMenuHandler* BuildMainMenu(GameObject* canvas) {
  auto* menu = ui::Panel(canvas, "MainMenu", ui::kNight);
  menu->SetActive(false);
  auto* handler = menu->AddComponent<MainMenuHandler>();

  ui::Label(menu, "Title", "MECH CITY", 84.f, ui::At(0.5f, 1.f, 0, -30, 900, 100))->bold = true;
  ui::Label(menu, "Tagline", "Rescue. Fight. Fly.", 30.f, ui::At(0.5f, 1.f, 0, -132, 900, 44));
  // Centred on its anchor, so that it keeps clear of the buttons at every interface size.
  auto* showcase = ui::Node(menu, "Showcase", ui::At(0.22f, 0.47f, 0, 0, 260, 320));
  showcase->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  BuildRobotPicture(showcase, 0, "Picture", Vector3{-40.f, -400.f, 0.f});

  // The buttons hang under the tagline; at a large UI size they shrink to stay clear of the
  // links along the foot.
  auto* column = ui::Node(menu, "Buttons", ui::At(0.5f, 1.f, 0, -186, 340, 286));
  auto* columnRect = column->GetComponent<RectTransform>();
  columnRect->fitInParent = true;
  columnRect->fitMargin = {0.f, 148.f};
  // Each offset is the previous one plus that button's height and a gap of 12: 76 + 12 = 88, then
  // 88 + 58 + 12 = 158, then 228. The last button ends at 286, the column's height, so a new
  // button needs a taller column too.
  ui::MakeButton(
      column, "Play", "Play", "PlayButtonClicked", [handler] { handler->PlayButtonClicked(); },
      ui::At(0.5f, 1.f, 0, 0, 340, 76));
  ui::MakeButton(
      column, "Garage", "Robots", "GarageClicked", [handler] { handler->GarageClicked(); },
      ui::At(0.5f, 1.f, 0, -88, 300, 58));
  ui::MakeButton(
      column, "Settings", "Settings", "SettingsClicked", [handler] { handler->SettingsClicked(); },
      ui::At(0.5f, 1.f, 0, -158, 300, 58));
  ui::MakeButton(
      column, "About", "About", "AboutUsClicked", [handler] { handler->AboutUsClicked(); },
      ui::At(0.5f, 1.f, 0, -228, 300, 58));

  // Wide enough for each caption beside its icon at the links' small size.
  auto* corner = ui::Node(menu, "Links", ui::At(1.f, 0.f, -40, 40, 420, 60));
  // The two links are 200 wide and sit at opposite ends of the 420-wide node, which leaves 20
  // between them.
  ui::MakeButton(
      corner, "MoreGames", "More games", "MoreAppsButton", [handler] { handler->MoreAppsButton(); },
      ui::At(0.f, 0.5f, 0, 0, 200, 60));
  ui::MakeButton(
      corner, "PrivacyPolicy", "Privacy policy", "PrivacyPolicy",
      [handler] { handler->PrivacyPolicy(); }, ui::At(1.f, 0.5f, 0, 0, 200, 60));
  // Depends on MakeButton naming its caption child "Label"; a path that isn't found is skipped,
  // and that caption keeps its default size.
  for (auto* b : {"MoreGames", "PrivacyPolicy"})
    if (auto* t = corner->transform().Find(std::string(b) + "/Label"))
      t->gameObject()->GetComponent<Text>()->fontSize = 20.f;
  return handler;
}

void BuildMainMenuDialogs(GameObject* canvas, MainMenuHandler* menu) {
  // Settings: sound and the controls on the left, the accessibility options on the right.
  GameObject* settingsDialog = nullptr;
  auto* box = Dialog(canvas, "SettingsDialogue", "Settings", 1040, 620, &settingsDialog);
  auto* s = settingsDialog->AddComponent<settings>();
  ColumnCaption(box, "SoundCaption", "Sound and controls", kLeftX);
  s->musicSlider = VolumeSlider(box, "MusicSlider", "Music", 0);
  s->soundSlider = VolumeSlider(box, "SoundSlider", "Effects", 1);
  // The new value is dropped because the settings component already holds both sliders in its
  // fields. Those fields are therefore filled before the callbacks are added.
  s->musicSlider->OnValueChanged("MusicSliderValueChanged",
                                 [s](float) { s->MusicSliderValueChanged(); });
  s->soundSlider->OnValueChanged("SoundSliderValueChanged",
                                 [s](float) { s->SoundSliderValueChanged(); });
  ui::MakeButton(
      box, "RateUs", "Rate us", "RateUsClicked", [s] { s->RateUsClicked(); },
      ui::At(0.5f, 0.f, -140, 40, 220, 70));
  auto* back = ui::MakeButton(
      box, "Back", "Back", "BackButtonClicked", [s] { s->BackButtonClicked(); },
      ui::At(0.5f, 0.f, 140, 40, 220, 70));
  // Back carries two callbacks: the settings component's own, and this one, which hides the
  // dialog.
  back->onClick.Add("CloseSettings", [d = Ref<GameObject>(settingsDialog)] { Close(d); });
  menu->settingsDialogue = settingsDialog;

  // The controls row: which key does what, and the way to change it. Its panel opens over the
  // settings.
  auto* keys = BuildKeyBindingsDialog(canvas)->GetComponent<KeyBindingsPanel>();
  auto* controlsCaption =
      ui::Label(box, "ControlsCaption", "Controls", 26.f,
                ui::At(0.5f, 0.5f, kLeftX - kColumnW / 2.f + 75.f, RowY(2), 150, 50));
  controlsCaption->alignment = TextAnchor::MiddleLeft;
  auto* controls = ui::MakeButton(
      box, "Controls", "Keys and pad", "ControlsClicked", [keys] { keys->Open(); },
      ui::At(0.5f, 0.5f, kLeftX + 80.f, RowY(2), 290, 60));
  // A little smaller than the dialog's other captions: clear of the wide keyboard icon.
  controls->gameObject()->transform().Find("Label")->gameObject()->GetComponent<Text>()->fontSize =
      26.f;

  ColumnCaption(box, "AccessibilityCaption", "Accessibility", kRightX);
  auto* options = settingsDialog->AddComponent<AccessibilitySettings>();
  int row = 0;
  // Rows follow the order of the options. Five fit above the buttons: row 4 ends at -164, while
  // the top of Back is at -200 (-310 + 40 + 70). A sixth would reach down to -228 and run into it,
  // so more options need a taller box.
  for (const auto& o : AccessibilitySettings::Options())
    options->rows.push_back(OptionRow(box, options, o, row++));

  GameObject* about = nullptr;
  box = Dialog(canvas, "AboutUsDialogue", "About", 760, 520, &about);
  auto* text = ui::Label(box, "Text", AboutText(FrontEndContent::Get().urls), 26.f,
                         ui::At(0.5f, 0.5f, 0, 10, 680, 260));
  text->wrap = true;
  ui::OpenLinksInTheBrowser(text);
  // This dialog has no component of its own, so the button hides it directly.
  ui::MakeButton(
      box, "Close", "Close", "CloseAbout", [d = Ref<GameObject>(about)] { Close(d); },
      ui::At(0.5f, 0.f, 0, 60, 220, 70));
  menu->aboutUsDialogue = about;

  GameObject* rate = nullptr;
  box = Dialog(canvas, "RateUsDialogue", "Enjoying Mech City?", 760, 360, &rate);
  auto* r = rate->AddComponent<RateUsHandler>();
  ui::Label(box, "Text", "Rate the game in the store and help other heroes find it.", 26.f,
            ui::At(0.5f, 0.5f, 0, 30, 680, 90));
  // All three answers go to the RateUsHandler, and unlike the about dialog no callback here hides
  // the dialog. The buttons are 200 wide and 230 apart, which leaves gaps of 30.
  ui::MakeButton(
      box, "Rate", "Rate now", "RateUsClicked", [r] { r->RateUsClicked(); },
      ui::At(0.5f, 0.f, -230, 70, 200, 70));
  ui::MakeButton(
      box, "NotNow", "Not now", "NotNowClicked", [r] { r->NotNowClicked(); },
      ui::At(0.5f, 0.f, 0, 70, 200, 70));
  ui::MakeButton(
      box, "Never", "Never", "NeverClicked", [r] { r->NeverClicked(); },
      ui::At(0.5f, 0.f, 230, 70, 200, 70));
  menu->rateUsDialogue = rate;
}

}  // namespace mc
