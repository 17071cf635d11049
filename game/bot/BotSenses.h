#pragma once
// What a scripted player sees of a running level, and which controls it has: the bot commands
// of a scenario (walkto, flyto, face, holdfire) decide their input from this every frame, the
// way a player reads the screen: where the robot or the car is and which way it faces, where
// the camera looks, the health bar. They never change it; they only press what a player could
// press. The game fills it in, since the engine knows neither its robot nor its HUD.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace mc {

class GameObject;

// The body under the player's control.
struct BotBody {
  enum class Mode { Walking, Flying, Car };
  Mode mode = Mode::Walking;
  // The car is off its wheels; the robot is off the ground.
  bool airborne = false;
  // The body moves under the controls (a destination reached, a cut scene take them away).
  bool answers = true;
  // The body's object: the bot's own look-ahead casts pass through its colliders.
  GameObject* object = nullptr;
  Vector3 position{0.f};  // the robot's feet, the car's body
  float yaw = 0.f;        // degrees from north (+Z) towards east (+X)
  Vector3 velocity{0.f};
  Vector3 viewForward{0.f, 0.f, 1.f};  // where the camera looks
};

// The on-screen controls the bot uses, each named by the game operation its button or slider
// is bound to (as a script's `op:NAME`). Of a list, the first one on screen is pressed.
struct BotControls {
  std::vector<std::string> fly;  // takes off and lands (the robot), lifts off (the car)
  std::string fire;              // held while the guns fire
  std::string autoAim;           // turns the robot onto the nearest enemy in range
  std::string rocket;            // launches a homing rocket once it is ready
  std::string carForward, carBackward, carLeft, carRight;  // the car's direction pad, held
  std::string carLift;                                     // the car's lift slider
};

struct BotSenses {
  // Nothing while no level runs (a menu, a loading screen).
  std::function<std::optional<BotBody>()> body;
  // The HUD's health bar, 0..1; nothing while it is not shown.
  std::function<std::optional<float>()> health;
  // The lowest the health bar has shown since the script began (BotScriptCommands keeps it).
  std::function<std::optional<float>()> lowestHealth;
  // A level-complete, tutorial-end or level-fail dialog has ended the level.
  std::function<bool()> levelOver;
  BotControls controls;
};

}  // namespace mc
