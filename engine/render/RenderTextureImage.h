#pragma once
// A UI element that shows a RenderTexture (what a camera drew into it) over its rectangle,
// tinted by `color`. Without a GPU, or before the texture was first drawn, it shows nothing.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/RenderTexture.h"

namespace mc {

class RenderTextureImage : public Component {
 public:
  RenderTexture::Ptr texture;
  Color color = Color::White();
};

}  // namespace mc
