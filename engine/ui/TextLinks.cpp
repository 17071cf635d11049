/*
 * Lays out the label's text on every refresh and keeps a button over each rectangle its links
 * cover. Addresses decide whether the buttons are rebuilt, while positions are updated each time,
 * so moving the label keeps the same buttons.
 */
#include "engine/ui/TextLinks.h"

#include "engine/core/Templates.h"

#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace mc {

void TextLinks::Refresh() {
  auto* text = gameObject()->GetComponent<Text>();
  UiLayout layout;
  TextMesh mesh;
  // Without a text or a layout the mesh is emptied, which leaves no areas and so removes the old
  // buttons.
  if (!text || !RectTransform::LayoutOf(gameObject(), layout) ||
      !Fonts::Layout(*text, layout.screen(), layout.space.scale.y, mesh))
    mesh = TextMesh{};

  std::vector<std::pair<std::string, Rect>> areas;
  for (const TextLinkArea& link : mesh.links)
    for (const Rect& r : link.rects) areas.emplace_back(link.url, r);

  // One button an area; rebuilt only when the links themselves change.
  std::vector<std::string> urls;
  urls.reserve(areas.size());
  for (auto& a : areas) urls.push_back(a.first);
  // A link wrapped over two lines lists its address twice, so a change in wrapping can also
  // rebuild the buttons.
  if (urls != urls_) {
    for (auto& b : buttons_)
      if (b) {
        b->gameObject()->SetActive(false);  // out of reach at once; gone at the frame's end
        Destroy(b->gameObject());
      }
    buttons_.clear();
    for (std::size_t i = 0; i < areas.size(); ++i) {
      auto* o = GameObject::Create("Link" + std::to_string(i), &gameObject()->transform());
      auto* rt = o->AddComponent<RectTransform>();
      rt->anchorMin = rt->anchorMax = rt->pivot = Vector2{0.f, 0.f};
      auto* b = o->AddComponent<Button>();
      std::string url = areas[i].first;
      b->onClick.Add("OpenLink", url, [this, url] {
        if (onLinkClicked) onLinkClicked(url);
      });
      buttons_.push_back(b);
    }
    urls_ = urls;
  }
  // Screen pixels back to this element's layout units, from its rect's bottom-left corner.
  for (std::size_t i = 0; i < areas.size() && i < buttons_.size(); ++i) {
    Button* b = buttons_[i].get();
    if (!b) continue;
    const Rect& r = areas[i].second;
    // The button is anchored to the rect's corner, hence the last subtraction: with offset 100,
    // scale 2 and a corner at 10, screen x 140 becomes 20 - 10 = 10.
    Vector2 lo = (r.min() - layout.space.offset) / layout.space.scale - layout.local.min();
    auto* rt = b->gameObject()->GetComponent<RectTransform>();
    rt->anchoredPosition = lo;
    rt->sizeDelta = r.size() / layout.space.scale;
  }
}

}  // namespace mc
