#pragma once
// The HUD's subtitle line: what a cut-scene voice or the tutorial's spoken hint says, shown for
// a while at the foot of the screen when the player has subtitles on (AccessibilityOptions).
// Cut scenes and the tutorial call Show; a new line replaces the one showing.
//
//   Subtitles::Show("Stay low, the sniper is on the roof.", 3.f, "Chief");
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/ui/Text.h"

namespace mc {

class Subtitles : public Behaviour {
 public:
  // Filled in by the scene: the line's panel, hidden while nothing is said, and its text.
  Ref<GameObject> line;
  Ref<Text> text;

  // Shows `words` ("Speaker: words" when a speaker is named) for `seconds` of game time on the
  // HUD that is up. False, and nothing shown, when subtitles are off or no HUD is up.
  static bool Show(const std::string& words, float seconds, const std::string& speaker = "");
  // Takes the line down at once (a skipped cut scene).
  static void Hide();
  // The line showing now, or empty.
  static std::string Showing();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static Subtitles* Live();
  void Say(const std::string& words, float seconds);
  void TakeDown();
  Routine HideAfter(float seconds);

  LiveList<Subtitles>::Slot live_;
};

}  // namespace mc
