/*
 * Starts from the layout of each root canvas and recurses, deriving a child's layout from its
 * parent's before the callback sees it.
 */
#include "engine/ui/UiTree.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace mc {

namespace {
void Walk(GameObject* o, const UiLayout& parent, Canvas& canvas,
          const std::function<void(GameObject*, const UiLayout&, Canvas&)>& fn) {
  // Stopping here skips the whole subtree, with no layout or callback for anything below an
  // inactive object.
  if (!o->activeInHierarchy()) return;
  UiLayout l = RectTransform::LayoutChild(parent, o->GetComponent<RectTransform>(), o);
  fn(o, l, canvas);
  // The size is read again each time round, so a child appended by fn is still visited.
  for (std::size_t i = 0; i < o->children().size(); ++i)
    Walk(o->children()[i].get(), l, canvas, fn);
}
}  // namespace

void ForEachUiElement(const std::function<void(GameObject*, const UiLayout&, Canvas&)>& fn) {
  for (Canvas* c : Canvas::RootCanvases()) {
    GameObject* root = c->gameObject();
    UiLayout l = RectTransform::LayoutCanvas(*c);
    fn(root, l, *c);
    for (std::size_t i = 0; i < root->children().size(); ++i)
      Walk(root->children()[i].get(), l, *c, fn);
  }
}

}  // namespace mc
