#pragma once
// A picture given as pixels (a video's frames), drawn stretched over the element's rectangle or,
// with `preserveAspect`, as large as fits with its proportions kept (letterboxed, centred).
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace mc {

class RawImage : public Component {
 public:
  RawImage();

  Color color = Color::White();  // multiplies the picture
  bool preserveAspect = true;
  // Lets pointers through to what lies under it (a video is skipped by a touch on the screen).
  bool raycastTarget = false;

  // Copies a picture of width * height RGBA pixels, top row first.
  void SetPixels(int width, int height, const std::uint8_t* rgba);
  void Clear();

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Changes with every new picture, so that the renderer uploads only what changed.
  std::uint64_t version() const { return version_; }
  // Identity for the renderer's texture cache, unique for the run.
  std::uint64_t textureId() const { return textureId_; }
  // Where the picture lands in `rect`.
  Rect PictureRect(const Rect& rect) const;
  // The colour at a normalised point of the picture (0,0 bottom left), for tests and tools.
  Color Sample(float u, float v) const;

 private:
  std::vector<std::uint8_t> pixels_;
  int width_ = 0, height_ = 0;
  std::uint64_t version_ = 0;
  std::uint64_t textureId_ = 0;
};

}  // namespace mc
