/*
 * Runs each rock as a timed straight-line fall, driven by one clock that starts with the swarm.
 * Start gives each rock a launch time, Update launches it when that time comes and places it by
 * the time since, and Land deals the blast. Falls and rocks are matched by index, so the rock list
 * must be filled before Start and keep its order afterwards.
 */
#include "game/combat/MeteorSwarm.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/combat/EnemyDamage.h"
#include "game/state/PhysicsLayers.h"
#include "game/state/Tags.h"

namespace mc {

namespace {
// Rocks leave from round the source, not all from one point.
constexpr float kSourceScatter = 6.f;
// Ground is looked for this far above the target.
constexpr float kGroundSearch = 80.f;
constexpr float kBlastLife = 4.f;
// A blast's damage at its edge, as a share of that at its heart.
constexpr float kEdgeShare = 0.4f;
constexpr float kRobotChest = 1.2f;
constexpr int kGroundMask = LayerMask(Layers::Default, Layers::Climbable);
}  // namespace

std::vector<Vector3> MeteorSwarm::landingPoints() const {
  std::vector<Vector3> out;
  for (const Fall& f : falls_)
    if (f.launched) out.push_back(f.to);
  return out;
}

void MeteorSwarm::Start() {
  const std::size_t n = meteors.size();
  for (std::size_t i = 0; i < n; ++i) {
    Fall f;
    // Launches are spread evenly with both ends included: five rocks over 2.5 s leave at 0, 0.625,
    // 1.25, 1.875 and 2.5. A lone rock leaves at once, which also avoids dividing by zero.
    f.launch = n > 1 ? launchWindow * static_cast<float>(i) / static_cast<float>(n - 1) : 0.f;
    falls_.push_back(f);
    SetActive(meteors[i], false);
  }
}

// Both ends of the path are fixed here, so a rock does not chase a followed object that moves on
// after the launch.
void MeteorSwarm::Launch(Fall& f) {
  f.launched = true;
  const Vector3 round = follow ? follow->transform().position() : target;
  const Vector2 offset = Random::insideUnitCircle() * spread;
  Vector3 to{round.x + offset.x, round.y, round.z + offset.y};
  RaycastHit ground;
  // The ray reaches as far below the target's height as it starts above it; if it meets no ground,
  // the rock comes down at the target's own height.
  if (Physics::Raycast(to + Vector3{0.f, kGroundSearch, 0.f}, -math::Up, ground,
                       kGroundSearch * 2.f, kGroundMask, QueryTriggerInteraction::Ignore))
    to = ground.point;
  f.to = to;
  f.from = source + Random::insideUnitSphere() * kSourceScatter;
}

void MeteorSwarm::Update() {
  clock_ += Time::deltaTime;
  for (std::size_t i = 0; i < falls_.size(); ++i) {
    Fall& f = falls_[i];
    if (f.down || clock_ < f.launch) continue;
    if (!f.launched) Launch(f);
    GameObject* rock = i < meteors.size() ? meteors[i].get() : nullptr;
    const float length = glm::length(f.to - f.from);
    // Distance comes from the clock rather than from summed steps, so a rock launched late in a
    // long frame starts part of the way along.
    const float travelled = (clock_ - f.launch) * speed;
    // The second test also keeps a path of almost no length from reaching the division below. A
    // fall whose rock is gone still lands and counts, or the swarm would never end.
    if (travelled >= length || length < 1e-3f) {
      Land(i);
      continue;
    }
    if (!rock) continue;
    if (!rock->activeSelf()) rock->SetActive(true);
    const Vector3 along = (f.to - f.from) / length;
    rock->transform().SetPositionAndRotation(
        f.from + along * travelled,
        math::LookRotation(along) * math::Euler(0.f, 0.f, travelled * 20.f));
  }
  if (!falls_.empty() && landed_ == static_cast<int>(falls_.size())) Destroy(gameObject());
}

void MeteorSwarm::Land(std::size_t i) {
  Fall& f = falls_[i];
  f.down = true;
  ++landed_;
  if (i < meteors.size()) SetActive(meteors[i], false);
  if (blast)
    if (GameObject* b = Instantiate(blast, f.to, Quaternion{1, 0, 0, 0})) Destroy(b, kBlastLife);
  if (GameObject* robot = GameObject::FindWithTag(Tags::Player)) {
    const Vector3 chest = robot->transform().position() + Vector3{0.f, kRobotChest, 0.f};
    const float d = math::Distance(chest, f.to);
    // Damage falls evenly with distance from the chest: with 12 damage and a radius of 5, it is 12
    // at the heart, 8.4 at 2.5 and 4.8 at the edge.
    if (d <= blastRadius) MeteorStrike(robotDamage * math::Lerp(1.f, kEdgeShare, d / blastRadius));
  }
  // Each enemy caught once, whatever its colliders.
  std::vector<EnemyDamage*> caught;
  for (Collider* c : Physics::OverlapSphere(f.to, blastRadius, LayerMask(Layers::Enemy),
                                            QueryTriggerInteraction::Ignore)) {
    auto* health = c->gameObject()->GetComponentInParent<EnemyDamage>();
    if (health && std::find(caught.begin(), caught.end(), health) == caught.end())
      caught.push_back(health);
  }
  for (EnemyDamage* health : caught) {
    const Vector3 from = f.to;
    // Enemies take the full amount anywhere in the radius, as an explosion with no attacker to
    // turn on.
    health->ApplyDamage(enemyDamage, health->transform().position() - from, from, nullptr, false,
                        true);
  }
}

}  // namespace mc
