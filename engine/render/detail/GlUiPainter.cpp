#include "engine/render/detail/GlUiPainter.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/render/DevOverlay.h"
#include "engine/render/PlanarReflection.h"
#include "engine/render/RenderTextureImage.h"
#include "engine/render/detail/GlTargets.h"
#include "engine/render/detail/RenderBackend.h"
#include "engine/render/detail/Shaders.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Minimap.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

namespace mc::detail {

namespace {
enum Mode { kRect = 0, kRounded = 1, kCircle = 2, kGlyphs = 3, kPicture = 4 };

std::string Format(const char* fmt, double a = 0, double b = 0, double c = 0, double d = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, fmt, a, b, c, d);
  return buf;
}
}  // namespace

GlUiPainter::GlUiPainter() {
  program_.Build(shaders::kUiVs, shaders::kUiFs, "ui");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                        reinterpret_cast<void*>(2 * sizeof(float)));
  glBindVertexArray(0);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &blank_);
  glBindTexture(GL_TEXTURE_2D, blank_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
}

GlUiPainter::~GlUiPainter() {
  for (auto& entry : atlases_) glDeleteTextures(1, &entry.second.tex);
  for (auto& entry : pictures_) glDeleteTextures(1, &entry.second.tex);
  glDeleteTextures(1, &blank_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
}

void GlUiPainter::Begin(int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Everything the UI shader writes is premultiplied by its coverage.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  program_.Set("uScreen", Vector2{static_cast<float>(width), static_cast<float>(height)});
  program_.Set("uTex", shaders::kTextureUnit);
  glActiveTexture(GL_TEXTURE0 + shaders::kTextureUnit);
  glBindTexture(GL_TEXTURE_2D, blank_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void GlUiPainter::End() {
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void GlUiPainter::Quad(const Vector2& lo, const Vector2& hi, const Vector2& uv0,
                       const Vector2& uv1) {
  // uv0 is the top left texel: the top edge (hi.y) takes uv0.y.
  verts_.insert(verts_.end(),
                {lo.x, lo.y, uv0.x, uv1.y, hi.x, lo.y, uv1.x, uv1.y, hi.x, hi.y, uv1.x, uv0.y,
                 lo.x, lo.y, uv0.x, uv1.y, hi.x, hi.y, uv1.x, uv0.y, lo.x, hi.y, uv0.x, uv0.y});
}

void GlUiPainter::Flush(int mode, const Color& c, const Rect& shape, float radius, Vector3 radial) {
  if (verts_.empty()) return;
  program_.Set("uColor", Vector4{c.r, c.g, c.b, c.a});
  program_.Set("uMode", mode);
  program_.Set("uRect", Vector4{shape.x, shape.y, shape.width, shape.height});
  program_.Set("uRadius", radius);
  program_.Set("uRadial", radial);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(float)),
               verts_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size() / 4));
  verts_.clear();
}

void GlUiPainter::EvictUnused(std::uint64_t frame) {
  frame_ = frame;
  auto evict = [frame](auto& map) {
    for (auto it = map.begin(); it != map.end();) {
      if (frame - it->second.lastUsed > 600) {
        glDeleteTextures(1, &it->second.tex);
        it = map.erase(it);
      } else {
        ++it;
      }
    }
  };
  evict(atlases_);
  evict(pictures_);
}

GLuint GlUiPainter::AtlasTexture(const TextMesh& tm) {
  Atlas& a = atlases_[tm.atlas->id];
  a.lastUsed = frame_;
  if (!a.tex) glGenTextures(1, &a.tex);
  glBindTexture(GL_TEXTURE_2D, a.tex);
  if (a.version != tm.atlas->version) {
    if (a.w != tm.atlas->width || a.h != tm.atlas->height) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, tm.atlas->width, tm.atlas->height, 0, GL_RED,
                   GL_UNSIGNED_BYTE, tm.atlas->pixels.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      a.w = tm.atlas->width;
      a.h = tm.atlas->height;
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, a.w, a.h, GL_RED, GL_UNSIGNED_BYTE,
                      tm.atlas->pixels.data());
    }
    a.version = tm.atlas->version;
  }
  return a.tex;
}

