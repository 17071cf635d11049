#pragma once
// The physics layers the game gives a fixed meaning, and the masks built from them. Objects
// carry one layer (0..31); casts take a mask with one bit per layer.
namespace mc {

// A mask holding exactly the given layers.
template <class... L>
constexpr int LayerMask(L... layers) {
  return (0 | ... | (1 << layers));
}

struct Layers {
  // The default layer: ground, buildings and props, and the robot while it is on foot.
  static constexpr int Default = 0;
  // The limbs of the robot's ragdoll; they never collide with the flying robot or each other.
  static constexpr int Ragdoll = 8;
  // The robot while it flies. Climbable pieces share the layer: the robot climbs what is on it
  // and balances when it stands on it.
  static constexpr int FlyingRobot = 9;
  static constexpr int Climbable = 9;
  // Enemies: the main enemy layer (what auto-aim looks for) and two more that enemies' objects
  // sit on; which object goes on which is up to the enemy's builder.
  static constexpr int EnemyA = 10;
  static constexpr int EnemyB = 11;
  static constexpr int Enemy = 13;
  // The robot's rockets and the spent cases its guns throw out: neither collides with its own
  // kind or the other, so a case in the air never sets off a rocket leaving the launcher.
  static constexpr int Rocket = 14;
  static constexpr int ShellCase = 15;
  // Walls that block an enemy's sight without being scenery.
  static constexpr int SightBlocker = 20;
  // Volumes that casts pass through (a rocket's blast areas round enemies): the runtime's own
  // "ignore raycast" layer.
  static constexpr int IgnoreRaycast = 2;
  // Robot portraits of the front end: drawn only by their own cameras, touched by nothing.
  static constexpr int Portrait = 30;

  // What an enemy cannot see through.
  static constexpr int EnemySightMask = LayerMask(Default, EnemyA, EnemyB, Enemy, SightBlocker);
  // What the robot climbs.
  static constexpr int ClimbMask = LayerMask(Climbable);
  // What the robot's guns and its aim see: everything solid but the guns' own cases, rockets
  // and the blast volumes.
  static constexpr int GunLineMask = ~LayerMask(Rocket, ShellCase, IgnoreRaycast);
  // What auto-aim searches for enemies (the main enemy layer only).
  static constexpr int AutoAimMask = LayerMask(Enemy);
};

static_assert(Layers::EnemySightMask == 1059841, "enemy sight is blocked by 0, 10, 11, 13, 20");
static_assert(Layers::ClimbMask == 512, "the robot climbs layer 9 only");
static_assert(Layers::AutoAimMask == 8192, "auto-aim searches layer 13 only");

}  // namespace mc
