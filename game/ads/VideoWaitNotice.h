#pragma once
// The line the player sees while a rewarded video they asked for is still on its way ("Loading
// the video...") or when none came: a small strip over every screen, kept across scene loads.
#include <string>

#include "engine/core/GameObject.h"

namespace mc {

class Text;

class VideoWaitNotice {
 public:
  static constexpr const char* kLoading = "Loading the video\u2026";
  static constexpr const char* kNoVideo = "No video to watch right now. Try again later.";

  void Show(const std::string& text);
  void Hide();
  // The text shown, empty while hidden.
  std::string shown() const;
  // Gone with its owner.
  void Remove();

 private:
  void Create();
  Ref<GameObject> root_;
  Ref<Text> text_;
};

}  // namespace mc
