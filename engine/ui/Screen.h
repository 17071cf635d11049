#pragma once
// The size of the game's screen in pixels (the window's drawable, or the headless size).
namespace mc {

struct Screen {
  static inline int width = 1280;
  static inline int height = 720;
  static inline bool fullScreen = false;
  static void SetSize(int w, int h) {
    width = w > 0 ? w : 1;
    height = h > 0 ? h : 1;
  }
};

}  // namespace mc
