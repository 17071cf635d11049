#pragma once
// Test clips made with the game's own encoder: a run of solid colours, one every `secondsEach`,
// with a tone under the first colour only (silence after), so tests know what is due when.
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/platform/VideoEncoder.h"

namespace mc::test {

struct ColourClip {
  std::vector<Color> colours;
  float secondsEach = 1.f;
  int fps = 10;
  int width = 64, height = 36;
  bool sound = true;
  int rate = 22050;

  float seconds() const { return secondsEach * static_cast<float>(colours.size()); }
  // The colour due at `t` seconds.
  Color At(double t) const {
    auto i = static_cast<std::size_t>(std::floor(t / secondsEach + 1e-9));
    return colours[std::min(i, colours.size() - 1)];
  }

  bool Write(const std::filesystem::path& file, std::string& error) const {
    VideoEncoderOptions o;
    o.width = width;
    o.height = height;
    o.frameRate = fps;
    o.audioChannels = sound ? 1 : 0;
    o.audioRate = rate;
    o.quality = 2;
    auto enc = VideoEncoder::Create(file, o, error);
    if (!enc) return false;
    const int frames = static_cast<int>(std::lround(seconds() * static_cast<float>(fps)));
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int f = 0; f < frames; ++f) {
      Color c = At(static_cast<double>(f) / fps);
      for (std::size_t p = 0; p < rgba.size(); p += 4) {
        rgba[p] = static_cast<std::uint8_t>(c.r * 255.f);
        rgba[p + 1] = static_cast<std::uint8_t>(c.g * 255.f);
        rgba[p + 2] = static_cast<std::uint8_t>(c.b * 255.f);
        rgba[p + 3] = 255;
      }
      if (!enc->AddFrame(rgba.data())) {
        error = enc->error();
        return false;
      }
    }
    if (sound) {
      std::vector<float> pcm(static_cast<std::size_t>(seconds() * static_cast<float>(rate)), 0.f);
      const auto toneEnd = static_cast<std::size_t>(secondsEach * static_cast<float>(rate));
      for (std::size_t i = 0; i < toneEnd && i < pcm.size(); ++i)
        pcm[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 *
                                                    static_cast<double>(i) / rate));
      enc->AddAudio(pcm.data(), static_cast<int>(pcm.size()));
    }
    return enc->Finish(error);
  }
};

// Near enough after a trip through YUV 4:2:0 and the codec.
inline bool LooksLike(const Color& a, const Color& b, float tolerance = 0.1f) {
  return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance &&
         std::fabs(a.b - b.b) < tolerance;
}

}  // namespace mc::test
