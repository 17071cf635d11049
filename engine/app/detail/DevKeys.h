#pragma once
// The testers' keys of a --dev run (private to engine/app): F3 shows the frame times and the
// renderer's numbers, F4 the planar reflection's texture and settings.
#include "engine/core/System.h"

namespace mc {
class RenderSystem;
}

namespace mc::detail {

class DevKeys : public System {
 public:
  explicit DevKeys(RenderSystem& render) : render_(render) {}
  void BeginFrame() override;

 private:
  RenderSystem& render_;
};

}  // namespace mc::detail
