#pragma once
// The UI's quads gathered into one vertex buffer and drawn in as few draws as the order allows
// (private to the render module). Each quad carries its own colour, shape and fill, so shapes
// and text of every size share one draw: the glyphs all come from the one font atlas. Pictures
// (video frames, render textures) and radial fills (a cool-down's clock) have draws of their
// own, one for a run of them.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/detail/GlProgram.h"
#include "engine/ui/Rect.h"

namespace mc {
struct FontAtlas;
}

namespace mc::detail {

class GlUiBatch {
 public:
  // What a quad shows: a rectangle, a rounded rectangle or a circle with smooth edges, glyph
  // coverage from the atlas, or the current picture.
  enum class Fill : std::uint8_t { Rect, Rounded, Circle, Glyphs, Picture };
  struct Style {
    Fill fill = Fill::Rect;
    Color color = Color::White();
    Rect shape;  // the rectangle the shape's edges are measured against
    float radius = 0.f;
    // A radial (clockwise from the top) cut: the part shown, and counter-clockwise.
    float radialAmount = 1.f;
    bool radial = false, counterClockwise = false;
  };

  GlUiBatch();
  GlUiBatch(const GlUiBatch&) = delete;
  GlUiBatch& operator=(const GlUiBatch&) = delete;
  ~GlUiBatch();
  bool ok() const {
    return programs_[0].id() != 0 && programs_[1].id() != 0 && programs_[2].id() != 0;
  }

  void Begin(int width, int height);
  // Draws what is queued; the number of draws since Begin.
  int End();

  // uv0 is the top left texel: the top edge (hi.y) takes uv0.y. Only glyphs and pictures
  // sample: the other fills are whole inside their shape.
  void Quad(const Vector2& lo, const Vector2& hi, const Vector2& uv0, const Vector2& uv1,
            const Style& style);
  // Before queuing glyphs laid out in `atlas`: sends the atlas's new glyphs to the GPU, and when
  // it was emptied since, first draws the quads that still point at the old glyphs.
  void UseAtlas(const FontAtlas& atlas);
  // Before queuing Fill::Picture quads of `texture`.
  void UsePicture(GLuint texture);
  // Quads queued since Begin (those that would paint nothing are not).
  int quads() const { return quads_; }

 private:
  // Whether a quad (and the shape it fills, if any) reaches a pixel of the screen.
  bool OnScreen(const Vector2& lo, const Vector2& hi, const Rect* shape) const;
  struct Vertex {
    float x, y, u, v;
    float shape[4];
    float params[3];  // radius, radial amount, radial direction
    std::uint8_t color[4];
  };
  void Draw();
  void GrowIndices(std::size_t quads);

  // What a draw holds: shapes and glyphs, radial fills, or pictures; a program each.
  enum class Pass { Shapes, Radial, Picture };
  GlProgram programs_[3];
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::size_t indexQuads_ = 0;
  GLuint blank_ = 0;  // the picture unit's texture while no picture is drawn
  GLuint atlas_ = 0;
  std::uint64_t atlasGeneration_ = ~0ull, atlasVersion_ = ~0ull;
  int atlasShelfTop_ = 0;
  Vector2 whiteUv_{0.f};
  Vector2 screen_{0.f};
  GLuint picture_ = 0;
  Pass pass_ = Pass::Shapes;  // what is queued
  std::vector<Vertex> verts_;
  bool glyphsQueued_ = false;
  int draws_ = 0;
  int quads_ = 0;
};

}  // namespace mc::detail
