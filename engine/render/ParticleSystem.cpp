/*
 * Simulates particles on the CPU. Update passes the frame time to Simulate, which ages and moves
 * the living, removes the expired and then, while playing, emits from the bursts and the rate. New
 * particles go through Spawn, where the shape picks a start and a direction. The emission clock,
 * the carried fraction and the random state persist from step to step.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace mc {

namespace {
constexpr float kGravity = 9.81f;
}  // namespace

std::vector<ParticleSystem*> ParticleSystem::live() {
  return World::exists() ? World::current().Live<ParticleSystem>().Items()
                         : std::vector<ParticleSystem*>{};
}

void ParticleSystem::Awake() {
  // Each system has its own generator so effects never disturb the game's random sequence.
  rng_ = 0x9E3779B9u ^ (static_cast<std::uint32_t>(GetInstanceID()) * 2654435761u);
  // Zero is a fixed point of the xorshift in Rand01: it would give 0 for ever.
  if (rng_ == 0) rng_ = 1;
  if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
  world().Live<ParticleSystem>().Add(this, live_);
}
void ParticleSystem::OnDisable() {
  live_.Leave();
}

float ParticleSystem::Rand01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits over 2^24 fit a float exactly, so the result stays below 1.
  return static_cast<float>(rng_ >> 8) / 16777216.f;
}

void ParticleSystem::Play() {
  if (!playing_) {
    cycleTime_ = 0.f;
    emitDebt_ = 0.f;
  }
  playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  Vector3 dir{0, 0, 1}, pos{0.f};
  switch (shape) {
    case Shape::Point: {
      // An even z with an even angle spreads directions evenly over the sphere, without crowding
      // at the poles.
      float z = Rand01() * 2.f - 1.f, a = Rand01() * 6.2831853f, r = std::sqrt(1.f - z * z);
      dir = Vector3{r * std::cos(a), r * std::sin(a), z};
      break;
    }
    case Shape::Sphere: {
      float z = Rand01() * 2.f - 1.f, a = Rand01() * 6.2831853f, r = std::sqrt(1.f - z * z);
      dir = Vector3{r * std::cos(a), r * std::sin(a), z};
      // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius.
      pos = dir * (shapeRadius * std::cbrt(Rand01()));
      break;
    }
    case Shape::Cone: {
      float half = glm::radians(math::Clamp(shapeAngle, 0.f, 89.f));
      float cosT = 1.f - Rand01() * (1.f - std::cos(half));
      float sinT = std::sqrt(std::max(0.f, 1.f - cosT * cosT));
      float a = Rand01() * 6.2831853f;
      dir = Vector3{sinT * std::cos(a), sinT * std::sin(a), cosT};
      // The square root fills the disc evenly. Sharing the angle with dir makes particles lean
      // outward from their start.
      float rr = shapeRadius * std::sqrt(Rand01());
      pos = Vector3{rr * std::cos(a), rr * std::sin(a), 0.f};
      break;
    }
    case Shape::Box:
      pos = (Vector3{Rand01(), Rand01(), Rand01()} - Vector3{0.5f}) * shapeBoxSize;
      break;
  }
  float speed = Range(startSpeed);
  // World particles take on the object's transform once, at birth; local ones stay relative to it.
  if (simulationSpace == Space::World) {
    const Transform& t = transform();
    p.position = t.TransformPoint(pos);
    p.velocity = t.rotation() * dir * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  // Keeps ColorOf and SizeOf from dividing by zero.
  p.lifetime = std::max(Range(startLifetime), 1e-3f);
  p.size = Range(startSize);
  p.rotation = Rand01() * 360.f;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.f) return;
  // Age and move what is alive.
  Vector3 g{0.f, -kGravity * gravityModifier, 0.f};
  // Drag 2 over 0.1 s keeps 0.8 of the speed; the floor at 0 stops a long step from reversing it.
  float keep = drag > 0.f ? std::max(0.f, 1.f - drag * dt) : 1.f;
  const bool local = simulationSpace == Space::Local;
  const Vector3 origin = local ? Vector3{0.f} : transform().position();
  for (auto& p : particles_) {
    p.age += dt;
    if (p.stopped) {
      p.age = p.lifetime;  // shown at the end of its reach for a frame: gone now
      continue;
    }
    p.velocity = (p.velocity + g * dt) * keep;
    p.position += p.velocity * dt;
    const Vector3 out = p.position - origin;
    const float distance = glm::length(out);
    if (maxDistance > 0.f && distance > maxDistance) {
      p.position = origin + out * (maxDistance / distance);
      p.stopped = true;
    }
  }
  // Removal comes before emission, so places freed under maxParticles are open to the new ones.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!playing_) return;
  float t0 = cycleTime_, t1 = cycleTime_ + dt;
  float d = std::max(duration, 1e-3f);
  // The range is half open, so a burst on the border of two steps fires once.
  auto bursts = [&](float from, float to) {
    if (!emission.enabled) return;
    for (const Burst& b : emission.bursts)
      if (b.time >= from && b.time < to) Emit(b.count);
  };
  bursts(t0, std::min(t1, d));
  if (emission.enabled) {
    // The fraction carries over: 30 a second at 1/60 s gives about one particle every second step.
    emitDebt_ += emission.rateOverTime * dt;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
  }
  if (t1 >= d) {
    if (loop) {
      // With d = 1, a step from 0.9 to 1.2 wraps to 0.2 and fires the bursts in [0, 0.2).
      t1 = std::fmod(t1 - d, d);
      bursts(0.f, t1);
    } else {
      playing_ = false;
    }
  }
  cycleTime_ = t1;
}

void ParticleSystem::Update() {
  Simulate(Time::deltaTime);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  float t = math::Clamp01(p.age / p.lifetime);
  return {startColor.r + (endColor.r - startColor.r) * t,
          startColor.g + (endColor.g - startColor.g) * t,
          startColor.b + (endColor.b - startColor.b) * t,
          startColor.a + (endColor.a - startColor.a) * t};
}

float ParticleSystem::SizeOf(const Particle& p) const {
  float t = math::Clamp01(p.age / p.lifetime);
  return p.size * (1.f + (endSizeFactor - 1.f) * t);
}

}  // namespace mc
