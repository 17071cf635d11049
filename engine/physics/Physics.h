#pragma once
// Scene queries and the layer collision matrix of the current world's PhysicsWorld
// (PhysicsWorld::active()). Without one, queries find nothing and layer changes are dropped.
#include <limits>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

namespace mc {

class Collider;

class Physics {
 public:
  static constexpr int AllLayers = ~0;
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // Whether queries with QueryTriggerInteraction::UseGlobal report triggers (default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  static Vector3 gravity();
  static void SetGravity(const Vector3& g);

  // Layers 0..31. Ignored pairs neither collide nor report triggers. See PhysicsWorld.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static void ResetLayerCollisionMatrix();

  // Queries see bodies as of the last step plus objects moved since the last frame or step;
  // call this to make them see objects moved a moment ago.
  static void SyncTransforms();

  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // One hit per collider; nearest first only when `sortByDistance`.
  static std::vector<RaycastHit> RaycastAll(
      const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
      int layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal, bool sortByDistance = false);
  static bool Linecast(const Vector3& start, const Vector3& end,
                       int layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                       int layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance = Infinity,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> SphereCastAll(
      const Vector3& origin, float radius, const Vector3& direction, float maxDistance = Infinity,
      int layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal, bool sortByDistance = false);
  // A capsule between the sphere centres point1 and point2, swept along `direction`.
  static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
                          int layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

  // Colliders touching or inside the sphere.
  static std::vector<Collider*> OverlapSphere(
      const Vector3& center, float radius, int layerMask = AllLayers,
      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

  static void SortByDistance(std::vector<RaycastHit>& hits);
};

}  // namespace mc
