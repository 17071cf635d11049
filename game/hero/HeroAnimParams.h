#pragma once
// The parameters of the robot's animation graphs that HeroCtrl drives, named once here. A
// misspelt name does not compile; HeroAnimParamsTest holds every one against the graphs.
#include "engine/anim/AnimParam.h"

namespace mc::HeroAnim {

// The movement blend.
inline constexpr AnimParam AxisX{"AxisX"};
inline constexpr AnimParam AxisY{"AxisY"};
// Ground and air.
inline constexpr AnimParam Grounded{"Grounded"};
inline constexpr AnimParam Jump{"Jump"};
inline constexpr AnimParam CanLand{"CanLand"};
inline constexpr AnimParam Walking{"Walking"};
inline constexpr AnimParam Sprinting{"Sprinting"};
inline constexpr AnimParam Sneaking{"Sneaking"};
inline constexpr AnimParam Balancing{"Balancing"};
// One-shot actions; RandomM picks a dance, a climb-up or a stand-up.
inline constexpr AnimParam Dance{"Dance"};
inline constexpr AnimParam RandomM{"RandomM"};
inline constexpr AnimParam Pull{"Pull"};
inline constexpr AnimParam Push{"Push"};
inline constexpr AnimParam Throw{"Throw"};
inline constexpr AnimParam PickUp{"PickUp"};
inline constexpr AnimParam StandUp{"StandUp"};
// Traversal.
inline constexpr AnimParam Top{"Top"};
inline constexpr AnimParam WallRunL{"WallRunL"};
inline constexpr AnimParam WallRunR{"WallRunR"};
inline constexpr AnimParam WallRunUp{"WallRunUp"};
inline constexpr AnimParam Evade_F{"Evade_F"};
inline constexpr AnimParam Evade_B{"Evade_B"};
inline constexpr AnimParam Evade_L{"Evade_L"};
inline constexpr AnimParam Evade_R{"Evade_R"};
// The hand weapons.
inline constexpr AnimParam Sword{"Sword"};
inline constexpr AnimParam Bow{"Bow"};
inline constexpr AnimParam Rifle{"Rifle"};
inline constexpr AnimParam Pistol{"Pistol"};

// Every one of them, for the test.
inline constexpr AnimParam kAll[] = {AxisX,     AxisY,     Grounded,  Jump,    CanLand, Walking,
                                     Sprinting, Sneaking,  Balancing, Dance,   RandomM, Pull,
                                     Push,      Throw,     PickUp,    StandUp, Top,     WallRunL,
                                     WallRunR,  WallRunUp, Evade_F,   Evade_B, Evade_L, Evade_R,
                                     Sword,     Bow,       Rifle,     Pistol};

}  // namespace mc::HeroAnim
