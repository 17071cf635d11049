#pragma once
// The surface textures of the authored models on the GPU (private to the render module): one
// texture array at one shared size, a layer per distinct image (base colours and normal maps
// alike), on its own texture unit for every mesh pass. A material names its layers in its
// instance data, so parts with different textures still join one mesh group and one draw.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Material.h"

namespace mc::detail {

class GlMaterialTextures {
 public:
  // The side of every layer: images of another size are resampled to it.
  static constexpr int kSide = 256;
  // Layers are numbered in a byte of the instance code.
  static constexpr int kMaxLayers = 255;

  GlMaterialTextures() = default;
  GlMaterialTextures(const GlMaterialTextures&) = delete;
  GlMaterialTextures& operator=(const GlMaterialTextures&) = delete;
  ~GlMaterialTextures();

  // What a material's instance carries for its textures (the params' w): the base colour's
  // layer + 1, plus 256 x (the normal map's layer + 1); 0 for a plain material. An image is
  // uploaded the first time a material shows it.
  float Code(const Material& material);
  // Puts the array on its unit (an empty one until an image comes).
  void Bind();
  int layers() const { return static_cast<int>(layers_.size()); }

 private:
  int Layer(const std::shared_ptr<const ModelTexture>& image);
  void Allocate(int capacity);
  void Upload(int layer);

  // Each image object seen, by address (held, so an address is never reused), to its layer.
  std::unordered_map<const ModelTexture*, int> byImage_;
  std::vector<std::shared_ptr<const ModelTexture>> held_;
  // Equal images from different model files share a layer.
  std::unordered_map<std::uint64_t, int> byContent_;
  // Each layer's picture at kSide, its mip chain whole.
  std::vector<std::shared_ptr<const ModelTexture>> layers_;
  GLuint texture_ = 0;
  int capacity_ = 0;
  bool warnedFull_ = false;
};

}  // namespace mc::detail
