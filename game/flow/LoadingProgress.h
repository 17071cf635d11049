#pragma once
// The progress bar and tip of a loading screen. The bar fills with the time the screen covers
// the game (`seconds`, the same game clock its owner waits on), so it reaches the end as the
// screen lifts. Each showing gives the next tip of the list, so a player sees them all in turn;
// a cover that takes over from the one shown a frame before (a reload's, then the level's) keeps
// its tip, so one wait reads one tip.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace mc {

class LoadingProgress : public Behaviour {
 public:
  Ref<Image> bar;  // filled from the left
  Ref<Text> tip;
  std::vector<std::string> tips;
  float seconds = 1.f;

  // 0 when the screen shows, 1 once `seconds` have passed.
  float progress() const;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void ShowBar();
  void Showing();  // notes this cover as the one on screen now
  float elapsed_ = 0.f;
};

}  // namespace mc
