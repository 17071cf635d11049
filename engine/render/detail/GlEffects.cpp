/*
 * Turns live particles, trails and decals into triangles on the CPU and draws them with one shared
 * program and vertex buffer. Draw and DrawDecals each clear verts_, let the live sets append to
 * it, set the GL state and hand the result to Submit. Nothing in verts_ carries over between
 * draws. Both leave GL state untouched when there is nothing to show, and otherwise end with depth
 * writes and culling on and blending off.
 */
#include "engine/render/detail/GlEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/DecalSet.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Trail.h"
#include "engine/render/detail/GlScene.h"
#include "engine/render/detail/RenderBackend.h"
#include "engine/render/detail/Shaders.h"

namespace mc::detail {

namespace {
constexpr int kFloatsPerVertex = 9;  // position, uv, colour
}

// The vertex array records the layout along with the buffer bound at that moment, so vbo_ must be
// bound first. A vertex takes 36 bytes: position at 0, uv at 12, colour at 20.
GlEffects::GlEffects() {
  program_.Build(shaders::kParticleVs, shaders::kParticleFs, "particle");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
}

GlEffects::~GlEffects() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
}

void GlEffects::Vertex(const Vector3& p, float u, float v, const Color& c) {
  verts_.insert(verts_.end(), {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
}

// Appends one quad, as six vertices, per particle of the systems that match this pass. Local-space
// particles are moved to world space here, while their size is not scaled by the object.
void GlEffects::AddParticles(const View& view, bool additive, const Vector3& right,
                             const Vector3& up, FrameStats& stats) {
  for (ParticleSystem* ps : ParticleSystem::live()) {
    if (ps->additive != additive || ps->particles().empty()) continue;
    // The mask keeps the shift within 32 bits, so layer 33 would test the same bit as layer 1.
    if (!(view.cullingMask & (1u << (ps->gameObject()->layer & 31)))) continue;
    bool local = ps->simulationSpace == ParticleSystem::Space::Local;
    const Matrix4& lm = ps->transform().localToWorldMatrix();
    for (const Particle& p : ps->particles()) {
      Vector3 pos = local ? Vector3(lm * Vector4{p.position, 1.f}) : p.position;
      Color c = ps->ColorOf(p);
      float h = ps->SizeOf(p) * 0.5f;
      Vector3 ax = right * h, ay = up * h;
      if (ps->lengthScale > 0.f) {
        // A streak behind the particle along its motion, as seen from the camera (tracers,
        // sparks), never longer than the way it came: a new one starts where it was born.
        Vector3 v = local ? Vector3(lm * Vector4{p.velocity, 0.f}) : p.velocity;
        Vector3 toCam = glm::normalize(view.eye - pos);
        // The cross product is near zero when the particle is still or flies straight along the
        // line of sight. It then stays a plain billboard, which also avoids dividing by a zero
        // speed or side length.
        Vector3 side = glm::cross(v, toCam);
        float sl = glm::length(side);
        if (sl > 1e-5f) {
          const float speed = glm::length(v);
          // At speed 100 with lengthScale 0.05 the streak would be 5 long, but at age 0.02 it is
          // held to 2.
          const float length = std::min(speed * ps->lengthScale, speed * p.age);
          const Vector3 along = v / speed;
          // The centre moves back half the length and the half-extent gains h. With length 2 and h
          // 0.1 the quad runs from 2.1 behind the particle to 0.1 ahead of it.
          pos -= along * (length * 0.5f);
          ay = along * (length * 0.5f + h);
          ax = side / sl * h;
        }
      }
      const Vector3 corners[4] = {pos - ax - ay, pos + ax - ay, pos + ax + ay, pos - ax + ay};
      const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int k : {0, 1, 2, 0, 2, 3}) Vertex(corners[k], uvs[k][0], uvs[k][1], c);
      ++stats.particles;
    }
  }
}

void GlEffects::AddTrails(const View& view, bool additive, FrameStats& stats) {
  for (Trail* trail : Trail::live()) {
    const auto& pts = trail->points();
    if (trail->additive != additive || pts.size() < 2) continue;
    if (!(view.cullingMask & (1u << (trail->gameObject()->layer & 31)))) continue;
    // Two vertices per point, across the ribbon as the camera sees it; u runs across (soft
    // edges), v stays in the middle.
    Vector3 prevL{0.f}, prevR{0.f};
    Color prevC;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const Vector3& p = pts[i].position;
      // The direction spans both neighbours, clamped at the ends. With three points these are p1 -
      // p0, p2 - p0 and p2 - p1, which smooths the bends.
      Vector3 along =
          pts[std::min(i + 1, pts.size() - 1)].position - pts[i > 0 ? i - 1 : 0].position;
      Vector3 side = glm::cross(along, view.eye - p);
      float sl = glm::length(side);
      // With no usable direction the ribbon narrows to zero width at this point instead of
      // producing NaNs.
      side = sl > 1e-6f ? side / sl : Vector3{0.f};
      Vector3 half = side * (trail->WidthAt(pts[i]) * 0.5f);
      Vector3 l = p - half, r = p + half;
      Color c = trail->ColorAt(pts[i]);
      // Each segment reuses the previous point's edge pair, so neighbouring segments meet without
      // gaps; n points give n - 1 segments.
      if (i > 0) {
        Vertex(prevL, 0.f, 0.5f, prevC);
        Vertex(prevR, 1.f, 0.5f, prevC);
        Vertex(r, 1.f, 0.5f, c);
        Vertex(prevL, 0.f, 0.5f, prevC);
        Vertex(r, 1.f, 0.5f, c);
        Vertex(l, 0.f, 0.5f, c);
      }
      prevL = l;
      prevR = r;
      prevC = c;
    }
    ++stats.trails;
  }
}

