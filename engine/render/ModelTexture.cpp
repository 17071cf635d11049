/*
 * Builds mip chains on the CPU and resizes images. FromImage takes the pixels as level 0 and
 * halves the latest level until it is 1 x 1. Resampled filters level 0 to a square and hands it to
 * FromImage, so the new chain comes from the resized picture.
 */
#include "engine/render/ModelTexture.h"

#include <algorithm>
#include <cmath>

namespace mc {

namespace {

ModelTexture::Level Halved(const ModelTexture::Level& src) {
  ModelTexture::Level dst;
  dst.width = std::max(1, src.width / 2);
  dst.height = std::max(1, src.height / 2);
  dst.rgba.resize(static_cast<std::size_t>(dst.width) * dst.height * 4);
  for (int y = 0; y < dst.height; ++y)
    for (int x = 0; x < dst.width; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) {
            // The clamp matters once a side is down to 1: both samples then read the same texel.
            const int sx = std::min(src.width - 1, x * 2 + dx);
            const int sy = std::min(src.height - 1, y * 2 + dy);
            sum += src.rgba[(static_cast<std::size_t>(sy) * src.width + sx) * 4 + c];
          }
        // Adding 2 rounds to nearest: a sum of 10 gives 3, not 2.
        dst.rgba[(static_cast<std::size_t>(y) * dst.width + x) * 4 + c] =
            static_cast<std::uint8_t>((sum + 2) / 4);
      }
  return dst;
}

}  // namespace

ModelTexture ModelTexture::FromImage(int width, int height, std::vector<std::uint8_t> rgba) {
  ModelTexture t;
  t.levels.push_back({width, height, std::move(rgba)});
  while (t.levels.back().width > 1 || t.levels.back().height > 1)
    t.levels.push_back(Halved(t.levels.back()));
  return t;
}

ModelTexture ModelTexture::Resampled(int side) const {
  const Level& src = levels.front();
  std::vector<std::uint8_t> out(static_cast<std::size_t>(side) * side * 4);
  auto at = [&](int x, int y, int c) {
    // % keeps the sign in C++, so the second step brings -1 at width 4 round to 3.
    x = ((x % src.width) + src.width) % src.width;
    y = ((y % src.height) + src.height) % src.height;
    return static_cast<float>(src.rgba[(static_cast<std::size_t>(y) * src.width + x) * 4 + c]);
  };
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Pixel centres onto pixel centres.
      const float fx = (static_cast<float>(x) + 0.5f) * src.width / side - 0.5f;
      const float fy = (static_cast<float>(y) + 0.5f) * src.height / side - 0.5f;
      // Going from 4 to 8 pixels, x = 0 gives fx = -0.25: floor makes x0 -1 and tx 0.75, so a
      // quarter comes from the wrapped last column. A cast alone would give 0.
      const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
      const float tx = fx - x0, ty = fy - y0;
      for (int c = 0; c < 4; ++c) {
        const float top = at(x0, y0, c) * (1 - tx) + at(x0 + 1, y0, c) * tx;
        const float bottom = at(x0, y0 + 1, c) * (1 - tx) + at(x0 + 1, y0 + 1, c) * tx;
        out[(static_cast<std::size_t>(y) * side + x) * 4 + c] = static_cast<std::uint8_t>(
            std::lround(std::clamp(top * (1 - ty) + bottom * ty, 0.f, 255.f)));
      }
    }
  return FromImage(side, side, std::move(out));
}

}  // namespace mc
