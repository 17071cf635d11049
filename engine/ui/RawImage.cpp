/*
 * Holds a copy of RGBA pixels under a texture id of its own, with a version that rises on each
 * SetPixels or Clear so a change can be noticed.
 */
#include "engine/ui/RawImage.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace mc {

namespace {
std::uint64_t NextTextureId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

RawImage::RawImage() : textureId_(NextTextureId()) {}

void RawImage::SetPixels(int width, int height, const std::uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) {
    Clear();
    return;
  }
  width_ = width;
  height_ = height;
  pixels_.resize(static_cast<std::size_t>(width) * height * 4);
  std::memcpy(pixels_.data(), rgba, pixels_.size());
  ++version_;
}

void RawImage::Clear() {
  pixels_.clear();
  width_ = height_ = 0;
  ++version_;
}

// Fits by width first, then by height if that is too tall: a 200 by 100 picture in a 100 by 100
// rect becomes 100 by 50, moved up 25.
Rect RawImage::PictureRect(const Rect& r) const {
  if (!preserveAspect || width_ <= 0 || height_ <= 0 || r.width <= 0.f || r.height <= 0.f) return r;
  float aspect = static_cast<float>(width_) / static_cast<float>(height_);
  float w = r.width, h = r.width / aspect;
  if (h > r.height) {
    h = r.height;
    w = r.height * aspect;
  }
  return Rect{r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

Color RawImage::Sample(float u, float v) const {
  if (pixels_.empty()) return Color::Clear();
  int x = std::clamp(static_cast<int>(u * static_cast<float>(width_)), 0, width_ - 1);
  // Rows are stored top first while v points up, so v = 1 reads row 0; v = 0 is clamped to the
  // last row.
  int y = std::clamp(static_cast<int>((1.f - v) * static_cast<float>(height_)), 0, height_ - 1);
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return Color{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

}  // namespace mc