void GlUiPainter::DrawImage(const Image& img, const UiLayout& l, float scale) {
  Rect r = l.screen();
  if (r.width <= 0.f || r.height <= 0.f) return;
  Color c = img.color;
  if (const Button* b = img.gameObject()->GetComponent<Button>(); b && b->graphic() == &img) {
    Color t = b->tint();
    c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
  }
  if (c.a <= 0.f) return;
  float fill = math::Clamp01(img.fillAmount);
  if (fill <= 0.f) return;
  Vector2 lo = r.min(), hi = r.max();
  bool radial = img.fillMethod == Image::FillMethod::Radial360 && fill < 1.f;
  if (!radial && fill < 1.f) {
    if (img.fillMethod == Image::FillMethod::Horizontal) {
      if (img.fillOrigin == 0)
        hi.x = lo.x + r.width * fill;
      else
        lo.x = hi.x - r.width * fill;
    } else {
      if (img.fillOrigin == 0)
        hi.y = lo.y + r.height * fill;
      else
        lo.y = hi.y - r.height * fill;
    }
  }
  int mode = img.shape == Image::Shape::Rounded  ? kRounded
             : img.shape == Image::Shape::Circle ? kCircle
                                                 : kRect;
  // A plain rectangle's edges follow the part shown, so a filling bar stays smooth too.
  Rect shape = mode == kRect ? Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y} : r;
  // A pixel beyond the shape all round: the pixels its edges cross get their share of it.
  Quad(lo - Vector2{1.f}, hi + Vector2{1.f}, Vector2{0.f}, Vector2{1.f});
  Flush(mode, c, shape, img.cornerRadius * scale,
        {fill, img.fillOrigin == 1 ? 1.f : 0.f, radial ? 1.f : 0.f});
}

void GlUiPainter::DrawText(const Text& text, const UiLayout& l, float scale) {
  if (text.text.empty() || text.color.a <= 0.f) return;
  TextMesh tm;
  if (!Fonts::Layout(text, l.screen(), scale, tm) || tm.quads.empty()) return;
  DrawGlyphs(tm, text.color, false, l.screen());
  if (tm.links.empty()) return;
  DrawGlyphs(tm, text.linkColor, true, l.screen());
  // Underlines under the links' words.
  for (const TextLinkArea& link : tm.links)
    for (const Rect& u : link.underlines) Quad(u.min(), u.max(), Vector2{0.f}, Vector2{1.f});
  Flush(kRect, text.linkColor, l.screen());
}

void GlUiPainter::DrawGlyphs(const TextMesh& tm, const Color& c, bool links, const Rect& shape) {
  for (auto& q : tm.quads)
    if ((q.link >= 0) == links) Quad(q.screen.min(), q.screen.max(), q.uv0, q.uv1);
  if (verts_.empty()) return;
  glBindTexture(GL_TEXTURE_2D, AtlasTexture(tm));
  Flush(kGlyphs, c, shape);
  glBindTexture(GL_TEXTURE_2D, blank_);
}

GLuint GlUiPainter::PictureTexture(const RawImage& img) {
  Atlas& p = pictures_[img.textureId()];
  p.lastUsed = frame_;
  if (!p.tex) glGenTextures(1, &p.tex);
  glBindTexture(GL_TEXTURE_2D, p.tex);
  if (p.version != img.version()) {
    if (p.w != img.width() || p.h != img.height()) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width(), img.height(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, img.pixels().data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      p.w = img.width();
      p.h = img.height();
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, p.w, p.h, GL_RGBA, GL_UNSIGNED_BYTE,
                      img.pixels().data());
    }
    p.version = img.version();
  }
  return p.tex;
}

