#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace mc {

std::vector<char32_t> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = byte(i);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    int n = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
    bool ok = n > 0 && i + static_cast<std::size_t>(n) < s.size();
    char32_t cp = c & (0x3F >> n);
    for (int k = 1; ok && k <= n; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(n) + 1;
  }
  return out;
}

namespace {

struct Glyph {
  int x = 0, y = 0, w = 0, h = 0;  // atlas texels
  int left = 0, top = 0;           // bearing
  float advance = 0.f;
};

// One face at one pixel size with its own atlas.
struct SizedFont {
  FontAtlas atlas;
  std::map<char32_t, Glyph> glyphs;
  int penX = 1, penY = 1, rowH = 0;
  float ascender = 0.f, lineHeight = 0.f;
};

struct Library {
  FT_Library ft = nullptr;
  FT_Face faces[2] = {nullptr, nullptr};
  bool failed = false;
  bool boldMissing = false;
  std::map<std::pair<int, int>, std::unique_ptr<SizedFont>> sizes;
  int nextId = 1;

  ~Library() {
    for (auto f : faces)
      if (f) FT_Done_Face(f);
    if (ft) FT_Done_FreeType(ft);
  }
  FT_Face Face(bool bold) {
    if (failed) return nullptr;
    if (bold && boldMissing) return Face(false);
    if (!ft && FT_Init_FreeType(&ft)) {
      failed = true;
      Log::Warning("font: FreeType did not start");
      return nullptr;
    }
    FT_Face& f = faces[bold ? 1 : 0];
    if (!f) {
      const std::string& path = bold ? Fonts::boldPath : Fonts::regularPath;
      if (FT_New_Face(ft, path.c_str(), 0, &f)) {
        f = nullptr;
        (bold ? boldMissing : failed) = true;  // said once; bold text falls back to regular
        Log::Warning("font: cannot open " + path);
        return bold ? Face(false) : nullptr;
      }
    }
    return f;
  }
};

Library& Lib() {
  static Library lib;
  return lib;
}

constexpr int kAtlasSize = 1024;

SizedFont* GetFont(bool bold, int px) {
  auto& lib = Lib();
  FT_Face face = lib.Face(bold);
  if (!face) return nullptr;
  auto key = std::make_pair(bold ? 1 : 0, px);
  auto it = lib.sizes.find(key);
  if (it != lib.sizes.end()) return it->second.get();
  if (lib.sizes.size() > 24) lib.sizes.clear();  // many sizes after resizes: start over
  auto f = std::make_unique<SizedFont>();
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
  f->ascender = static_cast<float>(face->size->metrics.ascender) / 64.f;
  f->lineHeight = static_cast<float>(face->size->metrics.height) / 64.f;
  f->atlas.width = f->atlas.height = px > 96 ? 2048 : kAtlasSize;
  f->atlas.pixels.assign(static_cast<std::size_t>(f->atlas.width) * f->atlas.height, 0);
  f->atlas.id = lib.nextId++;
  SizedFont* raw = f.get();
  lib.sizes[key] = std::move(f);
  return raw;
}

const Glyph& GetGlyph(SizedFont& f, bool bold, int px, char32_t cp) {
  auto it = f.glyphs.find(cp);
  if (it != f.glyphs.end()) return it->second;
  Glyph g;
  FT_Face face = Lib().Face(bold);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
  if (FT_Load_Char(face, cp, FT_LOAD_RENDER) == 0) {
    FT_GlyphSlot s = face->glyph;
    g.w = static_cast<int>(s->bitmap.width);
    g.h = static_cast<int>(s->bitmap.rows);
    g.left = s->bitmap_left;
    g.top = s->bitmap_top;
    g.advance = static_cast<float>(s->advance.x) / 64.f;
    if (f.penX + g.w + 1 > f.atlas.width) {
      f.penX = 1;
      f.penY += f.rowH + 1;
      f.rowH = 0;
    }
    if (f.penY + g.h + 1 > f.atlas.height) {
      g.w = g.h = 0;  // atlas full: the glyph keeps its advance but draws nothing
    } else {
      for (int r = 0; r < g.h; ++r)
        for (int c = 0; c < g.w; ++c)
          f.atlas.pixels[static_cast<std::size_t>(f.penY + r) * f.atlas.width + f.penX + c] =
              s->bitmap.buffer[r * s->bitmap.pitch + c];
      g.x = f.penX;
      g.y = f.penY;
      f.penX += g.w + 1;
      f.rowH = std::max(f.rowH, g.h);
      ++f.atlas.version;
    }
  }
  return f.glyphs.emplace(cp, g).first->second;
}

struct Line {
  std::size_t begin, end;  // code point range
  float width;
};

}  // namespace

