#pragma once
// How a mesh looks: one colour, lit by the sun and the ambient light unless unlit, with an
// authored model's surface textures.
#include <memory>

#include "engine/core/Color.h"
#include "engine/render/ModelTexture.h"

namespace mc {

struct Material {
  Color color = Color::White();
  // Adds the colour on top of the lighting (lamps, screens, engine glow); 0..1.
  float emission = 0.f;
  bool unlit = false;
  // The sun's highlight on it and a sheen of sky at grazing angles: 0 matte (the default) to 1
  // polished (the authored models' paint, metal and glass).
  float gloss = 0.f;
  // The surface's detail (authored models): an image the colour multiplies, and a normal map of
  // its reliefs in the mesh's tangent space. Null: plain. The mesh's texture coordinates place
  // them.
  std::shared_ptr<const ModelTexture> baseTexture = nullptr;
  std::shared_ptr<const ModelTexture> normalTexture = nullptr;
  // Colour alpha below 1 blends with what lies behind.
  bool transparent() const { return color.a < 0.999f; }
};

}  // namespace mc
