#pragma once
// The parameters of the enemy robots' animation graph that the enemies drive, named once here. A
// misspelt name does not compile; EnemyAnimParamsTest holds every one against the graph.
#include "engine/anim/AnimParam.h"

namespace mc::EnemyAnim {

inline constexpr AnimParam Idle{"Idle"};
inline constexpr AnimParam Walk{"Walk"};
inline constexpr AnimParam Run{"Run"};
inline constexpr AnimParam Attacking{"Attacking"};

// Every one of them (all Bool), for the test.
inline constexpr AnimParam kAll[] = {Idle, Walk, Run, Attacking};

}  // namespace mc::EnemyAnim
