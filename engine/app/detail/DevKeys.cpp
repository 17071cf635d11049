#include "engine/app/detail/DevKeys.h"

#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

namespace mc::detail {

void DevKeys::BeginFrame() {
  DevOverlay& overlay = render_.devOverlay;
  if (Input::GetKeyDown(Key::F3)) overlay.showFrameTimes = !overlay.showFrameTimes;
  if (Input::GetKeyDown(Key::F4)) overlay.showReflection = !overlay.showReflection;
  // The pass times on the overlay need the GPU waited for after each pass.
  render_.profilePasses = overlay.showFrameTimes;
}

}  // namespace mc::detail