// Needs the program in use and both vao_ and vbo_ bound. The array buffer binding is not part of
// the vertex array, so binding vao_ alone would not direct the upload to vbo_.
void GlEffects::Submit(FrameStats& stats) {
  // A fresh store each draw: the previous pass may still be reading the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(float)),
               verts_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size() / kFloatsPerVertex));
  ++stats.drawCalls;
}

void GlEffects::DrawDecals(const View& view, FrameStats& stats) {
  if (!ok()) return;
  verts_.clear();
  for (DecalSet* set : DecalSet::live()) {
    if (!(view.cullingMask & (1u << (set->gameObject()->layer & 31)))) continue;
    for (const Decal& d : set->decals()) {
      // Two directions across the surface, turned by the mark's spin; lifted off it a little.
      const Vector3& n = d.normal;
      // The reference axis switches for normals close to vertical, since a cross product with a
      // parallel vector is zero and cannot be normalized.
      const Vector3 ref = std::abs(n.y) < 0.9f ? Vector3{0.f, 1.f, 0.f} : Vector3{1.f, 0.f, 0.f};
      const Vector3 t0 = glm::normalize(glm::cross(ref, n)), b0 = glm::cross(n, t0);
      const float h = d.size * 0.5f;
      const Vector3 t = (t0 * std::cos(d.spin) + b0 * std::sin(d.spin)) * h;
      // Has the same length as t only if the normal has unit length; otherwise the mark is
      // stretched.
      const Vector3 b = glm::cross(n, t);
      const Vector3 p = d.position + n * 0.02f;
      const Color c = set->ColorOf(d);
      const Vector3 corners[4] = {p - t - b, p + t - b, p + t + b, p - t + b};
      const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int k : {0, 1, 2, 0, 2, 3}) Vertex(corners[k], uvs[k][0], uvs[k][1], c);
    }
  }
  if (verts_.empty()) return;
  program_.Use();
  program_.Set("uViewProj", view.viewProj);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Overlapping marks blend with one another instead of hiding each other through the depth
  // buffer.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // Pulled towards the eye in depth too, so the marks win against the surface they lie on.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.f, -4.f);
  Submit(stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

void GlEffects::Draw(const View& view, FrameStats& stats) {
  if (!ok()) return;
  // The first two columns of the inverse view matrix are the camera's right and up axes in world
  // space, shared by all the billboards of this view.
  Matrix4 inv = glm::inverse(view.view);
  Vector3 right = glm::normalize(Vector3(inv[0])), up = glm::normalize(Vector3(inv[1]));
  bool started = false;
  for (int pass = 0; pass < 2; ++pass) {  // alpha-blended first, added light on top
    const bool additive = pass == 1;
    verts_.clear();
    AddParticles(view, additive, right, up, stats);
    AddTrails(view, additive, stats);
    // Moves on instead of returning, as an empty blended pass may still be followed by added
    // light.
    if (verts_.empty()) continue;
    if (!started) {
      program_.Use();
      program_.Set("uViewProj", view.viewProj);
      glBindVertexArray(vao_);
      glBindBuffer(GL_ARRAY_BUFFER, vbo_);
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      started = true;
    }
    // Set for each pass because only the colour's destination factor differs: added light keeps
    // the full background, blending dims it by the source alpha.
    glBlendFuncSeparate(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                        GL_ONE_MINUS_SRC_ALPHA);
    Submit(stats);
  }
  if (started) {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
  }
}

}  // namespace mc::detail
