// The web build's video decoder: the browser build carries no FFmpeg, so no file opens and
// every player falls back to what it shows without its video (the splash card, the ad's title).
#include "engine/platform/VideoDecoder.h"

namespace mc {

struct VideoDecoder::Impl {
  std::vector<std::uint8_t> picture;
  std::string error;
};

namespace {
constexpr const char* kNoVideo = "video playback is not part of the web build";
}

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path&, std::string& error) {
  error = kNoVideo;
  return nullptr;
}

int VideoDecoder::width() const {
  return 0;
}
int VideoDecoder::height() const {
  return 0;
}
double VideoDecoder::duration() const {
  return 0.0;
}
bool VideoDecoder::AdvanceTo(double) {
  return false;
}
const std::vector<std::uint8_t>& VideoDecoder::picture() const {
  return impl_->picture;
}
int VideoDecoder::pictureIndex() const {
  return 0;
}
double VideoDecoder::pictureTime() const {
  return 0.0;
}
bool VideoDecoder::EndedAt(double) const {
  return true;
}
const std::string& VideoDecoder::error() const {
  return impl_->error;
}
bool VideoDecoder::Rewind() {
  return false;
}

bool VideoDecoder::DecodeSound(const std::filesystem::path&, int, DecodedSound&,
                               std::string& error) {
  error = kNoVideo;
  return false;
}

}  // namespace mc
