#pragma once
// SDL device backend of the input module (private: engine code only).
#include <SDL2/SDL.h>

namespace mc::detail {

// Opens the game controllers already plugged in.
void InputSdlInit();
void InputSdlShutdown();
// Feeds one SDL event to Input. Mouse coordinates come in window points; Input gets drawable
// pixels with the origin at the bottom left.
void InputSdlHandleEvent(const SDL_Event& e, int windowWidth, int windowHeight, int pixelWidth,
                         int pixelHeight);

}  // namespace mc::detail
