#pragma once
// Makes the GL renderer of a window, for whoever assembles the platform (engine/app). Keeps GL
// types out of that code.
#include <memory>

#include "engine/render/detail/RenderBackend.h"

namespace mc::detail {

class SdlWindow;

// Null when the renderer's shaders do not build on this driver.
std::unique_ptr<RenderBackend> CreateGlRenderer(SdlWindow& window);

}  // namespace mc::detail
