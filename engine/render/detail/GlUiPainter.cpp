/*
 * Turns the UI tree and the testers' overlay into quads for a single GlUiBatch. DrawUi and
 * DrawOverlay each open the batch with Begin and close it with End; the private helpers only queue
 * quads in between, so they must run inside such a pair. Quads are queued back to front, and what
 * is queued later covers what came before. Video pictures are the only GL textures owned here:
 * PictureTexture creates them and stamps them with the current frame, and EvictUnused moves that
 * frame on and deletes those left unused. Glyph atlases come with the laid-out text, and render
 * textures from GlTargets.
 */
#include "engine/render/detail/GlUiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/render/DevOverlay.h"
#include "engine/render/PlanarReflection.h"
#include "engine/render/RenderTextureImage.h"
#include "engine/render/detail/GlTargets.h"
#include "engine/render/detail/RenderBackend.h"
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
using Fill = GlUiBatch::Fill;

// Every argument travels as a double, counters included, so the format may hold only
// floating-point conversions such as %.0f, four at most. Text past 159 characters is cut off by
// snprintf. Lines with more than four values are joined from two calls.
std::string Format(const char* fmt, double a = 0, double b = 0, double c = 0, double d = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, fmt, a, b, c, d);
  return buf;
}
}  // namespace

GlUiPainter::GlUiPainter() = default;

// Needs the GL context to be current still. Only the video textures are deleted; the others drawn
// here are borrowed.
GlUiPainter::~GlUiPainter() {
  for (auto& entry : pictures_) glDeleteTextures(1, &entry.second.tex);
}

// A shape's quad reaches a pixel beyond its rectangle all round: the pixels its edges cross get
// their share of it.
void GlUiPainter::Shape(const Rect& quad, const Style& style) {
  // Only the quad grows, not style.shape, so edges are still measured against the true rectangle.
  // A 10 by 10 box at (20, 20) queues a quad from (19, 19) to (31, 31).
  batch_.Quad(quad.min() - Vector2{1.f}, quad.max() + Vector2{1.f}, Vector2{0.f}, Vector2{1.f},
              style);
}

// Sets the frame number that PictureTexture stamps on what it draws, so it has to be called as
// frames pass. A picture last drawn at frame 100 is kept at 700 and deleted at 701. The
// subtraction is unsigned: a frame number lower than an earlier stamp would wrap to a huge age and
// evict the picture.
void GlUiPainter::EvictUnused(std::uint64_t frame) {
  frame_ = frame;
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (frame - it->second.lastUsed > 600) {
      glDeleteTextures(1, &it->second.tex);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}

// Empty rectangles, clear colours and a zero fill queue nothing. A button's tint multiplies the
// colour only if this image is the button's graphic, and it does so before the alpha test, so a
// tint can hide the image.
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
  // Bars are cut by moving one side of the quad. With x = 100, width 200 and fill 0.25, origin 0
  // keeps 100 to 150 and any other origin keeps 250 to 300. Methods other than Horizontal are cut
  // vertically, with origin 0 growing from the bottom.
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
  Style style;
  style.fill = img.shape == Image::Shape::Rounded  ? Fill::Rounded
               : img.shape == Image::Shape::Circle ? Fill::Circle
                                                   : Fill::Rect;
  style.color = c;
  // A plain rectangle's edges follow the part shown, so a filling bar stays smooth too.
  style.shape = style.fill == Fill::Rect ? Rect::MinMax(lo, hi) : r;
  // The corner radius is scaled to screen pixels like the layout. Rounded and circular shapes keep
  // the whole rectangle as their shape, so a partial fill uncovers them instead of squeezing them.
  style.radius = img.cornerRadius * scale;
  style.radialAmount = fill;
  // False for a full radial fill, which is then queued as an ordinary shape and needs no radial
  // draw.
  style.radial = radial;
  // For radial fills fillOrigin picks the direction; for bars it picks the side they grow from.
  style.counterClockwise = img.fillOrigin == 1;
  Shape(Rect::MinMax(lo, hi), style);
}

