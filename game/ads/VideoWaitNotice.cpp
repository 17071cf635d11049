/*
 * Builds a small notice strip from UI objects the first time it is needed, then only switches it
 * on and off and swaps its text. Hide keeps the objects for the next Show, while Remove destroys
 * them, after which a later Show builds them again.
 */
#include "game/ads/VideoWaitNotice.h"

#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace mc {

void VideoWaitNotice::Create() {
  auto* root = GameObject::Create("VideoWaitNotice");
  DontDestroyOnLoad(root);
  // Over the menus, under the video itself.
  root->AddComponent<Canvas>()->sortingOrder = 900;
  auto* strip = GameObject::Create("Strip", &root->transform());
  strip->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.f, 0.f}, {900.f, 110.f});
  auto* back = strip->AddComponent<Image>();
  back->color = Color{0.04f, 0.05f, 0.08f, 0.94f};
  back->shape = Image::Shape::Rounded;
  back->cornerRadius = 24.f;
  auto* label = GameObject::Create("Text", &strip->transform());
  label->AddComponent<RectTransform>()->FillParent(24.f, 8.f, 24.f, 8.f);
  text_ = label->AddComponent<Text>();
  text_->fontSize = 40.f;
  text_->fit = TextFit::Shrink;
  text_->minFontSize = 18.f;
  root_ = root;
}

void VideoWaitNotice::Show(const std::string& text) {
  if (!root_) Create();
  text_->text = text;
  root_->SetActive(true);
}

void VideoWaitNotice::Hide() {
  if (root_) root_->SetActive(false);
}

std::string VideoWaitNotice::shown() const {
  // The label keeps its text after Hide, so it is the active flag that decides whether there is
  // anything to report.
  return root_ && root_->activeSelf() && text_ ? text_->text : std::string();
}

void VideoWaitNotice::Remove() {
  if (root_) Destroy(root_.get());
  // Cleared at once, so that a Show right after this builds a new strip.
  root_ = nullptr;
  text_ = nullptr;
}

}  // namespace mc
