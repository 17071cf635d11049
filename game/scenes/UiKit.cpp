#include "game/scenes/UiKit.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/platform/UrlOpener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PressedLook.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLinks.h"
#include "game/flow/LoadingProgress.h"
#include "game/frontend/FrontEndContent.h"
#include "game/frontend/MenuKeyboard.h"
#include "game/services/SoundManager.h"

namespace mc::ui {

void Layout(GameObject* go, std::optional<Place> place) {
  auto* rt = go->GetComponent<RectTransform>();
  if (!rt) rt = go->AddComponent<RectTransform>();
  if (place)
    rt->Place(place->anchor, place->pos, place->size);
  else
    rt->FillParent();
}

void FitOnScreen(GameObject* box) {
  auto* rt = box->GetComponent<RectTransform>();
  if (!rt) return;
  rt->fitInParent = true;
  rt->fitMargin = {12.f, 12.f};
}

GameObject* Canvas(const std::string& name, int sortingOrder) {
  auto* go = GameObject::Create(name);
  auto* canvas = go->AddComponent<mc::Canvas>();
  canvas->referenceResolution = {1280.f, 720.f};
  // The width of a 16:9 screen at the largest interface size: the stick, the buttons and the top
  // bar are laid out to fit side by side in it, an upright phone included.
  canvas->minimumWidth = 1024.f;
  canvas->sortingOrder = sortingOrder;
  return go;
}

GameObject* Node(GameObject* parent, const std::string& name, std::optional<Place> place) {
  auto* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
  Layout(go, place);
  return go;
}

GameObject* Panel(GameObject* parent, const std::string& name, Color color,
                  std::optional<Place> place) {
  auto* go = Node(parent, name, place);
  auto* image = go->AddComponent<Image>();
  image->color = color;
  if (place) image->shape = Image::Shape::Rounded;
  return go;
}

GameObject* DialogBox(GameObject* parent, const std::string& name, float w, float h) {
  auto* backdrop = Panel(parent, name, kDim);
  auto* box = Panel(backdrop, "Box", kPanel, At(0.5f, 0.5f, 0, 0, w, h));
  FitOnScreen(box);
  return box;
}

LoadingProgress* LoadingBar(GameObject* screen, float seconds) {
  auto* track = Panel(screen, "ProgressBar", kPanel, At(0.5f, 0.5f, 0, -110, 560, 22));
  track->GetComponent<Image>()->cornerRadius = 11.f;
  auto* fill = Panel(track, "Fill", kAccent, At(0.5f, 0.5f, 0, 0, 552, 14));
  fill->GetComponent<Image>()->shape = Image::Shape::Solid;
  auto* loading = screen->AddComponent<LoadingProgress>();
  loading->bar = fill->GetComponent<Image>();
  loading->tip = Label(screen, "Tip", "", 26.f, At(0.5f, 0.f, 0, 70, 1000, 44));
  loading->tip->color = Color{kInk.r, kInk.g, kInk.b, 0.8f};
  loading->tips = FrontEndContent::Get().tips;
  loading->seconds = seconds;
  return loading;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size,
            std::optional<Place> place) {
  auto* go = Node(parent, name, place);
  auto* t = go->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = kInk;
  // Every label keeps inside its box: smaller when it must be, cut short only as a last resort.
  t->fit = TextFit::Shrink;
  t->minFontSize = std::max(12.f, size * 0.5f);
  return t;
}

namespace {
// The icon a button of each action wears beside its caption: a glyph the game's font (DejaVu
// Sans, regular and bold) has, so that none is ever drawn as an empty box.
const char* IconFor(const std::string& op) {
  static const std::map<std::string, const char*> icons = {
      // The way on, again, home, back.
      {"PlayButtonClicked", "▶"},
      {"NextClicked", "▶"},
      {"ResumeClicked", "▶"},
      {"RestartClicked", "↻"},
      {"HomeClicked", "⌂"},
      {"BackClicked", "◀"},
      {"BackButtonClicked", "◀"},
      {"backButtonPressed", "◀"},
      {"BackToSimpleLevelsPressed", "◀"},
      // Answers.
      {"OkButtonClicked", "✓"},
      {"fun", "✓"},
      {"OnClickYes", "✓"},
      {"YesClicked", "✓"},
      {"yes", "✓"},
      {"SelectClicked", "✓"},
      {"OnClickNo", "✕"},
      {"NoClicked", "✕"},
      {"no", "✕"},
      {"CloseAbout", "✕"},
      {"NotNowClicked", "◷"},
      {"NeverClicked", "⊘"},
      // The menus.
      {"SettingsClicked", "⚙"},
      {"GarageClicked", "⚒"},
      {"AboutUsClicked", "ℹ"},
      {"MoreAppsButton", "⚄"},
      {"PrivacyPolicy", "⚖"},
      {"ShowTerms", "⚖"},
      {"ControlsClicked", "⌨"},
      {"ResetClicked", "↺"},
      {"ContractsButtonUp", "⚑"},
      {"ClaimAwardClicked", "★"},
      {"RateUsClicked", "★"},
      {"BuyClicked", "◉"},
      // A rewarded video: a play mark.
      {"watchVideoToGetCoins", "▶"},
      {"WatchVideoClicked", "▶"},
      // The level's own buttons.
      {"pickUpButtonPressed", "✚"},
      {"HandBreakPressed", "■"},
      {"RespawnCarPressed", "⟳"},
      {"RespawnPressed", "⟳"},
      {"FlyPressed", "✈"},
  };
  auto it = icons.find(op);
  return it == icons.end() ? nullptr : it->second;
}

// A caption that is a picture itself (an arrow, the pause bars) rather than a word.
bool IsPictogram(const std::string& caption) {
  if (caption.empty()) return false;
  for (unsigned char c : caption)
    if (std::isalnum(c)) return false;
  return true;
}

Text* IconLabel(GameObject* button, const std::string& glyph, Place place) {
  auto* icon = Label(button, "Icon", glyph, 28.f, place);
  icon->bold = true;
  return icon;
}
}  // namespace

void AddIcon(Button* button, const std::string& glyph) {
  GameObject* go = button->gameObject();
  const float w = go->GetComponent<RectTransform>()->sizeDelta.x;
  // The icon takes a square at the left end; the caption keeps the rest, centred in it.
  const float side = std::min(40.f, w * 0.2f);
  if (Transform* label = go->transform().Find("Label")) {
    label->gameObject()->GetComponent<RectTransform>()->FillParent(side + 14.f, 0.f, 8.f, 0.f);
    // One line: a caption beside an icon shrinks rather than break a word.
    label->gameObject()->GetComponent<Text>()->wrap = false;
  }
  IconLabel(go, glyph, At(0.f, 0.5f, 12.f, 0.f, side, side));
}

void AddIconAbove(Button* button, const std::string& glyph) {
  GameObject* go = button->gameObject();
  const Vector2 size = go->GetComponent<RectTransform>()->sizeDelta;
  // The icon over the middle, the word under it: both inside a round face (and a wide one).
  const float side = std::min(size.x, size.y) * 0.34f;
  IconLabel(go, glyph, At(0.5f, 0.5f, 0.f, side * 0.45f, side, side))->fontSize = side;
  if (Transform* label = go->transform().Find("Label")) {
    auto* text = label->gameObject()->GetComponent<Text>();
    text->wrap = false;
    text->fontSize = std::min(text->fontSize, size.y * 0.2f);
    text->minFontSize = std::max(12.f, text->fontSize * 0.6f);
    Layout(label->gameObject(),
           At(0.5f, 0.5f, 0.f, -size.y * 0.2f, size.x * 0.74f, size.y * 0.26f));
  }
}

Button* MakeButton(GameObject* parent, const std::string& name, const std::string& caption,
                   const std::string& op, std::function<void()> fn, std::optional<Place> place) {
  auto* go = Node(parent, name, place ? place : std::optional<Place>(Place{}));
  auto* image = go->AddComponent<Image>();
  image->color = kAccent;
  image->shape = Image::Shape::Rounded;
  auto* b = go->AddComponent<Button>();
  b->onClick.Add(op, std::move(fn));
  b->colors.pressedColor = kPressed;
  // A pictogram caption is the button's icon; a word gets the icon of its action beside it.
  const bool pictogram = IsPictogram(caption);
  Label(go, pictogram ? "Icon" : "Label", caption, 30.f)->bold = true;
  if (const char* icon = IconFor(op); icon && !caption.empty() && !pictogram) AddIcon(b, icon);
  // Held, it looks pushed in: darker, its caption sunk.
  go->AddComponent<PressedLook>();
  return b;
}

MenuKeyboard* MenuKeys(std::vector<Ref<GameObject>> screens) {
  auto* keys = GameObject::Create("MenuKeyboard")->AddComponent<MenuKeyboard>();
  keys->screens = std::move(screens);
  // Where the focus lands: the way on from a dialog, the safe answer where there is a question,
  // a screen's main action; on the level selection the highest open level.
  keys->primaries = {{"CloseAd"},
                     {"OkButtonClicked"},
                     {"ResumeClicked"},
                     {"NextClicked"},
                     {"RestartClicked"},
                     {"ClaimAwardClicked"},
                     {"no"},
                     {"NoClicked"},
                     {"NotNowClicked"},
                     {"OnClickYes"},
                     {"fun"},
                     {"PlayButtonClicked"},
                     {"SelectClicked"},
                     {"BuyClicked"},
                     {"LevelCardClicked", true, "LevelCards"},
                     {"LevelCardClicked"}};
  // The back key: the open dialog's way out (the advertisement's close, the exit dialog's No,
  // rate-us's Not now, the about, settings and controls panels' Close and Back, the robot
  // dialogs' No and OK, the pause dialog's Resume), else the screen's own Back. The objective
  // and the end dialogs have none: there the key does nothing.
  keys->backOps = {"CloseAd",
                   "no",
                   "NotNowClicked",
                   "CloseAbout",
                   "BackClicked",
                   "BackButtonClicked",
                   "NoClicked",
                   "OkButtonClicked:true",
                   "OkButtonClicked:false",
                   "ResumeClicked",
                   "BackToSimpleLevelsPressed",
                   "backButtonPressed"};
  keys->focusColor = kInk;
  return keys;
}

void OpenLinksInTheBrowser(Text* text) {
  auto* links = text->gameObject()->AddComponent<TextLinks>();
  links->onLinkClicked = [](const std::string& url) {
    SoundManager::Click();
    UrlOpener::Open(url);  // http and https only, never through a shell
  };
}

}  // namespace mc::ui
