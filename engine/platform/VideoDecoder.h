#pragma once
// Reads a video file with FFmpeg: its pictures one after another as RGBA, and its whole sound
// track at once. The caller says what time it is; the decoder hands out the picture due then.
//
//   auto video = VideoDecoder::Open(path, error);   // null, with the reason, if unreadable
//   if (video->AdvanceTo(seconds)) Upload(video->picture());
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mc {

struct DecodedSound {
  std::vector<float> samples;  // interleaved, -1..1
  int channels = 0;            // 1 or 2
  int frequency = 0;
};

class VideoDecoder {
 public:
  // The largest picture played, either way: a phone's screen, with room to spare. A file of
  // larger pictures is refused before one is decoded (at 16000x16000 each would take 1 GB).
  static constexpr int kMaxPictureSide = 4096;

  // Opens the file and decodes its first picture; a file that yields none, is not a regular file
  // (a pipe would block) or has larger pictures than kMaxPictureSide is refused with the reason.
  static std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& file, std::string& error);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  int width() const;
  int height() const;
  // Seconds from the start of the first picture to the end of the last one.
  double duration() const;

  // Moves on to the last picture due at `seconds` (from the start of the video); pictures passed
  // over are never converted. True when the picture changed.
  bool AdvanceTo(double seconds);
  // The current picture, width * height * 4 bytes, top row first.
  const std::vector<std::uint8_t>& picture() const;
  // Index of the current picture in the file, and the time it is due.
  int pictureIndex() const;
  double pictureTime() const;
  // Every picture has been handed out and `seconds` passed the end of the video.
  bool EndedAt(double seconds) const;
  // The file broke off or stopped decoding on the way; playback stops at the last good picture.
  const std::string& error() const;
  // Back to the first picture (for clips that loop).
  bool Rewind();

  // The file's sound track, resampled to `frequency` (mono stays mono, more channels become
  // stereo). False with a reason when there is no sound or it cannot be decoded.
  static bool DecodeSound(const std::filesystem::path& file, int frequency, DecodedSound& out,
                          std::string& error);

 private:
  struct Impl;
  explicit VideoDecoder(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace mc