// A video frame: opaque pixels, so straight and premultiplied colour are the same.
void GlUiPainter::DrawRawImage(const RawImage& img, const UiLayout& l) {
  if (img.empty() || img.color.a <= 0.f) return;
  Rect r = img.PictureRect(l.screen());
  if (r.width <= 0.f || r.height <= 0.f) return;
  Quad(r.min(), r.max(), Vector2{0.f}, Vector2{1.f});
  glBindTexture(GL_TEXTURE_2D, PictureTexture(img));
  Flush(kPicture, img.color, r);
  glBindTexture(GL_TEXTURE_2D, blank_);
}

void GlUiPainter::DrawPicture(const RenderTextureImage& pic, const UiLayout& l,
                              const GlTargets& targets) {
  if (!pic.texture || pic.color.a <= 0.f) return;
  GLuint tex = targets.Texture(*pic.texture);
  if (!tex) return;
  Rect r = l.screen();
  if (r.width <= 0.f || r.height <= 0.f) return;
  // GL textures start at the bottom row: the top of the picture is v = 1.
  Quad(r.min(), r.max(), Vector2{0.f, 1.f}, Vector2{1.f, 0.f});
  glBindTexture(GL_TEXTURE_2D, tex);
  Flush(kPicture, pic.color, r);
  glBindTexture(GL_TEXTURE_2D, blank_);
}

void GlUiPainter::DrawDisc(Vector2 c, float d, const Color& col) {
  float r = d * 0.5f;
  Quad(c - Vector2{r + 1.f}, c + Vector2{r + 1.f}, Vector2{0.f}, Vector2{1.f});
  Flush(kCircle, col, Rect{c.x - r, c.y - r, d, d});
}

void GlUiPainter::DrawMinimap(const Minimap& map, const UiLayout& l, float scale) {
  Rect r = l.screen();
  GameObject* f = map.followed();
  struct Label {
    const MinimapMarker* marker;
    Vector2 at;
  };
  std::vector<Label> labels;
  for (MinimapMarker* m : MinimapMarker::live()) {
    if (m->gameObject() == f) continue;
    Vector2 p;
    bool inside = map.MapPoint(m->transform().position(), r, p);
    if (!inside && !m->clampToEdge) continue;
    DrawDisc(p, m->size * scale, m->color);
    if (inside && map.showLabels && !m->label.empty()) labels.push_back({m, p});
  }
  if (f) DrawDisc(r.center(), map.centreSize * scale, map.centreColor);
  for (const Label& label : labels) DrawMinimapLabel(*label.marker, label.at, r, scale);
}

void GlUiPainter::DrawMinimapLabel(const MinimapMarker& m, Vector2 at, const Rect& map,
                                   float scale) {
  TextStyle style;
  style.pixelSize = m.labelSize * scale;
  style.wrap = false;
  style.alignment = static_cast<int>(TextAnchor::MiddleCenter);
  TextMesh tm;
  // Measured first, then placed beside the marker where the map has room.
  if (!Fonts::Layout(m.label, style, Rect{0, 0, map.width, map.height}, tm)) return;
  float pad = 3.f * scale;
  Vector2 size{tm.size.x + 2.f * pad, tm.size.y};
  Rect box;
  if (!Minimap::LabelRect(at, m.size * scale, size, map, box)) return;
  if (!Fonts::Layout(m.label, style, box, tm) || tm.quads.empty()) return;
  Box(box, Color{0.f, 0.f, 0.f, 0.55f}, box.height * 0.5f);
  DrawGlyphs(tm, Color::White(), false, box);
}

