#pragma once
// A person walking a pavement loop: at an easy pace with a stop now and then to look about,
// behind the person ahead rather than through them, stopping for the robot in the way (and
// turning back when it stays there), and running away from gunfire heard near by until it has
// been quiet for a while; then walking on.
#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/citylife/PersonPose.h"

namespace mc {

class Path;
class PathMover;
class PavementCrowd;

class Pedestrian : public Behaviour {
 public:
  Ref<PathMover> mover;
  Ref<PersonPose> pose;
  Ref<PavementCrowd> crowd;
  // The walking loop both ways round, from the same starting point.
  std::shared_ptr<const Path> forwardPath, backwardPath;
  float walkSpeed = 1.3f;
  float runSpeed = 4.2f;
  float fleeRadius = 35.f;     // gunfire farther off goes unheard
  float fleeSeconds = 6.f;     // runs this long after the last shot heard
  float personalSpace = 1.3f;  // centre to centre, behind someone ahead
  float standEvery = 25.f;     // seconds of walking between stops, on average
  float standFor = 3.f;        // seconds of a stop, on average
  std::uint32_t seed = 1;      // its own rhythm of stops

  enum class State { Walking, Standing, Fleeing };
  State state() const { return state_; }
  float speed() const { return speed_; }

  void HearGunfire(const Vector3& position);

  // The pace of the walk and run clips, in m/s.
  static constexpr float kWalkClipPace = 1.3f;
  static constexpr float kRunClipPace = 3.6f;
  static constexpr float kFleeClipPace = 4.2f;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend class PavementCrowd;
  void Join();
  float Random01();
  void TurnAround();
  // The speed it may walk at, with someone it stands face to face with (the robot, a walker
  // coming the other way) reported in `facedDown`.
  float KeepClear(float wanted, bool& facedDown);
  void ShowPose();

  State state_ = State::Walking;
  float speed_ = 0.f;
  float fleeLeft_ = 0.f;
  float untilStop_ = -1.f;
  float standLeft_ = 0.f;
  float giveWay_ = 0.f;
  std::uint32_t rng_ = 0;
  bool joined_ = false;
};

}  // namespace mc
