// Animation graphs and clip sets as text: a bad one gives an AnimationDataError with one short
// line, nothing else (no crash, no other exception, no flood).
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace mc;
  if (size == 0) return 0;
  // The first byte picks the reader, so one corpus serves both.
  std::string_view text = fuzz::AsText(data + 1, size - 1);
  try {
    if (data[0] & 1)
      AnimationClipSet::Parse(text, "clips.json");
    else
      AnimatorController::Parse(text, "graph.json");
  } catch (const AnimationDataError& e) {
    std::string_view what = e.what();
    if (what.size() > 600 || what.find('\n') != std::string_view::npos)
      fuzz::Finding("an error that is not one short line");
  }
  return 0;
}
