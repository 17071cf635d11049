#pragma once
// A world with a 1280x720 screen, a canvas and the UI event system; helpers to build widgets
// and to move fingers.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/support/TestWorld.h"

namespace mc::test {

// A binding table like a game's: "Jump" on Space, "Cancel" on Escape and the pad's Back, WASD
// and the arrows on the stick axes, the pad's sticks on the move and look axes, and HUD
// operations on F / the right shoulder (fire) and U / the pad's X (pick up, else start).
BindingTable SampleBindings();

class UiFixture : public ::testing::Test {
 protected:
  UiFixture();
  ~UiFixture() override;
  // Lets go of everything held while the test's own members still exist.
  void TearDown() override { events.ReleaseAll(); }

  // An element under `parent` (the canvas if null) at `pos` from the bottom-left corner.
  GameObject* Element(const char* name, Vector2 pos, Vector2 size, Transform* parent = nullptr);
  Button* MakeButton(const char* name, Vector2 pos, Vector2 size, Transform* parent = nullptr);
  // One full frame with the finger down / moved / up at a screen point.
  void Down(Vector2 p, int finger = 1);
  void Move(Vector2 p, int finger = 1);
  void Up(Vector2 p, int finger = 1);
  void Key(Key k, bool down);

  TestWorld tw;
  EventSystem events;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace mc::test