bool Fonts::Layout(std::string_view utf8, float pixelSize, bool bold, bool wrap, float spacing,
                   int alignment, const Rect& rect, TextMesh& out) {
  out = TextMesh{};
  int px = std::max(1, static_cast<int>(std::lround(pixelSize)));
  SizedFont* f = GetFont(bold, px);
  if (!f) return false;
  out.atlas = &f->atlas;
  std::vector<char32_t> cps = DecodeUtf8(utf8);
  auto adv = [&](char32_t c) { return GetGlyph(*f, bold, px, c).advance; };

  // Break into lines: hard breaks, then word wrap at the rect's width.
  std::vector<Line> lines;
  std::size_t start = 0;
  float width = 0.f, widthAtSpace = 0.f;
  std::size_t lastSpace = std::string::npos;
  for (std::size_t i = 0; i <= cps.size(); ++i) {
    if (i == cps.size() || cps[i] == U'\n') {
      lines.push_back({start, i, width});
      start = i + 1;
      width = 0.f;
      lastSpace = std::string::npos;
      continue;
    }
    float a = adv(cps[i]);
    if (cps[i] == U' ') {
      lastSpace = i;
      widthAtSpace = width;
    }
    if (wrap && width + a > rect.width && i > start && cps[i] != U' ') {
      if (lastSpace != std::string::npos && lastSpace > start) {
        lines.push_back({start, lastSpace, widthAtSpace});
        start = lastSpace + 1;
        width = 0.f;
        for (std::size_t k = start; k < i; ++k) width += adv(cps[k]);
      } else {
        lines.push_back({start, i, width});
        start = i;
        width = 0.f;
      }
      lastSpace = std::string::npos;
    }
    width += a;
  }

  float lineH = f->lineHeight * spacing;
  float blockH = lineH * static_cast<float>(lines.size());
  int col = alignment % 3, row = alignment / 3;
  float top = row == 0   ? rect.y + rect.height
              : row == 1 ? rect.y + (rect.height + blockH) * 0.5f
                         : rect.y + blockH;
  float maxW = 0.f;
  float inv = 1.f / static_cast<float>(f->atlas.width);
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    maxW = std::max(maxW, l.width);
    float x = col == 0   ? rect.x
              : col == 1 ? rect.x + (rect.width - l.width) * 0.5f
                         : rect.x + rect.width - l.width;
    x = std::round(x);
    float baseline = std::round(top - f->ascender - lineH * static_cast<float>(li));
    for (std::size_t i = l.begin; i < l.end; ++i) {
      const Glyph& g = GetGlyph(*f, bold, px, cps[i]);
      if (g.w > 0 && g.h > 0) {
        GlyphQuad q;
        q.screen = Rect{x + static_cast<float>(g.left), baseline + static_cast<float>(g.top - g.h),
                        static_cast<float>(g.w), static_cast<float>(g.h)};
        q.uv0 = Vector2{static_cast<float>(g.x) * inv, static_cast<float>(g.y) * inv};
        q.uv1 = Vector2{static_cast<float>(g.x + g.w) * inv, static_cast<float>(g.y + g.h) * inv};
        out.quads.push_back(q);
      }
      x += g.advance;
    }
  }
  out.lineCount = static_cast<int>(lines.size());
  out.size = Vector2{maxW, blockH};
  return true;
}

bool Fonts::Layout(const Text& t, const Rect& rect, float pixelScale, TextMesh& out) {
  return Layout(t.text, t.fontSize * pixelScale, t.bold, t.wrap, t.lineSpacing,
                static_cast<int>(t.alignment), rect, out);
}

}  // namespace mc
