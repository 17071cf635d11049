#pragma once
// SDL device backend of the input module (private: engine code only).
#include <SDL2/SDL.h>

namespace mc::detail {

// Opens the game controllers already plugged in.
void InputSdlInit();
void InputSdlShutdown();
// Feeds one SDL event to Input. `windowHeight` flips y to the runtime's bottom-left origin.
void InputSdlHandleEvent(const SDL_Event& e, int windowWidth, int windowHeight);

}  // namespace mc::detail
