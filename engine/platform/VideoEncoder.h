#pragma once
// Writes a video file from RGBA pictures and float sound: MPEG-4 part 2 pictures and AAC sound
// in an .mp4 container, both FFmpeg's own codecs, so every build that can play the game's videos
// can also make them. The file appears under its name only once Finish succeeded.
//
//   auto enc = VideoEncoder::Create("Talvex.mp4", {.width = 960, .height = 540}, error);
//   for (...) enc->AddFrame(rgba.data());    // width * height * 4 bytes, top row first
//   enc->AddAudio(samples.data(), frames);   // interleaved, audioChannels values a frame
//   enc->Finish(error);
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace mc {

struct VideoEncoderOptions {
  int width = 960;   // even
  int height = 540;  // even
  int frameRate = 30;
  // 0 makes a file without sound.
  int audioChannels = 2;
  int audioRate = 44100;
  // MPEG-4 quantiser: 2 is the finest, 31 the coarsest.
  int quality = 4;
};

class VideoEncoder {
 public:
  static std::unique_ptr<VideoEncoder> Create(const std::filesystem::path& file,
                                              const VideoEncoderOptions& options,
                                              std::string& error);
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  const VideoEncoderOptions& options() const;
  // The next picture, shown for 1 / frameRate s. False on an encoder error (see error()).
  bool AddFrame(const std::uint8_t* rgba);
  // More sound, `frames` sample frames of audioChannels interleaved values in -1..1.
  bool AddAudio(const float* samples, int frames);
  // Flushes the encoders and moves the finished file into place.
  bool Finish(std::string& error);
  const std::string& error() const;

 private:
  struct Impl;
  explicit VideoEncoder(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace mc
