/*
 * Gives each distinct material image a layer in one shared texture array and packs a material's
 * layer numbers into a single float. Code asks Layer for each image; Layer looks it up by address,
 * then by content hash, and only then adds a layer. A new layer is filled by Upload, or by
 * Allocate together with all the earlier ones when the array must grow. The layer list keeps every
 * picture in memory, so the array can be rebuilt from it. Allocate, Upload and Bind leave
 * kTextureUnit active.
 */
#include "engine/render/detail/GlMaterialTextures.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/detail/Shaders.h"

namespace mc::detail {

namespace {

// EXT_texture_filter_anisotropic (desktop GL, GLES and WebGL 2 alike).
constexpr GLenum kMaxAnisotropy = 0x84FE;
constexpr GLenum kMaxAnisotropyLimit = 0x84FF;
constexpr float kAnisotropy = 8.f;

// Core profiles have no single extension string, so the names are read one by one through their
// index.
bool HasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* ext =
        reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (ext && std::strcmp(ext, name) == 0) return true;
  }
  return false;
}

// A rasteriser on the CPU (Mesa's llvmpipe and softpipe, SwiftShader) pays for every extra
// anisotropic tap in frame time, several times over: there the filtering stays trilinear.
bool SoftwareRenderer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!name) return false;
  const std::string r = name;
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
    if (r.find(soft) != std::string::npos) return true;
  return false;
}

// FNV-1a over the size and the pixels of the first level only, so two images that differ just in
// their smaller levels count as equal. There must be at least one level; Layer checks that first.
std::uint64_t ContentHash(const ModelTexture& t) {
  const ModelTexture::Level& l = t.levels.front();
  std::uint64_t h = 0xcbf29ce484222325ull;
  auto add = [&h](std::uint8_t b) { h = (h ^ b) * 0x100000001b3ull; };
  // The size goes in low byte first (256 gives 0, 1, 0, 0), so that equal bytes laid out as 2 x 8
  // and as 4 x 4 hash differently.
  for (int v : {l.width, l.height})
    for (int s = 0; s < 32; s += 8) add(static_cast<std::uint8_t>(v >> s));
  for (std::uint8_t b : l.rgba) add(b);
  return h;
}

// The length of a full chain down to 1 x 1: a side of 256 is halved eight times, which makes 9
// levels.
int MipLevels() {
  int levels = 1;
  for (int s = GlMaterialTextures::kSide; s > 1; s /= 2) ++levels;
  return levels;
}

}  // namespace

GlMaterialTextures::~GlMaterialTextures() {
  if (texture_) glDeleteTextures(1, &texture_);
}

float GlMaterialTextures::Code(const Material& material) {
  if (!material.baseTexture && !material.normalTexture) return 0.f;
  const int base = material.baseTexture ? Layer(material.baseTexture) : -1;
  const int normal = material.normalTexture ? Layer(material.normalTexture) : -1;
  // A missing image is -1 and so adds 0. Base layer 0 with normal layer 2 gives 1 + 256 x 3 = 769.
  // The highest layer is 254, so the largest code is 255 + 256 x 255 = 65535, which a float holds
  // exactly.
  return static_cast<float>((base + 1) + 256 * (normal + 1));
}

