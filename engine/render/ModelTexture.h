#pragma once
// An image of a model's material, RGBA8, with its whole mip chain (level 0 is the image; each
// next level halves both sides, down to 1 x 1).
#include <cstdint>
#include <vector>

namespace mc {

struct ModelTexture {
  struct Level {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
  };
  std::vector<Level> levels;

  // The image with its mip chain made by a 2 x 2 box filter (on odd sides the last column or
  // row repeats). `rgba` holds width x height pixels.
  static ModelTexture FromImage(int width, int height, std::vector<std::uint8_t> rgba);
  // The same picture at side x side pixels (bilinear, wrapping as a tiled texture does), with
  // its own mip chain.
  ModelTexture Resampled(int side) const;
};

}  // namespace mc
