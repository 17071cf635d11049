#pragma once
// Particles, trails and marks on surfaces (private to the render module): camera-facing quads
// and ribbons built on the CPU each view, alpha-blended ones first, then the added light on top;
// the marks (decals) lie flat on what they mark, drawn right after the opaque meshes.
#include <epoxy/gl.h>

#include <vector>

#include "engine/core/Color.h"
#include "engine/render/detail/GlProgram.h"

namespace mc::detail {

struct FrameStats;
struct View;

class GlEffects {
 public:
  GlEffects();
  GlEffects(const GlEffects&) = delete;
  GlEffects& operator=(const GlEffects&) = delete;
  ~GlEffects();
  bool ok() const { return program_.id() != 0; }

  // Draws the live particle systems and trails of the view's layers. Leaves blending off.
  void Draw(const View& view, FrameStats& stats);
  // Draws every live decal set's marks of the view's layers in one draw. Leaves blending off.
  void DrawDecals(const View& view, FrameStats& stats);

 private:
  void AddParticles(const View& view, bool additive, const Vector3& right, const Vector3& up,
                    FrameStats& stats);
  void AddTrails(const View& view, bool additive, FrameStats& stats);
  void Vertex(const Vector3& p, float u, float v, const Color& c);
  // Sends what was built as one draw of triangles.
  void Submit(FrameStats& stats);

  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<float> verts_;
};

}  // namespace mc::detail
