/*
 * Scalar, angle, vector and quaternion helpers that keep no state of their own; the spring
 * functions hand their velocity back through a reference for the next call. The angle versions
 * reduce to the plain ones by first moving the target to its nearest equivalent with DeltaAngle.
 * Several functions test for degenerate input, such as equal bounds or a zero-length vector,
 * before they divide.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace mc::math {

float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
  return Clamp(v, 0.f, 1.f);
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}

// Also works with descending bounds: (10, 0, 4) gives -6 / -10 = 0.6. Equal bounds give 0 instead
// of a division by zero.
float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.f;
  return Clamp01((v - a) / (b - a));
}

// floor rounds downwards, so negative input wraps too: -30 with length 360 gives -30 + 360 = 330.
// The clamp absorbs rounding at the ends.
float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.f, length);
}

float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20. Exactly opposite angles give
  // +180.
  if (d > 180.f) d -= 360.f;
  return d;
}

float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// The result is not wrapped: from 350 towards 10 with a step of 15 it is 365. Within reach it
// returns the target as passed in, here 10.
float MoveTowardsAngle(float current, float target, float maxDelta) {
  float d = DeltaAngle(current, target);
  if (-maxDelta < d && d < maxDelta) return target;
  return MoveTowards(current, current + d, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * deltaTime;
  // The polynomial approximates e^x, so e is close to exp(-x), the spring's decay over this step.
  // From 0 to 10 at rest, with smoothTime 1 and deltaTime 0.5, x is 1, e about 0.368 and the
  // result about 2.63.
  float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance the spring sees is what limits the speed; the target is then moved to
  // match, and originalTarget keeps the real one for the overshoot test.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Never overshoot the target.
  if ((originalTarget - current > 0.f) == (out > originalTarget)) {
    out = originalTarget;
    // out equals originalTarget here, so the velocity ends as zero; the test on deltaTime prevents
    // 0 / 0.
    velocity = deltaTime > 0.f ? (out - originalTarget) / deltaTime : 0.f;
  }
  return out;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime, float maxSpeed) {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * Clamp01(t);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 d = target - current;
  float len = glm::length(d);
  // The Epsilon test keeps the division below away from a zero length even when maxDelta is
  // negative.
  if (len <= maxDelta || len < Epsilon) return target;
  return current + d / len * maxDelta;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float deltaTime, float maxSpeed) {
  return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
          SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
          SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  float len = glm::length(v);
  return len > maxLength && len > 0.f ? v / len * maxLength : v;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
  float n2 = glm::dot(normal, normal);
  if (n2 < Epsilon) return v;
  // Dividing by the squared length lets the normal have other lengths than 1: (1, 1, 0) with
  // normal (0, 2, 0) loses (0, 1, 0) and gives (1, 0, 0).
  return v - normal * (glm::dot(v, normal) / n2);
}

Vector3 Normalized(const Vector3& v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vector3(0.f);
}

float Distance(const Vector3& a, const Vector3& b) {
  return glm::length(a - b);
}

float Angle(const Vector3& from, const Vector3& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.f;
  // Rounding can push the cosine slightly past 1, for which acos would return NaN.
  return std::acos(Clamp(glm::dot(from, to) / denom, -1.f, 1.f)) * Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float a = Angle(from, to);
  // The cross product points along the axis for a positive turn: Forward to Right around Up is
  // +90, the reverse is -90.
  float s = glm::dot(axis, glm::cross(from, to));
  return s < 0.f ? -a : a;
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * Deg2Rad, Normalized(axis));
}

Quaternion Euler(float pitch, float yaw, float roll) {
  return AngleAxis(yaw, Up) * AngleAxis(pitch, Right) * AngleAxis(roll, Forward);
}

Quaternion Euler(const Vector3& e) {
  return Euler(e.x, e.y, e.z);
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.f);
  if (r < 0.f) r += 360.f;
  // A tiny negative angle would otherwise read as almost 360; it is reported as 0.
  if (r >= 360.f - 1e-4f) r = 0.f;
  return r;
}

Vector3 EulerAngles(const Quaternion& qIn) {
  // Rotation matrix of yaw * pitch * roll; read the angles back from its entries.
  glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // m[col][row]. For R = Ry * Rx * Rz: row 1 of column 2 is -sin(pitch).
  float sp = -m[2][1];
  sp = Clamp(sp, -1.f, 1.f);
  float pitch = std::asin(sp);
  float yaw, roll;
  // Beyond about 89.7 degrees of pitch both atan2 arguments shrink towards zero, and yaw and roll
  // turn about the same line, so they cannot be told apart.
  if (std::fabs(sp) < 0.99999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: fold roll into yaw.
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0.f;
  }
  return {Wrap360(pitch * Rad2Deg), Wrap360(yaw * Rad2Deg), Wrap360(roll * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = Normalized(forward);
  // Normalized returns either a unit vector or zero, so 0.5 separates the two; no direction gives
  // the identity.
  if (glm::dot(f, f) < 0.5f) return Quaternion(1, 0, 0, 0);
  Vector3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-10f) {
    // Forward is parallel to up: pick any perpendicular right.
    r = glm::cross(std::fabs(f.y) < 0.9f ? Up : Forward, f);
  }
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  // The columns are where the rotation sends X, Y and Z, so +Z ends up on f.
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = Normalized(from), b = Normalized(to);
  float d = glm::dot(a, b);
  if (d > 0.999999f) return Quaternion(1, 0, 0, 0);
  if (d < -0.999999f) {
    // Opposite directions have a zero cross product, so a half turn is made about some
    // perpendicular axis. Right fails when a lies along X, and Up then takes its place.
    Vector3 axis = glm::cross(Right, a);
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Up, a);
    return glm::angleAxis(3.14159265f, glm::normalize(axis));
  }
  Vector3 c = glm::cross(a, b);
  // 1 + cos and the cross product are the half-angle quaternion times a common factor, which
  // normalize removes. A zero input vector ends here as the identity.
  return glm::normalize(Quaternion(1.f + d, c.x, c.y, c.z));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::slerp(a, b, Clamp01(t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped; it is the cosine of
  // half the angle.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return d >= 1.f ? 0.f : 2.f * std::acos(d) * Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle <= 0.f) return to;
  // With 90 degrees to go and a limit of 30, the slerp parameter is 1/3; the min stops it at the
  // target.
  return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

}  // namespace mc::math
