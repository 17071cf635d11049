#pragma once
// The props the missions stage their scenes with: goal beams, fire, smoke, blasts and sparks,
// cut-scene cameras, stretchers, people laid down, and solid blocks for parked vehicles.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "game/missions/CutSceneCamera.h"

namespace mc {

class GameObject;
class ParticleSystem;
class Transform;

// The goal colours: where a person waits, where one is taken, where a drop-off is.
inline constexpr Color kPickUpColour{0.3f, 0.85f, 1.f, 1.f};
inline constexpr Color kDestinationColour{0.35f, 0.95f, 0.45f, 1.f};
inline constexpr Color kDropOffColour{1.f, 0.7f, 0.2f, 1.f};

// A goal's mark, `name` under `parent` at its origin: a beam 60 m high, a ring on the ground,
// and an arrow bobbing 4 m up (GoalBeam).
GameObject* BuildGoalBeam(Transform* parent, Color colour, const std::string& name = "Goal");

// Effects, looping unless said otherwise, at `at` in `parent`'s space; `size` scales them.
ParticleSystem* BuildFire(Transform* parent, const std::string& name, const Vector3& at,
                          float size);
ParticleSystem* BuildSmoke(Transform* parent, const std::string& name, const Vector3& at,
                           float size);
// One burst: a fireball with its debris, then a column of smoke.
GameObject* BuildExplosion(Transform* parent, const std::string& name, const Vector3& at,
                           float size);
// A shower of sparks from a crash.
GameObject* BuildSparks(Transform* parent, const std::string& name, const Vector3& at);

// A cut-scene camera `name` under `parent`, inactive until its mission shows it; it draws over
// the gameplay camera and shows `letterbox` while it runs.
GameObject* BuildCutSceneCamera(Transform* parent, const std::string& name,
                                std::vector<CutSceneCamera::Shot> shots, GameObject* letterbox);

// Lays a person down on its back, head to its right (+X of where it stood), its hips where its
// feet were.
void LayDown(GameObject* person, float lift = 0.12f);
// A stretcher on wheels, `name` under `parent`.
GameObject* BuildStretcher(Transform* parent, const std::string& name, const Vector3& at);
// A solid box the robot cannot walk through (a parked vehicle), `size` centred `centre` up.
void AddSolidBox(GameObject* object, const Vector3& size, const Vector3& centre);

}  // namespace mc
