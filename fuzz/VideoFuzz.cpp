// Video files as a damaged download or a crafted file may leave them. Whatever the bytes, the
// decoder refuses with a reason or hands out pictures within the size cap, each as large as its
// size says, and the sound track comes out within full scale.
#include <cmath>

#include "engine/platform/VideoDecoder.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace mc;
  const auto file = fuzz::ScratchFolder() / "clip.mp4";
  fuzz::WriteFile(file, fuzz::AsText(data, size));
  std::string error;
  if (auto video = VideoDecoder::Open(file, error)) {
    // A few seconds of pictures, then once round again.
    for (int pass = 0; pass < 2; ++pass) {
      for (int step = 0; step <= 40; ++step) {
        video->AdvanceTo(step * 0.1);
        const int w = video->width(), h = video->height();
        if (w <= 0 || h <= 0 || w > VideoDecoder::kMaxPictureSide ||
            h > VideoDecoder::kMaxPictureSide)
          fuzz::Finding("a picture beyond the size cap was handed out");
        if (video->picture().size() != static_cast<std::size_t>(w) * h * 4)
          fuzz::Finding("a picture of another size than it says");
      }
      if (!video->Rewind()) break;
    }
  } else if (error.empty()) {
    fuzz::Finding("a refusal without a reason");
  }
  DecodedSound sound;
  if (VideoDecoder::DecodeSound(file, 8000, sound, error)) {
    if (sound.channels < 1 || sound.channels > 2 || sound.samples.size() % sound.channels != 0)
      fuzz::Finding("a sound track of a wrong shape");
    for (float s : sound.samples)
      if (!(std::fabs(s) <= 1.f)) fuzz::Finding("a sample beyond full scale");
  }
  return 0;
}
