#include "engine/render/detail/GlUiBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/detail/Shaders.h"
#include "engine/ui/Font.h"

namespace mc::detail {

namespace {

// The atlas has its own unit, beside the pictures' and the shadow map's.
constexpr int kAtlasUnit = shaders::kAtlasUnit;

constexpr const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aShape;
layout(location = 3) in vec3 aParams;
layout(location = 4) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vPix;
out vec2 vUv;
flat out vec4 vShape;
flat out vec3 vParams;
flat out vec4 vColor;
void main() {
  vPix = aPos;
  vUv = aUv;
  vShape = aShape;
  vParams = aParams;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One path for every shape and glyph, without branches (a software rasteriser runs every
// branch for every pixel): the coverage of a rounded rectangle (a plain one has no radius, a
// circle is a square rounded all the way, a glyph's rectangle is its quad and more) times the
// atlas's coverage (a block of full coverage for shapes). Edges get their pixel coverage, so
// they stay smooth at any scale and position. vParams: x corner radius, y the radial fill's
// amount, z 1 for clockwise, 2 counter-clockwise. RADIAL cuts a radial fill; PICTURE draws the
// picture, premultiplied RGBA. Output is premultiplied.
constexpr const char* kUiFs = R"(
in vec2 vPix;
in vec2 vUv;
flat in vec4 vShape;
flat in vec3 vParams;
flat in vec4 vColor;
uniform sampler2D uAtlas;
uniform sampler2D uPicture;
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef PICTURE
  fragColor = texture(uPicture, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
#else
  vec2 hs = vShape.zw * 0.5;
  vec2 q = vPix - (vShape.xy + hs);
  float r = min(vParams.x, min(hs.x, hs.y));
  vec2 e = abs(q) - (hs - vec2(r));
  float d = length(max(e, vec2(0.0))) + min(max(e.x, e.y), 0.0) - r;
  float a = vColor.a * clamp(0.5 - d, 0.0, 1.0) * texture(uAtlas, vUv).r;
#ifdef RADIAL
  {
    float ang = atan(q.x, q.y);
    if (ang < 0.0) ang += 6.2831853;
    float t = ang / 6.2831853;
    if (vParams.z > 1.5) t = 1.0 - t;
    // Distance in pixels past the cut, along the circle through this pixel: a soft cut edge.
    float past = (t - vParams.y) * 6.2831853 * length(q);
    float before = t * 6.2831853 * length(q);
    a *= clamp(0.5 - past, 0.0, 1.0) * clamp(before + 0.5, 0.0, 1.0);
  }
#endif
  if (a <= 0.002) discard;
  fragColor = vec4(vColor.rgb * a, a);
#endif
}
)";

std::uint8_t Byte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

void* Offset(std::size_t bytes) {
  return reinterpret_cast<void*>(bytes);  // NOLINT(performance-no-int-to-ptr): GL's offsets
}

}  // namespace

GlUiBatch::GlUiBatch() {
  programs_[0].Build(kUiVs, kUiFs, "ui");
  programs_[1].Build(kUiVs, kUiFs, "ui radial", "#define RADIAL 1\n");
  programs_[2].Build(kUiVs, kUiFs, "ui picture", "#define PICTURE 1\n");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  constexpr GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, shape)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, params)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(Vertex, color)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  GrowIndices(1024);
  glBindVertexArray(0);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &blank_);
  glBindTexture(GL_TEXTURE_2D, blank_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // The atlas's texture, the size of the atlas; its texels are sent as glyphs are added. Glyphs
  // are laid out at the size they show, on whole pixels, so each pixel is one texel: nearest
  // sampling reads the same as linear, at a fraction of a software rasteriser's cost.
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED,
               GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  verts_.reserve(4096);
}

GlUiBatch::~GlUiBatch() {
  glDeleteTextures(1, &blank_);
  glDeleteTextures(1, &atlas_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
}

// Every quad is two triangles of its four corners; the indices never change, only grow.
void GlUiBatch::GrowIndices(std::size_t quads) {
  if (quads <= indexQuads_) return;
  quads = std::max(quads, indexQuads_ * 2);
  std::vector<GLuint> idx;
  idx.reserve(quads * 6);
  for (GLuint q = 0; q < quads; ++q) {
    GLuint b = q * 4;
    idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)),
               idx.data(), GL_STATIC_DRAW);
  indexQuads_ = quads;
}

void GlUiBatch::Begin(int width, int height) {
  draws_ = 0;
  quads_ = 0;
  verts_.clear();
  glyphsQueued_ = false;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Everything the UI shader writes is premultiplied by its coverage.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const Vector2 screen{static_cast<float>(width), static_cast<float>(height)};
  screen_ = screen;
  for (GlProgram& p : programs_) {
    p.Use();
    p.Set("uScreen", screen);
    p.Set(&p == &programs_[2] ? "uPicture" : "uAtlas",
          &p == &programs_[2] ? shaders::kTextureUnit : kAtlasUnit);
  }
  pass_ = Pass::Shapes;
  UseAtlas(Fonts::Atlas());
  glActiveTexture(GL_TEXTURE0 + kAtlasUnit);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  picture_ = blank_;
  glActiveTexture(GL_TEXTURE0 + shaders::kTextureUnit);
  glBindTexture(GL_TEXTURE_2D, picture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

int GlUiBatch::End() {
  Draw();
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0 + kAtlasUnit);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0 + shaders::kTextureUnit);
  return draws_;
}