void GlUiPainter::DrawUi(int width, int height, const GlTargets& targets, FrameStats& stats) {
  if (!ok()) return;
  Begin(width, height);
  ForEachUiElement([&](GameObject* o, const UiLayout& l, Canvas&) {
    float scale = l.space.scale.y;
    for (auto& comp : o->components()) {
      if (!comp->isActiveAndEnabled()) continue;
      if (auto* img = dynamic_cast<Image*>(comp.get())) {
        DrawImage(*img, l, scale);
        ++stats.uiElements;
        ++stats.drawCalls;
      } else if (auto* txt = dynamic_cast<Text*>(comp.get())) {
        DrawText(*txt, l, scale);
        ++stats.uiElements;
        ++stats.drawCalls;
      } else if (auto* raw = dynamic_cast<RawImage*>(comp.get())) {
        DrawRawImage(*raw, l);
        ++stats.uiElements;
        ++stats.drawCalls;
      } else if (auto* map = dynamic_cast<Minimap*>(comp.get())) {
        DrawMinimap(*map, l, scale);
        ++stats.uiElements;
      } else if (auto* pic = dynamic_cast<RenderTextureImage*>(comp.get())) {
        DrawPicture(*pic, l, targets);
        ++stats.uiElements;
        ++stats.drawCalls;
      }
    }
  });
  End();
}

// ------------------------------------------------------------------ the testers' overlay

void GlUiPainter::Box(const Rect& r, const Color& c, float radius) {
  Quad(r.min() - Vector2{1.f}, r.max() + Vector2{1.f}, Vector2{0.f}, Vector2{1.f});
  Flush(radius > 0.f ? kRounded : kRect, c, r, radius);
}

void GlUiPainter::Label(const std::string& text, const Rect& r, float pixels, const Color& c) {
  TextMesh tm;
  int upperLeft = static_cast<int>(TextAnchor::UpperLeft);
  if (!Fonts::Layout(text, pixels, false, false, 1.f, upperLeft, r, tm) || tm.quads.empty()) return;
  for (auto& q : tm.quads) Quad(q.screen.min(), q.screen.max(), q.uv0, q.uv1);
  glBindTexture(GL_TEXTURE_2D, AtlasTexture(tm));
  Flush(kGlyphs, c, r);
  glBindTexture(GL_TEXTURE_2D, blank_);
}

