#pragma once
// Private to the physics module: the Bullet world and the bookkeeping around it.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/detail/PhysicsInternal.h"

namespace mc {
class Behaviour;
class GameObject;
}  // namespace mc

namespace mc::detail {

// Which layers collide with which: bit b of row a. Every pair collides to begin with.
class LayerMatrix {
 public:
  LayerMatrix() { Reset(); }
  bool Collide(int a, int b) const;
  // False when nothing changed.
  bool Set(int a, int b, bool collide);
  void Reset() { rows_.fill(~0u); }

 private:
  std::array<std::uint32_t, 32> rows_{};
};

// Decides which pairs of collision objects Bullet looks at: the layer matrix, parts of one
// body, and pairs where nothing moves.
struct PairFilter : btOverlapFilterCallback {
  explicit PairFilter(const LayerMatrix& m) : layers(m) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  const LayerMatrix& layers;
};
bool Pairable(const Entity& a, const Entity& b, const LayerMatrix& layers);

struct TriggerPair {
  std::uint64_t key = 0;
  Ref<Collider> a, b;
  bool seen = false;
  bool fresh = false;
  bool entered = false;
};

struct ContactEvent {
  enum class Type { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
  Type type;
  std::uint64_t key = 0;
  Ref<Collider> a, b;
  // Collision only: points on b with normals pointing from b towards a.
  struct Point {
    Vector3 point;
    Vector3 normal;
    float separation;
  };
  std::vector<Point> points;
  Vector3 velocityA{0.f}, velocityB{0.f};
};

struct PhysicsWorldImpl {
  PhysicsWorldImpl();
  ~PhysicsWorldImpl();

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  LayerMatrix layers;
  PairFilter filter{layers};
  // Whether queries with QueryTriggerInteraction::UseGlobal report triggers.
  bool queriesHitTriggers = true;
  btEmptyShape emptyShape;
  btVector3 gravity{0, -9.81f, 0};

  std::vector<std::unique_ptr<ColliderNode>> colliders;
  std::vector<std::unique_ptr<BodyNode>> bodies;
  std::vector<ColliderNode*> buildQueue;
  // Bodies parents first, so that writing a parent back does not drag a child body along.
  std::vector<BodyNode*> writeOrder;
  bool writeOrderDirty = true;
  bool structureDirty = false;
  bool reattachAll = false;
  std::uint64_t queryFrame = ~0ull;
  double queryFixedTime = -1.0;

  // Notification state.
  std::uint64_t stepIndex = 0;
  std::vector<TriggerPair> triggerPairs;
  std::unordered_map<std::uint64_t, std::size_t> triggerIndex;
  std::unordered_map<std::uint64_t, std::uint64_t> collisionLastSeen;
  std::vector<ContactEvent> events;
  std::vector<ContactEvent> departures;

  // Components.
  void AdoptAll(PhysicsRegistry& registry);
  void ReleaseAll();
  void OnColliderEnabled(Collider* c);
  void OnColliderDisabled(Collider* c);
  void OnColliderChanged(Collider* c);
  void OnBodyEnabled(Rigidbody* rb);
  void OnBodyDisabled(Rigidbody* rb);
  void ApplyBodyMode(BodyNode& b, bool reinsert);
  void TeleportBody(BodyNode& b);

  // Keeping Bullet in step with the objects.
  void SyncStructure();
  void SyncMoves();
  void PrepareQuery(bool force = false);
  void Step(float dt);
  void WriteBack();
  void Reinsert(Entity& e);
  void ReinsertAll();
  void SetLayersCollide(int a, int b, bool collide);
  void ResetLayers();

  BodyNode* ResolveBody(const Collider* c) const;
  void BuildCollider(ColliderNode& n);
  void Unplace(ColliderNode& n);
  void RebuildCompound(BodyNode& b);
  void AddBodyToWorld(BodyNode& b);
  void RemoveBodyFromWorld(BodyNode& b);
  btTransform RelativePose(const BodyNode& b, const ColliderNode& n) const;

  // Notifications.
  void ScanContacts();
  void NoteTrigger(ColliderNode* n0, ColliderNode* n1);
  void Deliver();
  void DepartPairs(Collider* c);
  void DeliverTrigger(const ContactEvent& ev);
  void DeliverCollision(const ContactEvent& ev);
};

std::uint64_t PairKey(const Collider* a, const Collider* b);
btTransform PoseOf(const Transform& t);
int DepthOf(const GameObject& go);
// Behaviours that hear about a collider's contacts: on its object, and on its body's object.
void CollectReceivers(Collider* c, std::vector<Ref<Behaviour>>& out);

}  // namespace mc::detail
