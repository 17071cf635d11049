#pragma once
// A picture a camera draws into instead of the screen (robot portraits, previews), shown by a
// RenderTextureImage. The renderer keeps its GPU side while someone holds the texture.
//
//   auto portrait = RenderTexture::Create(480, 600);
//   camera->targetTexture = portrait;             // the camera draws here, before the screen
//   picture->AddComponent<RenderTextureImage>()->texture = portrait;
#include <cstdint>
#include <memory>

namespace mc {

class RenderTexture {
 public:
  using Ptr = std::shared_ptr<RenderTexture>;

  // Sizes are clamped to 1..4096 pixels; `antiAliasing` is the multisample count (1 for none).
  static Ptr Create(int width, int height, int antiAliasing = 4);

  int width() const { return width_; }
  int height() const { return height_; }
  int antiAliasing() const { return antiAliasing_; }
  // Identity for the renderer's GPU cache; every texture gets a new one.
  std::uint64_t id() const { return id_; }

  // Set by the renderer: how many times something was drawn into it. Stays 0 without a GPU,
  // so callers can tell a picture that was never drawn.
  std::uint64_t drawCount() const { return drawCount_; }
  void MarkDrawn() { ++drawCount_; }

 private:
  RenderTexture(int width, int height, int antiAliasing);
  int width_, height_, antiAliasing_;
  std::uint64_t id_;
  std::uint64_t drawCount_ = 0;
};

}  // namespace mc
