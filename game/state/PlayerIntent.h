#pragma once
// What the player asks of the robot, the car and the HUD in one step, whatever device asked
// it: keys, the pad, the on-screen joystick and touch pad, the mouse look, a script's axes. One
// builder (PlayerIntentBuilder) makes it from the binding table; the robot, its camera, the
// car and the HUD read this, not a device or a named button.
#include "engine/core/Math.h"

namespace mc {

struct PlayerIntent {
  // The stick: x to the right, y forward, at most 1 long.
  Vector2 move{0.f};
  // This frame's look: x turns to the right, y pitches up; each within -1..1, 0 at rest.
  Vector2 look{0.f};
  // The car's lift: 1 climbs, -1 sinks.
  float lift = 0.f;
  // Held: the sprint key (it also holds the touch pad off the robot's turn).
  bool sprint = false;
  // Held: the guns' trigger, from the HUD's FIRE button, its key or its pad button; only while
  // FIRE is on screen and reachable. With the hold-to-toggle option, latched on and off by taps.
  bool fire = false;

  // Went down since the last physics step: each press reaches exactly one step.
  struct Presses {
    bool jump = false;
    bool forward = false;
    bool back = false;
    bool left = false;
    bool right = false;
    bool nextWeapon = false;
    bool climb = false;
    bool walk = false;
    bool sprint = false;
    bool sneak = false;
    bool dance1 = false;
    bool dance2 = false;
    bool dance3 = false;
    bool pullLever = false;
    bool pushButton = false;
    bool throwing = false;
    // The rocket: the HUD's RKT button, its key or its pad button, only while RKT is on screen,
    // reachable and armed.
    bool rocket = false;
  } stepPresses;

  // Went down this frame: the camera's views.
  struct CameraPresses {
    bool firstPerson = false;
    bool orbit = false;
    bool thirdPerson = false;
  } cameraPresses;

  // The running world's intent, built once per physics step (and once per frame outside the
  // steps) by the builder.
  static const PlayerIntent& Current();
  // Tests: `intent` in place of the devices' until Release.
  static void Hold(const PlayerIntent& intent);
  static void Release();
  // Makes Input's named axes ("Horizontal", "Vertical", "Horizontal_Touch", "Vertical_Touch")
  // read the intent, touch included.
  static void ServeNamedAxes();
};

}  // namespace mc
