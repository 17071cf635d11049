#pragma once
// Walks the live UI in draw order (canvases back to front, each tree depth first, parents
// before children), handing out every active object with its layout.
#include <functional>

#include "engine/ui/RectTransform.h"

namespace mc {

class Canvas;

void ForEachUiElement(const std::function<void(GameObject*, const UiLayout&, Canvas&)>& fn);

}  // namespace mc