// One layout serves two passes over the same mesh, plain glyphs first and then link glyphs, each
// in its own colour. A clear text colour hides the links too, whatever linkColor is.
void GlUiPainter::DrawText(const Text& text, const UiLayout& l, float scale) {
  if (text.text.empty() || text.color.a <= 0.f) return;
  TextMesh tm;
  if (!Fonts::Layout(text, l.screen(), scale, tm) || tm.quads.empty()) return;
  DrawGlyphs(tm, text.color, false, l.screen());
  if (tm.links.empty()) return;
  DrawGlyphs(tm, text.linkColor, true, l.screen());
  // Underlines under the links' words.
  Style line;
  line.color = text.linkColor;
  line.shape = l.screen();  // whole pixels: an underline's quad is all ink
  for (const TextLinkArea& link : tm.links)
    for (const Rect& u : link.underlines)
      batch_.Quad(u.min(), u.max(), Vector2{0.f}, Vector2{1.f}, line);
}

// Queues one half of the mesh: quads with link >= 0 when `links` is true, the others when it is
// false. UseAtlas has to come after the layout and before the first quad, so that the glyphs are
// on the GPU and older quads are drawn before their glyphs are replaced.
void GlUiPainter::DrawGlyphs(const TextMesh& tm, const Color& c, bool links, const Rect& shape) {
  if (!tm.atlas) return;
  batch_.UseAtlas(*tm.atlas);
  Style style;
  style.fill = Fill::Glyphs;
  style.color = c;
  style.shape = shape;
  for (auto& q : tm.quads)
    if ((q.link >= 0) == links) batch_.Quad(q.screen.min(), q.screen.max(), q.uv0, q.uv1, style);
}

