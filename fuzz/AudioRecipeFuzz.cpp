// A file of sound recipes in content/audio: loading checks (and so renders, at a low rate) every
// recipe; a bad one stops with one line, and none may hang or exhaust memory.
#include <stdexcept>

#include "engine/audio/ClipLibrary.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace mc;
  auto folder = fuzz::ScratchFolder() / "audio";
  fuzz::WriteFile(folder / "recipes.json", fuzz::AsText(data, size));
  ClipLibrary::Clear();
  try {
    ClipLibrary::Load(folder);
  } catch (const std::runtime_error& e) {
    if (std::string_view(e.what()).find('\n') != std::string_view::npos)
      fuzz::Finding("an error of more than one line");
  }
  ClipLibrary::Clear();
  return 0;
}
