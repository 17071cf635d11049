#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/flow/GameManager.h"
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
  return "Mech City\n\nA robot hero, a flying car and a city that needs saving. Rescue the "
         "wounded, stop the criminals and win the robot battles.\n\nMade by <link=\"" +
         urls.developer + "\">Talvex</link>. Enjoying it? <link=\"" + urls.store +
         "\">Rate Mech City</link> in the store.";
}

// A dimmed full-screen dialog with a centred box; returns the box.
GameObject* Dialog(GameObject* canvas, const char* name, const char* title, float w, float h,
                   GameObject** dialogOut) {
  auto* dialog = ui::Panel(canvas, name, ui::kDim);
  auto* box = ui::Panel(dialog, "Box", ui::kPanel, ui::At(0.5f, 0.5f, 0, 0, w, h));
  ui::Label(box, "Title", title, 40.f, ui::At(0.5f, 1.f, 0, -50, w - 40, 70))->bold = true;
  dialog->SetActive(false);
  *dialogOut = dialog;
  return box;
}

void Close(const Ref<GameObject>& o) {
  if (o) o->SetActive(false);
}

Slider* VolumeSlider(GameObject* box, const char* name, const char* caption, float y) {
  ui::Label(box, std::string(name) + "Caption", caption, 28.f,
            ui::At(0.5f, 0.5f, -230, y, 200, 50));
  auto* go =
      ui::Panel(box, name, Color{0.2f, 0.25f, 0.35f, 1.f}, ui::At(0.5f, 0.5f, 90, y, 400, 24));
  auto* fill = ui::Panel(go, "Fill", ui::kAccent, ui::At(0.f, 0.5f, 0, 0, 0, 24));
  auto* handle = ui::Panel(go, "Handle", ui::kInk, ui::At(0.f, 0.5f, 0, 0, 36, 36));
  handle->GetComponent<Image>()->shape = Image::Shape::Circle;
  auto* s = go->AddComponent<Slider>();
  s->fillRect = fill->GetComponent<RectTransform>();
  s->handleRect = handle->GetComponent<RectTransform>();
  return s;
}
}  // namespace

MainMenuHandler* BuildMainMenu(GameObject* canvas, GameManager* flow) {
  auto* menu = ui::Panel(canvas, "MainMenu", ui::kNight);
  menu->SetActive(false);
  auto* handler = menu->AddComponent<MainMenuHandler>();
  handler->flowController = flow;

  ui::Label(menu, "Title", "MECH CITY", 84.f, ui::At(0.5f, 1.f, 0, -50, 900, 120))->bold = true;
  ui::Label(menu, "Tagline", "Rescue. Fight. Fly.", 30.f, ui::At(0.5f, 1.f, 0, -165, 900, 50));
  auto* showcase = ui::Node(menu, "Showcase", ui::At(0.22f, 0.42f, 0, 0, 260, 320));
  BuildRobotPicture(showcase, 0, "Picture", Vector3{-40.f, -400.f, 0.f});

  auto* column = ui::Node(menu, "Buttons", ui::At(0.5f, 0.5f, 0, -50, 360, 400));
  ui::MakeButton(
      column, "Play", "Play", "PlayButtonClicked", [handler] { handler->PlayButtonClicked(); },
      ui::At(0.5f, 1.f, 0, -45, 340, 90));
  ui::MakeButton(
      column, "Garage", "Robots", "GarageClicked", [handler] { handler->GarageClicked(); },
      ui::At(0.5f, 1.f, 0, -150, 300, 70));
  ui::MakeButton(
      column, "Settings", "Settings", "SettingsClicked", [handler] { handler->SettingsClicked(); },
      ui::At(0.5f, 1.f, 0, -235, 300, 70));
  ui::MakeButton(
      column, "About", "About", "AboutUsClicked", [handler] { handler->AboutUsClicked(); },
      ui::At(0.5f, 1.f, 0, -320, 300, 70));

  auto* corner = ui::Node(menu, "Links", ui::At(1.f, 0.f, -40, 40, 360, 60));
  ui::MakeButton(
      corner, "MoreGames", "More games", "MoreAppsButton", [handler] { handler->MoreAppsButton(); },
      ui::At(0.f, 0.5f, 0, 0, 170, 60));
  ui::MakeButton(
      corner, "PrivacyPolicy", "Privacy policy", "PrivacyPolicy",
      [handler] { handler->PrivacyPolicy(); }, ui::At(1.f, 0.5f, 0, 0, 170, 60));
  for (auto* b : {"MoreGames", "PrivacyPolicy"})
    if (auto* t = corner->transform().Find(std::string(b) + "/Label"))
      t->gameObject()->GetComponent<Text>()->fontSize = 20.f;
  return handler;
}

void BuildMainMenuDialogs(GameObject* canvas, MainMenuHandler* menu) {
  GameObject* settingsDialog = nullptr;
  auto* box = Dialog(canvas, "SettingsDialogue", "Settings", 700, 500, &settingsDialog);
  auto* s = settingsDialog->AddComponent<settings>();
  s->musicSlider = VolumeSlider(box, "MusicSlider", "Music", 100);
  s->soundSlider = VolumeSlider(box, "SoundSlider", "Effects", 25);
  s->musicSlider->OnValueChanged("MusicSliderValueChanged",
                                 [s](float) { s->MusicSliderValueChanged(); });
  s->soundSlider->OnValueChanged("SoundSliderValueChanged",
                                 [s](float) { s->SoundSliderValueChanged(); });
  ui::MakeButton(
      box, "RateUs", "Rate us", "RateUsClicked", [s] { s->RateUsClicked(); },
      ui::At(0.5f, 0.f, -140, 70, 220, 70));
  auto* back = ui::MakeButton(
      box, "Back", "Back", "BackButtonClicked", [s] { s->BackButtonClicked(); },
      ui::At(0.5f, 0.f, 140, 70, 220, 70));
  back->onClick.Add("CloseSettings", [d = Ref<GameObject>(settingsDialog)] { Close(d); });
  menu->settingsDialogue = settingsDialog;

  // The controls row: which key does what, and the way to change it. Its panel opens over the
  // settings.
  auto* keys = BuildKeyBindingsDialog(canvas)->GetComponent<KeyBindingsPanel>();
  ui::Label(box, "ControlsCaption", "Controls", 28.f, ui::At(0.5f, 0.5f, -230, -50, 200, 50));
  ui::MakeButton(
      box, "Controls", "Keys and pad", "ControlsClicked", [keys] { keys->Open(); },
      ui::At(0.5f, 0.5f, 90, -50, 400, 60));

  GameObject* about = nullptr;
  box = Dialog(canvas, "AboutUsDialogue", "About", 760, 520, &about);
  auto* text = ui::Label(box, "Text", AboutText(FrontEndContent::Get().urls), 26.f,
                         ui::At(0.5f, 0.5f, 0, 10, 680, 260));
  text->wrap = true;
  ui::OpenLinksInTheBrowser(text);
  ui::MakeButton(
      box, "Close", "Close", "CloseAbout", [d = Ref<GameObject>(about)] { Close(d); },
      ui::At(0.5f, 0.f, 0, 60, 220, 70));
  menu->aboutUsDialogue = about;

  GameObject* rate = nullptr;
  box = Dialog(canvas, "RateUsDialogue", "Enjoying Mech City?", 760, 360, &rate);
  auto* r = rate->AddComponent<RateUsHandler>();
  ui::Label(box, "Text", "Rate the game in the store and help other heroes find it.", 26.f,
            ui::At(0.5f, 0.5f, 0, 30, 680, 90));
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
