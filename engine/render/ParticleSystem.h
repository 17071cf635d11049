#pragma once
// Billboard particles: tracers, impacts, dust, sparks, jets, explosions and meteor swarms.
// Simulated in game time on the CPU (so headless runs behave the same), drawn by the renderer.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"

namespace mc {

struct Particle {
  Vector3 position{0.f};
  Vector3 velocity{0.f};
  float age = 0.f;
  float lifetime = 1.f;
  float size = 1.f;
  float rotation = 0.f;
  // Held at the emitter's reach (maxDistance) for its last frame.
  bool stopped = false;
};

class ParticleSystem : public Behaviour {
 public:
  enum class Shape { Point, Sphere, Cone, Box };
  enum class Space { World, Local };
  struct Burst {
    float time = 0.f;  // seconds into each cycle
    int count = 10;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.f;  // particles per second while playing
    std::vector<Burst> bursts;
  };

  // Cycle.
  float duration = 5.f;
  bool loop = true;
  bool playOnAwake = true;
  // Each new particle picks a value between min (x) and max (y).
  Vector2 startLifetime{1.f, 1.f};
  Vector2 startSpeed{5.f, 5.f};
  Vector2 startSize{0.2f, 0.2f};
  // Colour and size over the particle's life, from birth to death.
  Color startColor = Color::White();
  Color endColor{1.f, 1.f, 1.f, 0.f};
  float endSizeFactor = 1.f;
  float gravityModifier = 0.f;
  // Fraction of the speed lost per second.
  float drag = 0.f;
  EmissionModule emission;
  Shape shape = Shape::Cone;
  float shapeAngle = 25.f;  // cone half-angle, degrees, around +Z
  float shapeRadius = 0.f;
  Vector3 shapeBoxSize{1.f};
  Space simulationSpace = Space::World;
  int maxParticles = 1000;
  // Added light (fire, sparks, tracers) or alpha blended (dust, smoke).
  bool additive = true;
  // > 0 stretches each billboard along its velocity (tracers): length = speed * lengthScale.
  float lengthScale = 0.f;
  // > 0: a particle goes no farther than this from the emitter (metres): it stops there for a
  // last frame and dies, as a tracer does at what the shot hits.
  float maxDistance = 0.f;

  void Play();
  // Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // Emits `count` particles at once.
  void Emit(int count);
  // Runs the simulation forward (also used to pre-warm effects).
  void Simulate(float dt);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emission.enabled; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Colour and size of a particle now.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  // Live systems of the current world, in enabling order.
  static std::vector<ParticleSystem*> live();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float Rand01();
  float Range(Vector2 r) { return r.x + (r.y - r.x) * Rand01(); }
  void Spawn();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0.f;
  float emitDebt_ = 0.f;
  std::uint32_t rng_ = 0x9E3779B9u;
  LiveList<ParticleSystem>::Slot live_;
};

}  // namespace mc
