/*
 * Turns UTF-8 text into positioned glyph quads, rasterising glyphs on demand into one shared
 * atlas. A layout reads link markup into code points, breaks them into lines using glyph advances,
 * then places quads, link boxes and underlines; when asked to shrink, it repeats this at smaller
 * sizes and finally cuts the text with an ellipsis. Faces, sized fonts, the atlas and the
 * remembered fits live in one static library object, so any layout can change what later ones
 * find. Measuring a glyph may already empty a full atlas, which is why the public layout call
 * compares the atlas generation and runs a second pass.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace mc {

// Reads the lead byte for the number of continuation bytes and shifts six bits in from each. E2 80
// A6 gives n = 2 and cp = 2, then 0x80, then 0x2026.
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
    // The count stays 0 for a stray continuation byte or an invalid lead byte, which sends it down
    // the broken path below.
    int n = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
    // A sequence cut off by the end of the string fails here, before the loop could read past it.
    bool ok = n > 0 && i + static_cast<std::size_t>(n) < s.size();
    char32_t cp = c & (0x3F >> n);
    for (int k = 1; ok && k <= n; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Only the lead byte is skipped, so decoding picks up again at the very next byte and valid
    // text after a broken sequence survives. Each leftover continuation byte then yields its own
    // U+FFFD.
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
  // Pixels from the pen to the bitmap's left edge, and from the baseline up to its top edge.
  int left = 0, top = 0;           // bearing
  float advance = 0.f;
};

// One face at one pixel size: its metrics and where its glyphs sit in the shared atlas.
struct SizedFont {
  std::map<char32_t, Glyph> glyphs;
  // Pixels; the descender is stored as a positive depth below the baseline.
  float ascender = 0.f, descender = 0.f, lineHeight = 0.f;
  // Value of the library's use counter at the last fetch; the smallest one is evicted first.
  std::uint64_t lastUse = 0;
};

// The one atlas of every size's glyphs, packed in shelves.
struct GlyphPacker {
  FontAtlas atlas;
  // Next free texel on the current shelf, and the tallest glyph on that shelf so far.
  int penX = 1, penY = 1, rowH = 0;
  // Emptying is allowed once a layout: a layout that emptied the atlas is done again on the
  // fresh one, and if its own glyphs overflow that, the rest draw nothing rather than loop.
  bool mayEmpty = true;

  // The pixels, and the block of full coverage the packing starts with.
  FontAtlas& Ready() {
    if (atlas.pixels.empty()) {
      // The pixels must be allocated before Start runs: Start calls Place, which calls Ready
      // again, and only the non-empty vector ends that recursion.
      atlas.pixels.assign(static_cast<std::size_t>(atlas.width) * atlas.height, 0);
      Start();
    }
    return atlas;
  }
  // Room for a w x h glyph (and a texel of gap round it); false when the atlas is full.
  bool Place(int w, int h, int& x, int& y) {
    Ready();
    // The shelf is out of width, so a new one opens one texel below the tallest glyph of the old
    // one. After the 3x3 block at (1, 1) the pen is at x = 5; a 10 x 12 glyph goes to (5, 1) and
    // moves it to 16.
    if (penX + w + 1 > atlas.width) {
      penX = 1;
      penY += rowH + 1;
      rowH = 0;
    }
    // The second test catches a glyph too wide even for an empty shelf, which a new shelf cannot
    // help.
    if (penY + h + 1 > atlas.height || w + 2 > atlas.width) return false;
    x = penX;
    y = penY;
    penX += w + 1;
    rowH = std::max(rowH, h);
    // These bounds tell an uploader which rows may have changed, so they move together with the
    // version.
    atlas.shelfTop = penY;
    atlas.usedRows = penY + rowH;
    ++atlas.version;
    return true;
  }
  // The version is not reset: it keeps rising through the Place call in Start, so it never repeats
  // a value an uploader has already seen. Whoever calls this must also drop the cached glyphs,
  // since their atlas positions no longer hold.
  void Empty() {
    std::fill(atlas.pixels.begin(), atlas.pixels.end(), std::uint8_t{0});
    Start();
    ++atlas.generation;
  }
  // A 3x3 block of full coverage first: its middle texel reads whole under linear filtering.
  void Start() {
    penX = penY = 1;
    rowH = 0;
    int x = 0, y = 0;
    Place(kWhite, kWhite, x, y);
    for (int r = 0; r < kWhite; ++r)
      std::fill_n(atlas.pixels.begin() + (static_cast<std::ptrdiff_t>(y + r) * atlas.width + x),
                  kWhite, std::uint8_t{255});
    // The block's middle texel is one in from its corner and its centre half a texel further,
    // hence 1.5. With the corner at 1 and a width of 2048, u is 2.5 / 2048.
    atlas.whiteUv = {(static_cast<float>(x) + 1.5f) / static_cast<float>(atlas.width),
                     (static_cast<float>(y) + 1.5f) / static_cast<float>(atlas.height)};
  }
  static constexpr int kWhite = 3;
};

// What a shrunk label was fitted to, so that it is not searched again every frame.
struct FitKey {
  // The raw text with its markup. Width and height are rounded to whole pixels, so rects that
  // differ by a fraction can share an entry.
  std::string text;
  int width, height, pixelSize, minPixelSize;
  bool bold, wrap;
  float spacing;
  bool operator<(const FitKey& o) const {
    return std::tie(text, width, height, pixelSize, minPixelSize, bold, wrap, spacing) <
           std::tie(o.text, o.width, o.height, o.pixelSize, o.minPixelSize, o.bold, o.wrap,
                    o.spacing);
  }
};

// Owns the FreeType handles and every cache built from them. Faces open on first use; index 0 is
// regular and 1 is bold.
struct Library {
  FT_Library ft = nullptr;
  FT_Face faces[2] = {nullptr, nullptr};
  // Set when FreeType or the regular face cannot be opened; from then on Face returns null for
  // both weights without trying again.
  bool failed = false;
  bool boldMissing = false;
  // Keyed by weight (1 for bold) and pixel size.
  std::map<std::pair<int, int>, std::unique_ptr<SizedFont>> sizes;
  GlyphPacker packer;
  std::uint64_t uses = 0;
  std::map<FitKey, int> fitted;

  ~Library() {
    // Faces go before the library that they belong to.
    for (auto f : faces)
      if (f) FT_Done_Face(f);
    if (ft) FT_Done_FreeType(ft);
  }
  FT_Face Face(bool bold) {
    if (failed) return nullptr;
    // With no bold file the regular face serves both weights, while the size cache still keeps
    // separate bold entries.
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

// Built on first use and shared by every call with no lock, so callers must keep to one thread.
Library& Lib() {
  static Library lib;
  return lib;
}

// Sizes kept at once; past this the one used longest ago goes (window resizes, shrunk labels).
constexpr std::size_t kMaxSizes = 40;

// Finds or creates the metrics for a weight and size; null when no face opens. The pointer lasts
// until that size is evicted, so fetch it again for each layout instead of storing it.
SizedFont* GetFont(bool bold, int px) {
  auto& lib = Lib();
  FT_Face face = lib.Face(bold);
  if (!face) return nullptr;
  auto key = std::make_pair(bold ? 1 : 0, px);
  auto it = lib.sizes.find(key);
  if (it != lib.sizes.end()) {
    it->second->lastUse = ++lib.uses;
    return it->second.get();
  }
  if (lib.sizes.size() >= kMaxSizes) {
    auto oldest = lib.sizes.begin();
    for (auto i = lib.sizes.begin(); i != lib.sizes.end(); ++i)
      if (i->second->lastUse < oldest->second->lastUse) oldest = i;
    // The evicted size's texels stay occupied until the atlas is next emptied; if the size comes
    // back, its glyphs are rasterised and packed anew.
    lib.sizes.erase(oldest);
  }
  auto f = std::make_unique<SizedFont>();
  f->lastUse = ++lib.uses;
  // One face object serves all sizes of its weight, so the size must be set before the metrics are
  // read.
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
  // FreeType gives these in 1/64 pixel: 1472 means 23 pixels. Its descender is normally negative,
  // hence the sign flip below.
  f->ascender = static_cast<float>(face->size->metrics.ascender) / 64.f;
  f->descender = static_cast<float>(-face->size->metrics.descender) / 64.f;
  f->lineHeight = static_cast<float>(face->size->metrics.height) / 64.f;
  SizedFont* raw = f.get();
  lib.sizes[key] = std::move(f);
  return raw;
}

// Returns the cached glyph or rasterises and packs it. The reference is good only until a later
// call that empties the atlas, because that clears the glyph maps of every size, including this
// one.
const Glyph& GetGlyph(SizedFont& f, bool bold, int px, char32_t cp) {
  auto it = f.glyphs.find(cp);
  if (it != f.glyphs.end()) return it->second;
  Glyph g;
  FT_Face face = Lib().Face(bold);
  // The face may have been left at another size by an earlier call.
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
  // A glyph that fails to load is cached as all zeros: it takes no width, draws nothing and is not
  // tried again.
  if (FT_Load_Char(face, cp, FT_LOAD_RENDER) == 0) {
    FT_GlyphSlot s = face->glyph;
    g.w = static_cast<int>(s->bitmap.width);
    g.h = static_cast<int>(s->bitmap.rows);
    g.left = s->bitmap_left;
    g.top = s->bitmap_top;
    g.advance = static_cast<float>(s->advance.x) / 64.f;
    GlyphPacker& packer = Lib().packer;
    // Glyphs without ink, such as the space, need no atlas room and count as placed.
    bool placed = g.w == 0 || g.h == 0 || packer.Place(g.w, g.h, g.x, g.y);
    if (!placed && packer.mayEmpty) {
      // Full: every size starts packing again; the layout that got here is done over.
      packer.mayEmpty = false;
      packer.Empty();
      // All sizes share the atlas, so every cached position is now wrong; a map left uncleared
      // would draw other glyphs' texels.
      for (auto& entry : Lib().sizes) entry.second->glyphs.clear();
      placed = packer.Place(g.w, g.h, g.x, g.y);
    }
    if (!placed) {
      g.w = g.h = 0;  // no room: the glyph keeps its advance but draws nothing
    } else {
      FontAtlas& atlas = packer.atlas;
      // Source rows are stepped by the bitmap's pitch, which can differ from its width.
      for (int r = 0; r < g.h; ++r)
        for (int c = 0; c < g.w; ++c)
          atlas.pixels[static_cast<std::size_t>(g.y + r) * atlas.width + g.x + c] =
              s->bitmap.buffer[r * s->bitmap.pitch + c];
    }
  }
  return f.glyphs.emplace(cp, g).first->second;
}

// The end is exclusive, and the newline or space that a line broke at belongs to neither
// neighbour.
struct Line {
  std::size_t begin, end;  // code point range
  float width;
};

// Text with its link markup read: code points, the link of each (-1 for none), the addresses.
struct Marked {
  // The link list runs parallel to the code points, so the two must grow together; its values
  // index the addresses.
  std::vector<char32_t> cps;
  std::vector<int> link;
  std::vector<std::string> urls;

  void Append(std::string_view utf8, int linkIndex) {
    for (char32_t c : DecodeUtf8(utf8)) {
      cps.push_back(c);
      link.push_back(linkIndex);
    }
  }
  void Append(char32_t c, int linkIndex) {
    cps.push_back(c);
    link.push_back(linkIndex);
  }
};

constexpr std::string_view kLinkOpen = "<link=\"", kLinkMid = "\">", kLinkClose = "</link>";

// <link="URL">words</link>; anything that is not a whole link stays as written.
Marked ReadMarkup(std::string_view s, bool links) {
  Marked m;
  std::size_t i = 0;
  // Each pass takes the plain text before a link, its address and its words. If any of the three
  // markers is missing, the loop ends and the rest is kept literally. Links do not nest: an
  // opening marker inside the words stays as text.
  while (links && i < s.size()) {
    std::size_t open = s.find(kLinkOpen, i);
    if (open == std::string_view::npos) break;
    std::size_t mid = s.find(kLinkMid, open + kLinkOpen.size());
    std::size_t close =
        mid == std::string_view::npos ? mid : s.find(kLinkClose, mid + kLinkMid.size());
    if (close == std::string_view::npos) break;
    m.Append(s.substr(i, open - i), -1);
    m.urls.emplace_back(s.substr(open + kLinkOpen.size(), mid - open - kLinkOpen.size()));
    m.Append(s.substr(mid + kLinkMid.size(), close - mid - kLinkMid.size()),
             static_cast<int>(m.urls.size()) - 1);
    i = close + kLinkClose.size();
  }
  m.Append(s.substr(std::min(i, s.size())), -1);
  return m;
}

// A sized font with the weight and size needed to rasterise a glyph it does not hold yet.
struct Sized {
  SizedFont* f;
  bool bold;
  int px;
  float Advance(char32_t c) const { return GetGlyph(*f, bold, px, c).advance; }
};

// Hard breaks, then word wrap at `width`.
std::vector<Line> BreakLines(const std::vector<char32_t>& cps, const Sized& font, bool wrap,
                             float width) {
  std::vector<Line> lines;
  std::size_t start = 0;
  float w = 0.f, widthAtSpace = 0.f;
  std::size_t lastSpace = std::string::npos;
  // The index runs one past the end so that the last line is emitted too. Empty text therefore
  // gives one empty line, and a trailing newline adds one.
  for (std::size_t i = 0; i <= cps.size(); ++i) {
    if (i == cps.size() || cps[i] == U'\n') {
      lines.push_back({start, i, w});
      start = i + 1;
      w = 0.f;
      lastSpace = std::string::npos;
      continue;
    }
    float a = font.Advance(cps[i]);
    if (cps[i] == U' ') {
      // The width is taken before the space is added, so a line broken here does not count it.
      lastSpace = i;
      widthAtSpace = w;
    }
    // A space never triggers a wrap and may hang over the edge. Requiring i > start puts at least
    // one character on each line, so a rect narrower than a glyph still makes progress.
    if (wrap && w + a > width && i > start && cps[i] != U' ') {
      // At 10 pixels a character and a width of 50, "abc def" overflows at the e: the line "abc"
      // is emitted with width 30, and w restarts at 10 for the d already passed. A space at the
      // very start of a line is no break point, as it would leave an empty line.
      if (lastSpace != std::string::npos && lastSpace > start) {
        lines.push_back({start, lastSpace, widthAtSpace});
        start = lastSpace + 1;
        w = 0.f;
        for (std::size_t k = start; k < i; ++k) w += font.Advance(cps[k]);
      } else {
        // A word longer than the line is split in front of the character that overflows.
        lines.push_back({start, i, w});
        start = i;
        w = 0.f;
      }
      lastSpace = std::string::npos;
    }
    w += a;
  }
  return lines;
}

// Half a pixel of slack for rounding.
bool LinesFit(const std::vector<Line>& lines, float lineH, const Rect& rect) {
  float blockH = lineH * static_cast<float>(lines.size());
  if (blockH > rect.height + 0.5f) return false;
  for (const Line& l : lines)
    if (l.width > rect.width + 0.5f) return false;
  return true;
}

// Screen y grows upwards, so lines step down from the block's top edge. Everything in the output
// mesh is reset first, including the truncated flag.
void Place(const Marked& m, const std::vector<Line>& lines, const Sized& font, float spacing,
           int alignment, const Rect& rect, TextMesh& out) {
  SizedFont& f = *font.f;
  const FontAtlas& atlas = Lib().packer.atlas;
  out = TextMesh{};
  out.atlas = &atlas;
  out.pixelSize = static_cast<float>(font.px);
  // At 24 pixels the drop and the thickness both round to 2, so the underline covers 4 to 2 pixels
  // below the baseline. Small sizes keep at least one pixel of each.
  const float underlineDrop = std::max(1.f, std::round(static_cast<float>(font.px) * 0.1f));
  const float underlineThickness = std::max(1.f, std::round(static_cast<float>(font.px) / 16.f));
  // One area per address, in order, so that a quad's link index also indexes the mesh's links.
  for (const std::string& url : m.urls) out.links.push_back(TextLinkArea{url, {}, {}});
  float lineH = f.lineHeight * spacing;
  float blockH = lineH * static_cast<float>(lines.size());
  // Alignment counts row by row from the top left: 4 is column 1, row 1, the centre. A 40 pixel
  // block centred in a rect from 0 to 100 has its top at 70.
  int col = alignment % 3, row = alignment / 3;
  float top = row == 0   ? rect.y + rect.height
              : row == 1 ? rect.y + (rect.height + blockH) * 0.5f
                         : rect.y + blockH;
  float maxW = 0.f;
  const float invW = 1.f / static_cast<float>(atlas.width);
  const float invH = 1.f / static_cast<float>(atlas.height);
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    maxW = std::max(maxW, l.width);
    float x = col == 0   ? rect.x
              : col == 1 ? rect.x + (rect.width - l.width) * 0.5f
                         : rect.x + rect.width - l.width;
    // Line starts and baselines are rounded to whole pixels, which keeps glyph bitmaps lined up
    // with the screen's pixels.
    x = std::round(x);
    float baseline = std::round(top - f.ascender - lineH * static_cast<float>(li));
    int openLink = -1;
    float linkStart = 0.f;
    // Ends the current run of link words at the given x and records its box and underline; does
    // nothing when no link is open.
    auto closeLink = [&](float at) {
      if (openLink < 0) return;
      TextLinkArea& area = out.links[static_cast<std::size_t>(openLink)];
      area.rects.push_back(
          Rect{linkStart, baseline - f.descender, at - linkStart, f.ascender + f.descender});
      area.underlines.push_back(Rect{linkStart, baseline - underlineDrop - underlineThickness,
                                     at - linkStart, underlineThickness});
      openLink = -1;
    };
    for (std::size_t i = l.begin; i < l.end; ++i) {
      int link = m.link[i];
      if (link != openLink) {
        closeLink(x);
        if (link >= 0) {
          openLink = link;
          linkStart = x;
        }
      }
      const Glyph& g = GetGlyph(f, font.bold, font.px, m.cps[i]);
      if (g.w > 0 && g.h > 0) {
        GlyphQuad q;
        // The bearing's top is measured up from the baseline, so top minus height gives the quad's
        // bottom edge.
        q.screen = Rect{x + static_cast<float>(g.left), baseline + static_cast<float>(g.top - g.h),
                        static_cast<float>(g.w), static_cast<float>(g.h)};
        q.uv0 = Vector2{static_cast<float>(g.x) * invW, static_cast<float>(g.y) * invH};
        q.uv1 = Vector2{static_cast<float>(g.x + g.w) * invW, static_cast<float>(g.y + g.h) * invH};
        q.link = link;
        out.quads.push_back(q);
      }
      x += g.advance;
    }
    // Closing at the end of the line gives a link that wraps one box per line.
    closeLink(x);
  }
  out.lineCount = static_cast<int>(lines.size());
  out.size = Vector2{maxW, blockH};
  out.fits = LinesFit(lines, lineH, rect);
}

// Keeps the lines that fit the rect's height and ends the last one kept (and any too wide)
// with an ellipsis.
Marked Truncate(const Marked& m, const std::vector<Line>& lines, const Sized& font, float lineH,
                const Rect& rect) {
  constexpr char32_t kEllipsis = U'\u2026';
  const float ellipsis = font.Advance(kEllipsis);
  // At least one line is kept even if the rect is too low for it. A height of 50 with 20 pixel
  // lines keeps floor(50.5 / 20) = 2; the inner max keeps the divisor from reaching zero.
  std::size_t keep = std::max<std::size_t>(
      1, static_cast<std::size_t>(std::floor((rect.height + 0.5f) / std::max(lineH, 1.f))));
  keep = std::min(keep, lines.size());
  Marked out;
  // All addresses are copied, even those whose words get cut, so the link indices stay valid.
  out.urls = m.urls;
  for (std::size_t li = 0; li < keep; ++li) {
    const Line& l = lines[li];
    bool last = li + 1 == keep;
    bool cut = l.width > rect.width + 0.5f || (last && keep < lines.size());
    std::size_t end = l.end;
    if (cut) {
      float w = l.width;
      // Drops characters until the ellipsis fits and no space stands before it. In a very narrow
      // rect this can leave the ellipsis alone.
      while (end > l.begin && (w + ellipsis > rect.width || m.cps[end - 1] == U' ')) {
        --end;
        w -= font.Advance(m.cps[end]);
      }
    }
    // Wraps become hard breaks here, so the result must be laid out with wrapping off.
    if (li > 0) out.Append(U'\n', -1);
    for (std::size_t i = l.begin; i < end; ++i) out.Append(m.cps[i], m.link[i]);
    if (cut) out.Append(kEllipsis, -1);
  }
  return out;
}

// Lays out at the asked size and, if shrinking is on and that does not fit, at the largest fitting
// size. Returns false only when no font is available.
bool LayoutOnce(std::string_view utf8, const TextStyle& style, const Rect& rect, TextMesh& out) {
  out = TextMesh{};
  Marked marked = ReadMarkup(utf8, style.links);
  auto sized = [&](int px) -> std::optional<Sized> {
    SizedFont* f = GetFont(style.bold, px);
    if (!f) return std::nullopt;
    return Sized{f, style.bold, px};
  };
  const int asked = std::max(1, static_cast<int>(std::lround(style.pixelSize)));
  auto layoutAt = [&](int px, const Marked& m, bool wrap) {
    auto font = sized(px);
    if (!font) return false;
    std::vector<Line> lines = BreakLines(m.cps, *font, wrap, rect.width);
    Place(m, lines, *font, style.lineSpacing, style.alignment, rect, out);
    return true;
  };
  if (!layoutAt(asked, marked, style.wrap)) return false;
  if (!style.shrink || out.fits) return true;

  // The largest size that fits, found once and kept: labels are laid out every frame.
  const int least = std::clamp(static_cast<int>(std::lround(style.minPixelSize)), 1, asked);
  FitKey key{std::string(utf8),
             static_cast<int>(std::lround(rect.width)),
             static_cast<int>(std::lround(rect.height)),
             asked,
             least,
             style.bold,
             style.wrap,
             style.lineSpacing};
  auto& memo = Lib().fitted;
  int px = 0;
  if (auto it = memo.find(key); it != memo.end()) {
    px = it->second;
  } else {
    // Sizes between `least` and `asked`: the text fits at lo (or lo is the least), not at hi.
    int lo = least, hi = asked;
    // With 12 and 24 as bounds it tries 18 (fits), 21 (does not), 19 (fits) and 20 (does not), and
    // settles on 19. This relies on text that fits at one size also fitting at smaller ones.
    while (hi - lo > 1) {
      int mid = (lo + hi) / 2;
      if (!layoutAt(mid, marked, style.wrap)) return false;
      (out.fits ? lo : hi) = mid;
    }
    px = lo;
    // Bounds the memory that changing labels can take; dropped entries are simply searched again.
    if (memo.size() > 2000) memo.clear();
    memo.emplace(key, px);
  }
  // Needed even after a search, since the mesh then holds the last size tried, which may be one
  // that did not fit.
  if (!layoutAt(px, marked, style.wrap)) return false;
  if (out.fits) return true;
  // Not even the least size fits: what fits, then an ellipsis.
  auto font = sized(px);
  std::vector<Line> lines = BreakLines(marked.cps, *font, style.wrap, rect.width);
  Marked cut = Truncate(marked, lines, *font, font->f->lineHeight * style.lineSpacing, rect);
  if (!layoutAt(px, cut, false)) return false;
  // Set after the layout, because placing the lines resets the mesh.
  out.truncated = true;
  return true;
}

}  // namespace

Rect TextMesh::InkBounds() const {
  if (quads.empty()) return {};
  Vector2 lo = quads[0].screen.min(), hi = quads[0].screen.max();
  for (const GlyphQuad& q : quads) {
    lo = glm::min(lo, q.screen.min());
    hi = glm::max(hi, q.screen.max());
  }
  return Rect::MinMax(lo, hi);
}

// Always reads links, whatever style the text is drawn with, then encodes the code points again:
// U+20AC becomes E2 82 AC. Broken input bytes come out as an encoded U+FFFD.
std::string Fonts::PlainText(std::string_view utf8) {
  Marked m = ReadMarkup(utf8, true);
  std::string out;
  for (char32_t c : m.cps) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool Fonts::HasGlyph(char32_t cp, bool bold) {
  auto& lib = Lib();
  FT_Face face = lib.Face(bold);
  // A missing bold face falls back to the regular one: then that one must have it.
  return face && FT_Get_Char_Index(face, cp) != 0;
}

// Creates the atlas if needed, so it can be called before any text is laid out.
const FontAtlas& Fonts::Atlas() {
  return Lib().packer.Ready();
}

// The second pass runs with emptying already spent, so it cannot invalidate its own quads. Meshes
// kept from earlier layouts are stale once the generation has changed and must be laid out again.
bool Fonts::Layout(std::string_view utf8, const TextStyle& style, const Rect& rect, TextMesh& out) {
  GlyphPacker& packer = Lib().packer;
  const std::uint64_t generation = packer.atlas.generation;
  packer.mayEmpty = true;
  bool ok = LayoutOnce(utf8, style, rect, out);
  // The atlas was emptied part-way: the quads placed before then point at old texels.
  if (ok && packer.atlas.generation != generation) ok = LayoutOnce(utf8, style, rect, out);
  packer.mayEmpty = true;
  return ok;
}

// Shrinking and links stay off here, so markup is laid out as literal text.
bool Fonts::Layout(std::string_view utf8, float pixelSize, bool bold, bool wrap, float spacing,
                   int alignment, const Rect& rect, TextMesh& out) {
  TextStyle style;
  style.pixelSize = pixelSize;
  style.bold = bold;
  style.wrap = wrap;
  style.lineSpacing = spacing;
  style.alignment = alignment;
  return Layout(utf8, style, rect, out);
}

bool Fonts::Layout(const Text& t, const Rect& rect, float pixelScale, TextMesh& out) {
  TextStyle style;
  // Both font sizes are scaled, so a 24 unit label at scale 1.5 asks for 36 pixels and its minimum
  // grows in step. The rect is not scaled and must already be in screen pixels.
  style.pixelSize = t.fontSize * pixelScale;
  style.bold = t.bold;
  style.wrap = t.wrap;
  style.lineSpacing = t.lineSpacing;
  style.alignment = static_cast<int>(t.alignment);
  style.shrink = t.fit == TextFit::Shrink;
  style.minPixelSize = t.minFontSize * pixelScale;
  style.links = true;
  return Layout(t.text, style, rect, out);
}

}  // namespace mc