void GlUiPainter::DrawOverlay(int width, int height, const OverlayData& d) {
  if (!ok() || !d.overlay || !d.overlay->visible() || !d.frame) return;
  Begin(width, height);
  const float k = std::max(static_cast<float>(height) / 720.f, 0.75f);
  const float px = 15.f * k, line = 20.f * k, pad = 10.f * k;
  const Color ink{0.92f, 0.95f, 1.f, 1.f}, dim{0.62f, 0.68f, 0.78f, 1.f};
  const Color panel{0.02f, 0.03f, 0.06f, 0.78f};
  const float w = 530.f * k;
  const float x0 = (static_cast<float>(width) - w) * 0.5f;
  float top = static_cast<float>(height) - 12.f * k;
  const DevOverlay& o = *d.overlay;
  const FrameStats& s = *d.frame;

  if (o.showFrameTimes) {
    const float graphH = 56.f * k;
    const float h = pad * 2 + line * 6 + graphH;
    Box({x0, top - h, w, h}, panel, 8.f * k);
    float avg = o.averageMs();
    float y = top - pad - line;
    auto text = [&](const std::string& t, const Color& c) {
      Label(t, {x0 + pad, y, w - 2 * pad, line}, px, c);
      y -= line;
    };
    text(Format("Frame %.1f ms  (%.0f fps)   worst %.1f ms   work %.1f ms", avg,
                avg > 0.f ? 1000.f / avg : 0.f, o.worstMs(), o.averageWorkMs()),
         ink);
    text(Format("Draw calls %.0f: scene %.0f  shadows %.0f  mirror %.0f", s.drawCalls, s.sceneDraws,
                s.shadowDraws, s.reflectionDraws) +
             Format("  ui %.0f  pictures %.0f", s.uiDraws, s.textureViewDraws),
         ink);
    text(Format("Triangles %.0fk   meshes %.0f drawn, %.0f culled, %.0f in groups",
                static_cast<double>(s.triangles) / 1000.0, s.meshesDrawn, s.meshesCulled,
                s.groupParts),
         ink);
    text(Format("Shadows: %.0f moving casters, %.0f cached", s.shadowCasters, s.shadowCached) +
             (s.shadowRebaked ? " (cache redrawn)" : ""),
         dim);
    text(Format("Overdraw %.2f", s.overdraw) + (s.prepass ? " (depth first)" : "") +
             Format("   particles %.0f  trails %.0f  reflections %.0f", s.particles, s.trails,
                    s.reflections),
         dim);
    text(Format("ms  shadows %.1f  reflection %.1f  scene %.1f", s.shadowMs, s.reflectionMs,
                s.sceneMs) +
             Format("  ui %.1f  pictures %.1f", s.uiMs, s.textureViewsMs),
         dim);
    // Frame times, newest on the right, against the 60 and 120 fps budgets.
    const Rect g{x0 + pad, top - h + pad, w - 2 * pad, graphH - pad};
    Box(g, Color{1.f, 1.f, 1.f, 0.06f});
    const float scaleMs = 33.3f;
    for (float budget : {16.7f, 8.3f})
      Box({g.x, g.y + g.height * budget / scaleMs, g.width, std::max(1.f, k)},
          Color{1.f, 1.f, 1.f, 0.25f});
    const auto& times = o.frameTimes();
    const float bw = g.width / static_cast<float>(DevOverlay::kHistory);
    for (std::size_t i = 0; i < times.size(); ++i) {
      float ms = times[i];
      float bh = std::min(ms / scaleMs, 1.f) * g.height;
      Color c = ms <= 16.7f   ? Color{0.35f, 0.85f, 0.45f, 0.9f}
                : ms <= 33.3f ? Color{1.f, 0.75f, 0.2f, 0.9f}
                              : Color{1.f, 0.3f, 0.25f, 0.9f};
      float x = g.x + g.width - bw * static_cast<float>(times.size() - i);
      Box({x, g.y, std::max(bw - 1.f, 1.f), std::max(bh, 1.f)}, c);
    }
    top -= h + 8.f * k;
  }

  if (o.showReflection) {
    const PlanarReflection* r = d.reflection;
    const float thumbW = w - 2 * pad;
    const float thumbH = thumbW * 9.f / 16.f;
    const float h = pad * 2 + line * 5 + (d.reflectionTexture ? thumbH + pad : 0.f);
    Box({x0, top - h, w, h}, panel, 8.f * k);
    float y = top - pad - line;
    auto text = [&](const std::string& t, const Color& c) {
      Label(t, {x0 + pad, y, w - 2 * pad, line}, px, c);
      y -= line;
    };
    if (!r) {
      text("Reflection: no reflecting surface live", ink);
    } else {
      const auto& info = r->info();
      text(Format("Reflection %.0fx%.0f  (%.2f of the screen)", info.width, info.height,
                  r->resolutionScale),
           ink);
      text(
          Format("strength %.2f looking down, %.2f grazing", r->strengthFacing, r->strengthGrazing),
          dim);
      text(Format("distortion %.3f   waves %.1f m at %.1f m/s", r->distortion, r->waveLength,
                  r->waveSpeed),
           dim);
      text(Format("draws up to %.0f m, from %.0f px;  plane at y %.2f", r->maxDistance,
                  r->minPixelSize, r->planePoint().y),
           dim);
      text(info.frame > 0 ? Format("last drawn: %.0f meshes, %.0f draw calls", info.meshesDrawn,
                                   info.drawCalls)
                          : std::string("not drawn yet (surface out of view)"),
           dim);
      if (d.reflectionTexture) {
        Rect t{x0 + pad, top - h + pad, thumbW, thumbH};
        Quad(t.min(), t.max(), Vector2{0.f, 1.f}, Vector2{1.f, 0.f});
        glBindTexture(GL_TEXTURE_2D, d.reflectionTexture);
        Flush(kPicture, Color::White(), t);
        glBindTexture(GL_TEXTURE_2D, blank_);
      }
    }
  }
  End();
}

}  // namespace mc::detail