// Returns the image's layer, or -1 when it has no pixels or the array is full; Code turns -1 into
// "no texture".
int GlMaterialTextures::Layer(const std::shared_ptr<const ModelTexture>& image) {
  auto seen = byImage_.find(image.get());
  if (seen != byImage_.end()) return seen->second;
  int layer = -1;
  if (!image->levels.empty() && !image->levels.front().rgba.empty()) {
    const std::uint64_t key = ContentHash(*image);
    auto same = byContent_.find(key);
    if (same != byContent_.end()) {
      layer = same->second;
    } else if (static_cast<int>(layers_.size()) < kMaxLayers) {
      const ModelTexture::Level& l = image->levels.front();
      // The right size is not enough: Upload writes just the levels an image has, so a 256 x 256
      // picture without its whole chain would leave the smaller levels of its layer unfilled. Such
      // an image is resampled too.
      const bool fits = l.width == kSide && l.height == kSide &&
                        static_cast<int>(image->levels.size()) == MipLevels();
      layers_.push_back(fits ? image
                             : std::make_shared<const ModelTexture>(image->Resampled(kSide)));
      layer = static_cast<int>(layers_.size()) - 1;
      byContent_.emplace(key, layer);
      // The layer is already in the list here, which Allocate relies on. From nothing the capacity
      // goes to 8, and the ninth layer (index 8) doubles it to 16.
      if (layer >= capacity_)
        Allocate(std::max(8, capacity_ * 2));  // uploads every layer, this one too
      else
        Upload(layer);
    } else if (!warnedFull_) {
      warnedFull_ = true;
      Log::Warning("render: more than " + std::to_string(kMaxLayers) +
                   " distinct material images; the rest are drawn plain");
    }
  }
  // A result of -1 is remembered as well, so an empty or refused image is not hashed again for
  // every material that shows it.
  byImage_.emplace(image.get(), layer);
  held_.push_back(image);
  return layer;
}

// Makes a new array of the given capacity in place of the old one, whose contents are lost and
// sent again from the layer list. The capacity must be at least the number of layers.
void GlMaterialTextures::Allocate(int capacity) {
  if (texture_) glDeleteTextures(1, &texture_);
  glGenTextures(1, &texture_);
  capacity_ = capacity;
  glActiveTexture(GL_TEXTURE0 + shaders::kMaterialUnit);
  glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
  const int levels = MipLevels();
  for (int level = 0, side = kSide; level < levels; ++level, side = std::max(1, side / 2))
    glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, side, side, capacity, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, levels - 1);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // Surfaces seen at a slant (streets, walls along the view) keep their detail.
  static const bool anisotropic = (HasExtension("GL_EXT_texture_filter_anisotropic") ||
                                   HasExtension("GL_ARB_texture_filter_anisotropic")) &&
                                  !SoftwareRenderer();
  // The limit starts at 1, so a query that sets nothing leaves plain trilinear filtering.
  // Otherwise the lower of 8 and the driver's limit is used.
  if (anisotropic) {
    GLfloat limit = 1.f;
    glGetFloatv(kMaxAnisotropyLimit, &limit);
    glTexParameterf(GL_TEXTURE_2D_ARRAY, kMaxAnisotropy, std::min(kAnisotropy, limit));
  }
  for (int layer = 0; layer < static_cast<int>(layers_.size()); ++layer) Upload(layer);
  glActiveTexture(GL_TEXTURE0 + shaders::kTextureUnit);
}

// Sends all levels of one layer into the existing array. The layer must be below the capacity, and
// its picture must already have the shared size.
void GlMaterialTextures::Upload(int layer) {
  glActiveTexture(GL_TEXTURE0 + shaders::kMaterialUnit);
  glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
  const auto& levels = layers_[static_cast<std::size_t>(layer)]->levels;
  for (std::size_t level = 0; level < levels.size(); ++level) {
    const ModelTexture::Level& l = levels[level];
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, static_cast<GLint>(level), 0, 0, layer, l.width, l.height,
                    1, GL_RGBA, GL_UNSIGNED_BYTE, l.rgba.data());
  }
  glActiveTexture(GL_TEXTURE0 + shaders::kTextureUnit);
}

void GlMaterialTextures::Bind() {
  // Always a complete array on the unit, so the shaders' sampler never reads an unbound one.
  if (!texture_) Allocate(1);
  glActiveTexture(GL_TEXTURE0 + shaders::kMaterialUnit);
  glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
  // With the other unit active again, a later texture bind elsewhere does not replace the array on
  // its own unit.
  glActiveTexture(GL_TEXTURE0 + shaders::kTextureUnit);
}

}  // namespace mc::detail
