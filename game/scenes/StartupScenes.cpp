/*
 * Puts together the opening screens in code: the consent question, the splash, the loading screen
 * and the privacy notice. Each builder makes a canvas, hangs panels, labels and buttons on it with
 * the ui helpers, then creates the component that runs the screen and hands it the objects it
 * works on. From there control passes to callbacks: a button calls its component, and the splash
 * carries the loading scene as the one to go to. The consent widgets are built apart from their
 * scene, so that another scene can put the same ones on its own canvas.
 */
#include "game/scenes/StartupScenes.h"

#include "engine/platform/VideoPlayer.h"
#include "game/ads/AdsPlugin.h"
#include "game/flow/LoadingHandler.h"
#include "game/flow/SplashVideo.h"
#include "game/flow/UserConsentManager.h"
#include "game/flow/userconsent.h"
#include "game/frontend/FrontEndContent.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LoadNextSceneAfter.h"
#include "game/scenes/UiKit.h"

namespace mc {

namespace {
// Only marks the words as a link; the label showing them must also go through
// ui::OpenLinksInTheBrowser, or a click does nothing.
std::string PrivacyLink() {
  return "<link=\"" + FrontEndContent::Get().urls.privacy + "\">privacy policy</link>";
}
std::string ConsentQuestion() {
  return "Mech City is free to play and shows rewarded videos from an advertising network. "
         "May the network use data about this device to choose videos that suit you? "
         "More in our " +
         PrivacyLink() + ".";
}
std::string PrivacyNotice() {
  return "Mech City keeps your progress and settings on this device only. Videos you choose to "
         "watch come from an advertising network that follows the answer you gave. Read our " +
         PrivacyLink() + ".";
}
}  // namespace

void BuildAdsService() {
  GameObject::Create("AdsPlugin")->AddComponent<AdsPlugin>();
}

// The consent question and the consent component; in other scenes the same component only
// offers the privacy button, which brings the question back.
void BuildConsentUi(GameObject* canvas, UserConsentManager* manager) {
  auto* background = ui::Panel(canvas, "Background", ui::kNight);
  ui::Label(background, "Title", "MECH CITY", 72.f, ui::At(0.5f, 1.f, 0, -110, 900, 100))->bold =
      true;

  auto* terms = ui::Panel(canvas, "TermsPanel", ui::kPanel, ui::At(0.5f, 0.5f, 0, -60, 760, 420));
  ui::FitOnScreen(terms);
  ui::Label(terms, "Heading", "Your privacy", 38.f, ui::At(0.5f, 1.f, 0, -45, 700, 60))->bold =
      true;
  ui::OpenLinksInTheBrowser(
      ui::Label(terms, "Question", ConsentQuestion(), 26.f, ui::At(0.5f, 0.5f, 0, 25, 680, 170)));
  // The name "OnClickYes" does more than label the callback: IconFor finds the tick by it and
  // MenuKeys lists it as a place for the focus, so a rename must reach both tables. The centres
  // lie 130 to each side of the middle and the buttons are 220 wide, which leaves 40 between Yes
  // and No.
  ui::MakeButton(
      terms, "Yes", "Yes", "OnClickYes", [manager] { manager->OnClickYes(); },
      ui::At(0.5f, 0.f, 130, 65, 220, 76));
  ui::MakeButton(
      terms, "No", "No", "OnClickNo", [manager] { manager->OnClickNo(); },
      ui::At(0.5f, 0.f, -130, 65, 220, 76));
  terms->SetActive(false);

  // The callback holds a Ref and tests it, so a press after the panel is destroyed does nothing.
  auto* privacy = ui::MakeButton(
                      canvas, "PrivacyButton", "Privacy", "ShowTerms",
                      [t = Ref<GameObject>(terms)] {
                        if (t) t->SetActive(true);
                      },
                      ui::At(0.f, 0.f, 110, 50, 180, 60))
                      ->gameObject();
  privacy->SetActive(false);

  // The panel and the privacy button are both inactive when the manager receives them; the
  // background is left showing.
  manager->TermsPanel = terms;
  manager->PrivacyButton = privacy;
  manager->Background = background;
}

void BuildConsentScene() {
  BuildAdsService();
  auto* canvas = ui::Canvas();
  auto* manager = GameObject::Create("UserConsentManager")->AddComponent<UserConsentManager>();
  BuildConsentUi(canvas, manager);
  // Must follow BuildConsentUi, which fills in TermsPanel; before it there is no panel to pass.
  ui::MenuKeys({manager->TermsPanel});
}

void BuildSplashScene() {
  auto* canvas = ui::Canvas();
  auto* card = ui::Panel(canvas, "SplashCard", Color::Black());
  ui::Label(card, "Title", "MECH CITY", 96.f, ui::At(0.5f, 0.5f, 0, 30, 1000, 130))->bold = true;
  ui::Label(card, "Studio", "a Talvex game", 28.f, ui::At(0.5f, 0.5f, 0, -60, 600, 50));

  auto* go = GameObject::Create("SplashVideo");
  auto* splash = go->AddComponent<SplashVideo>();
  splash->sceneToLoad = kLoadingScene;
  splash->player = go->AddComponent<VideoPlayer>();
  // A touch anywhere ends the video: the touch area covers the whole screen.
  auto* touch = ui::Node(canvas, "SkipSplash");
  // The clear image gives the button its full-screen area while the card stays visible beneath.
  touch->AddComponent<Image>()->color = Color::Clear();
  touch->AddComponent<Button>()->onClick.Add("OnScreenTouched",
                                             [splash] { splash->OnScreenTouched(); });
  // Return, Space or the pad's A end it too.
  ui::MenuKeys({card});
}

void BuildLoadingScene() {
  auto* canvas = ui::Canvas();
  auto* art = ui::Panel(canvas, "KeyArt", ui::kNight);
  ui::Label(art, "Title", "MECH CITY", 96.f, ui::At(0.5f, 0.5f, 0, 40, 1000, 130))->bold = true;
  ui::Label(art, "Loading", "Loading...", 30.f, ui::At(0.5f, 0.5f, 0, -60, 600, 50));
  // The bar fills over the time until the next scene loads.
  constexpr float kShown = 1.2f;
  // The bar and LoadNextSceneAfter share kShown, so changing the time keeps them in step.
  ui::LoadingBar(art, kShown);
  auto* layer = ui::Panel(canvas, "LoadingLayer", Color::Black());
  auto* loading = GameObject::Create("LoadingHandler")->AddComponent<LoadingHandler>();
  loading->LoadingLayer = layer->GetComponent<Image>();
  // An alpha of 1 less 0.05 a step is gone after 20 steps; that second fits within the 1.2 of
  // kShown and leaves about 0.2 with the art uncovered.
  loading->alphaDecreaseAmount = 0.05f;  // one second from black
  GameObject::Create("Next")->AddComponent<LoadNextSceneAfter>()->seconds = kShown;
}

void BuildPrivacyScene() {
  auto* canvas = ui::Canvas();
  ui::Panel(canvas, "Backdrop", ui::kNight);
  auto* notice = ui::Panel(canvas, "PrivacyNotice", ui::kPanel, ui::At(0.5f, 0.5f, 0, 0, 760, 420));
  ui::FitOnScreen(notice);
  ui::Label(notice, "Heading", "Privacy", 38.f, ui::At(0.5f, 1.f, 0, -45, 700, 60))->bold = true;
  ui::OpenLinksInTheBrowser(
      ui::Label(notice, "Text", PrivacyNotice(), 26.f, ui::At(0.5f, 0.5f, 0, 25, 680, 170)));
  auto* privacy = GameObject::Create("userconsent")->AddComponent<userconsent>();
  privacy->p = notice;
  // As with the consent answers, "fun" is the key for the button's tick and for the keyboard
  // focus.
  ui::MakeButton(
      notice, "Accept", "Accept", "fun", [privacy] { privacy->fun(); },
      ui::At(0.5f, 0.f, 0, 65, 240, 76));
  ui::MenuKeys({notice});
}

}  // namespace mc
