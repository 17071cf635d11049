// Files found under an audio-cache name: only a good entry gives samples, and those are what a
// clip may hold (finite, within full scale) and encode back to the same bytes.
#include <cmath>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/detail/ClipCacheFile.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace mc;
  std::string_view bytes = fuzz::AsText(data, size);
  auto samples = detail::ClipCacheFile::Parse(bytes, ClipLibrary::kFrequency, 1 << 20);
  if (!samples) return 0;
  for (float s : *samples)
    if (!(std::fabs(s) <= 1.f)) fuzz::Finding("a sample beyond full scale was accepted");
  if (detail::ClipCacheFile::Encode(*samples, ClipLibrary::kFrequency) != bytes)
    fuzz::Finding("an accepted entry does not encode back to itself");
  return 0;
}