void GlUiBatch::Quad(const Vector2& lo, const Vector2& hi, const Vector2& uv0, const Vector2& uv1,
                     const Style& s) {
  // No colour at all (a faded widget, a panel's clear background) paints nothing. A software
  // rasteriser would still shade every pixel under the quad.
  if (Byte(s.color.a) == 0) return;
  const Pass pass = s.fill == Fill::Picture ? Pass::Picture
                    : s.radial              ? Pass::Radial
                                            : Pass::Shapes;
  Vertex v{};
  Rect shape = s.shape;
  float radius = 0.f;
  Vector2 t0 = whiteUv_, t1 = whiteUv_;
  switch (s.fill) {
    case Fill::Rect:
      break;
    case Fill::Rounded:
      radius = s.radius;
      break;
    case Fill::Circle: {
      // The circle inside the rectangle: a square around its middle, rounded all the way.
      float side = std::min(shape.width, shape.height);
      shape = Rect{shape.center().x - side * 0.5f, shape.center().y - side * 0.5f, side, side};
      radius = side;
      break;
    }
    case Fill::Glyphs:
      // Nothing of the glyph is cut: its rectangle reaches past the quad.
      shape = Rect::MinMax(lo - Vector2{1.f}, hi + Vector2{1.f});
      [[fallthrough]];
    case Fill::Picture:
      t0 = uv0;
      t1 = uv1;
      break;
  }
  // Wholly off the screen: nothing to shade either.
  if (!OnScreen(lo, hi, s.fill == Fill::Picture ? nullptr : &shape)) return;
  if (pass != pass_) {
    Draw();
    pass_ = pass;
  }
  glyphsQueued_ = glyphsQueued_ || s.fill == Fill::Glyphs;
  ++quads_;
  v.shape[0] = shape.x;
  v.shape[1] = shape.y;
  v.shape[2] = shape.width;
  v.shape[3] = shape.height;
  v.params[0] = radius;
  v.params[1] = s.radialAmount;
  v.params[2] = s.counterClockwise ? 2.f : 1.f;
  v.color[0] = Byte(s.color.r);
  v.color[1] = Byte(s.color.g);
  v.color[2] = Byte(s.color.b);
  v.color[3] = Byte(s.color.a);
  auto corner = [&](float x, float y, float u, float w) {
    v.x = x;
    v.y = y;
    v.u = u;
    v.v = w;
    verts_.push_back(v);
  };
  // uv0 is the top left texel: the top edge (hi.y) takes uv0.y.
  corner(lo.x, lo.y, t0.x, t1.y);
  corner(hi.x, lo.y, t1.x, t1.y);
  corner(hi.x, hi.y, t1.x, t0.y);
  corner(lo.x, hi.y, t0.x, t0.y);
}

bool GlUiBatch::OnScreen(const Vector2& lo, const Vector2& hi, const Rect* shape) const {
  Vector2 from = glm::min(lo, hi), to = glm::max(lo, hi);
  // A shape covers a pixel only where the pixel's middle lies less than half a pixel outside
  // it, so nothing of it shows on the screen's pixels once its edge is at the screen's edge.
  if (shape) {
    from = glm::max(from, Vector2{shape->x, shape->y});
    to = glm::min(to, Vector2{shape->x + shape->width, shape->y + shape->height});
  }
  return to.x > 0.f && to.y > 0.f && from.x < screen_.x && from.y < screen_.y;
}

void GlUiBatch::UseAtlas(const FontAtlas& atlas) {
  if (atlas.version == atlasVersion_ && atlas.generation == atlasGeneration_) return;
  const bool emptied = atlas.generation != atlasGeneration_;
  // Emptied and packed again: the glyphs queued were laid out in the old atlas.
  if (emptied && glyphsQueued_) Draw();
  const int from = emptied ? 0 : atlasShelfTop_;
  // One row past the glyphs: the gap under the last shelf is sampled at its glyphs' edges.
  const int to = emptied ? atlas.height : std::min(atlas.height, atlas.usedRows + 1);
  if (to > from && atlas.pixels.size() >= static_cast<std::size_t>(atlas.width) * atlas.height) {
    glActiveTexture(GL_TEXTURE0 + kAtlasUnit);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, from, atlas.width, to - from, GL_RED, GL_UNSIGNED_BYTE,
                    atlas.pixels.data() + static_cast<std::size_t>(from) * atlas.width);
    glActiveTexture(GL_TEXTURE0 + shaders::kTextureUnit);
  }
  atlasGeneration_ = atlas.generation;
  atlasVersion_ = atlas.version;
  atlasShelfTop_ = atlas.shelfTop;
  whiteUv_ = atlas.whiteUv;
}

void GlUiBatch::UsePicture(GLuint texture) {
  if (texture == picture_) return;
  if (pass_ == Pass::Picture) Draw();  // the queued pictures were of the texture bound now
  picture_ = texture;
  glBindTexture(GL_TEXTURE_2D, picture_);
}

void GlUiBatch::Draw() {
  if (verts_.empty()) return;
  std::size_t quads = verts_.size() / 4;
  GrowIndices(quads);  // the element buffer is the vertex array's, bound with it
  programs_[static_cast<int>(pass_)].Use();
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(Vertex)),
               verts_.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  verts_.clear();
  glyphsQueued_ = false;
  ++draws_;
}

}  // namespace mc::detail
