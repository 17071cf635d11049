#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <atomic>

namespace mc {

namespace {
std::uint64_t NextTextureId() {
  // Ids only need to differ; they are shared by every world of the process, like mesh ids.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int antiAliasing)
    : width_(std::clamp(width, 1, 4096)),
      height_(std::clamp(height, 1, 4096)),
      antiAliasing_(std::clamp(antiAliasing, 1, 8)),
      id_(NextTextureId()) {}

RenderTexture::Ptr RenderTexture::Create(int width, int height, int antiAliasing) {
  return Ptr(new RenderTexture(width, height, antiAliasing));
}

}  // namespace mc