// Returns the texture for the image's id, left bound and up to date. A first use, or one after
// eviction, starts from a default entry whose size of 0 by 0 leads to a full upload.
GLuint GlUiPainter::PictureTexture(const RawImage& img) {
  Picture& p = pictures_[img.textureId()];
  p.lastUsed = frame_;
  if (!p.tex) glGenTextures(1, &p.tex);
  // Bound through the batch: the quads queued before were for the picture bound then.
  batch_.UsePicture(p.tex);
  // Pixels are sent only when the version changes, so a paused video costs no upload. The GL calls
  // below act on the texture UsePicture has just bound.
  if (p.version != img.version()) {
    if (p.w != img.width() || p.h != img.height()) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width(), img.height(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, img.pixels().data());
      // There are no mipmaps, and GL's default minifying filter expects them: without this the
      // texture would be incomplete and not sample properly.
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

// `bottomUp`: GL's own textures start at the bottom row, so their top is v = 1.
void GlUiPainter::DrawPictureQuad(GLuint texture, const Rect& r, const Color& c, bool bottomUp) {
  // The quad is exactly `r`, without the margin Shape adds, because the texture coordinates run
  // from edge to edge.
  batch_.UsePicture(texture);
  Style style;
  style.fill = Fill::Picture;
  style.color = c;
  style.shape = r;
  batch_.Quad(r.min(), r.max(), Vector2{0.f, bottomUp ? 1.f : 0.f},
              Vector2{1.f, bottomUp ? 0.f : 1.f}, style);
}

// A video frame: opaque pixels, so straight and premultiplied colour are the same.
void GlUiPainter::DrawRawImage(const RawImage& img, const UiLayout& l) {
  if (img.empty() || img.color.a <= 0.f) return;
  Rect r = img.PictureRect(l.screen());
  if (r.width <= 0.f || r.height <= 0.f) return;
  // PictureTexture is reached only after the checks above, so a hidden picture is not stamped and
  // ages towards eviction.
  DrawPictureQuad(PictureTexture(img), r, img.color, false);
}

void GlUiPainter::DrawPicture(const RenderTextureImage& pic, const UiLayout& l,
                              const GlTargets& targets) {
  if (!pic.texture || pic.color.a <= 0.f) return;
  GLuint tex = targets.Texture(*pic.texture);
  if (!tex) return;
  Rect r = l.screen();
  if (r.width <= 0.f || r.height <= 0.f) return;
  DrawPictureQuad(tex, r, pic.color, true);
}

void GlUiPainter::DrawDisc(Vector2 c, float d, const Color& col) {
  float r = d * 0.5f;
  Style style;
  style.fill = Fill::Circle;
  style.color = col;
  style.shape = Rect{c.x - r, c.y - r, d, d};
  Shape(style.shape, style);
}

// Layers from the bottom up: ground, other markers, the followed object's disc, then labels, so
// neither the centre nor a name is covered by a marker.
void GlUiPainter::DrawMinimap(const Minimap& map, const UiLayout& l, float scale) {
  Rect r = l.screen();
  // The ground beyond the streets first, in rows of a couple of pixels.
  const float row = std::max(1.f, std::round(scale * 2.f));
  // Each row is sampled at its middle. A scale of 1 gives rows of 2 pixels; at 0.2 the rounding
  // gives 0, and the minimum of 1 keeps this loop advancing.
  for (float y = r.y; y < r.y + r.height; y += row)
    for (const Minimap::GroundSpan& s : map.GroundRow(r, y + row * 0.5f, row))
      Box(Rect{s.x0, y, s.x1 - s.x0, row}, s.color, 0.f);
  GameObject* f = map.followed();
  for (MinimapMarker* m : MinimapMarker::live()) {
    // The followed object gets its own disc at the map's centre below, so its marker is left out
    // here.
    if (m->gameObject() == f) continue;
    Vector2 p;
    bool inside = map.MapPoint(m->transform().position(), r, p);
    if (!inside && !m->clampToEdge) continue;
    DrawDisc(p, m->size * scale, m->color);
  }
  if (f) DrawDisc(r.center(), map.centreSize * scale, map.centreColor);
  for (const Minimap::PlacedLabel& label : map.PlaceLabels(r, scale))
    DrawMinimapLabel(*label.marker, label.box, scale);
}

// The text is laid out before the box is queued, so a label without glyphs leaves no empty
// backing. Half the height as radius makes the ends round: a 60 by 20 box gets a radius of 10.
void GlUiPainter::DrawMinimapLabel(const MinimapMarker& m, const Rect& box, float scale) {
  TextStyle style;
  style.pixelSize = m.labelSize * scale;
  style.wrap = false;
  style.alignment = static_cast<int>(TextAnchor::MiddleCenter);
  TextMesh tm;
  if (!Fonts::Layout(m.label, style, box, tm) || tm.quads.empty()) return;
  Box(box, Color{0.f, 0.f, 0.f, 0.55f}, box.height * 0.5f);
  DrawGlyphs(tm, Color::White(), false, box);
}

void GlUiPainter::DrawUi(int width, int height, const GlTargets& targets, FrameStats& stats) {
  if (!ok()) return;
  batch_.Begin(width, height);
  ForEachUiElement([&](GameObject* o, const UiLayout& l, Canvas&) {
    float scale = l.space.scale.y;
    // Components are drawn in the order the object holds them, so a later one covers an earlier
    // one.
    for (auto& comp : o->components()) {
      if (!comp->isActiveAndEnabled()) continue;
      if (auto* img = dynamic_cast<Image*>(comp.get())) {
        DrawImage(*img, l, scale);
      } else if (auto* txt = dynamic_cast<Text*>(comp.get())) {
        DrawText(*txt, l, scale);
      } else if (auto* raw = dynamic_cast<RawImage*>(comp.get())) {
        DrawRawImage(*raw, l);
      } else if (auto* map = dynamic_cast<Minimap*>(comp.get())) {
        DrawMinimap(*map, l, scale);
      } else if (auto* pic = dynamic_cast<RenderTextureImage*>(comp.get())) {
        DrawPicture(*pic, l, targets);
      } else {
        continue;
      }
      // Counts components of a drawable kind, even those whose draw method returned early because
      // nothing would show.
      ++stats.uiElements;
    }
  });
  // Draws are added to the frame's running total, while the quad count is replaced.
  stats.drawCalls += batch_.End();
  stats.uiQuads = batch_.quads();
}

// ------------------------------------------------------------------ the testers' overlay

void GlUiPainter::Box(const Rect& r, const Color& c, float radius) {
  Style style;
  style.fill = radius > 0.f ? Fill::Rounded : Fill::Rect;
  style.color = c;
  style.shape = r;
  style.radius = radius;
  Shape(r, style);
}

// Text starts at the top left of `r`; if the layout fails or has no glyphs, nothing is queued.
void GlUiPainter::Label(const std::string& text, const Rect& r, float pixels, const Color& c) {
  TextMesh tm;
  int upperLeft = static_cast<int>(TextAnchor::UpperLeft);
  if (!Fonts::Layout(text, pixels, false, false, 1.f, upperLeft, r, tm) || tm.quads.empty()) return;
  DrawGlyphs(tm, c, false, r);
}

// Opens a batch of its own, so it must not run between DrawUi's Begin and End. Its draws are not
// added to the stats it displays. A null reflection is allowed and gets a line saying so.
void GlUiPainter::DrawOverlay(int width, int height, const OverlayData& d) {
  if (!ok() || !d.overlay || !d.overlay->visible() || !d.frame) return;
  batch_.Begin(width, height);
  // Sizes follow a 720 pixel high screen: 1080 gives 1.5, while 360 gives 0.75 rather than 0.5, to
  // keep the text readable.
  const float k = std::max(static_cast<float>(height) / 720.f, 0.75f);
  const float px = 15.f * k, line = 20.f * k, pad = 10.f * k;
  const Color ink{0.92f, 0.95f, 1.f, 1.f}, dim{0.62f, 0.68f, 0.78f, 1.f};
  const Color panel{0.02f, 0.03f, 0.06f, 0.78f};
  const float w = 530.f * k;
  const float x0 = (static_cast<float>(width) - w) * 0.5f;
  // The upper edge of the next panel. y grows upwards, so each panel moves it down by its height
  // and a gap, and a hidden panel leaves no hole.
  float top = static_cast<float>(height) - 12.f * k;
  const DevOverlay& o = *d.overlay;
  const FrameStats& s = *d.frame;

  if (o.showFrameTimes) {
    const float graphH = 56.f * k;
    // The 6 must match the number of text() calls below, or the lines run into the graph. At k = 1
    // the panel is 20 + 120 + 56 = 196 pixels high.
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
             Format("  post %.0f  ui %.0f  pictures %.0f", s.postDraws, s.uiDraws,
                    s.textureViewDraws),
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
             Format("  post %.1f  ui %.1f  pictures %.1f", s.postMs, s.uiMs, s.textureViewsMs),
         dim);
    // Frame times, newest on the right, against the 60 and 120 fps budgets.
    const Rect g{x0 + pad, top - h + pad, w - 2 * pad, graphH - pad};
    Box(g, Color{1.f, 1.f, 1.f, 0.06f});
    // The graph's full height stands for 33.3 ms, so the 16.7 ms line sits about halfway up and
    // the 8.3 ms line a quarter of the way.
    const float scaleMs = 33.3f;
    for (float budget : {16.7f, 8.3f})
      Box({g.x, g.y + g.height * budget / scaleMs, g.width, std::max(1.f, k)},
          Color{1.f, 1.f, 1.f, 0.25f});
    const auto& times = o.frameTimes();
    const float bw = g.width / static_cast<float>(DevOverlay::kHistory);
    for (std::size_t i = 0; i < times.size(); ++i) {
      float ms = times[i];
      // Slower frames stop at the top of the graph; only their colour tells how far over they are.
      float bh = std::min(ms / scaleMs, 1.f) * g.height;
      Color c = ms <= 16.7f   ? Color{0.35f, 0.85f, 0.45f, 0.9f}
                : ms <= 33.3f ? Color{1.f, 0.75f, 0.2f, 0.9f}
                              : Color{1.f, 0.3f, 0.25f, 0.9f};
      // Counted back from the right edge: the last sample starts one bar width from it. Until the
      // history is full, the left part stays empty.
      float x = g.x + g.width - bw * static_cast<float>(times.size() - i);
      // One pixel is left between bars when they are wide enough, and even a near-zero time shows
      // as a pixel.
      Box({x, g.y, std::max(bw - 1.f, 1.f), std::max(bh, 1.f)}, c);
    }
    top -= h + 8.f * k;
  }

  if (o.showReflection) {
    const PlanarReflection* r = d.reflection;
    const float thumbW = w - 2 * pad;
    const float thumbH = thumbW * 9.f / 16.f;
    // Room for the five lines of a live reflection, plus a 16:9 thumbnail when there is a texture.
    // With no reflection the panel keeps its height around a single line.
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
        DrawPictureQuad(d.reflectionTexture, {x0 + pad, top - h + pad, thumbW, thumbH},
                        Color::White(), true);
      }
    }
  }
  batch_.End();
}

}  // namespace mc::detail
