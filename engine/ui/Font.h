#pragma once
// Text shaping for the UI: DejaVu Sans through FreeType, the glyphs of every face and size packed
// into one grey atlas that the renderer uploads (so a whole canvas of text is one texture).
// Works without a GPU, so layout can be measured headless.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Rect.h"

namespace mc {

class Text;

// Glyphs are packed in shelves, top to bottom. Adding glyphs only writes rows at or below the
// shelf being filled, into texels nothing samples yet, so an uploader sends just those rows and
// quads laid out earlier stay right. When the atlas is full it is emptied and packed again:
// `generation` bumps, and every quad laid out before then is stale.
struct FontAtlas {
  static constexpr int kSize = 2048;
  int width = kSize, height = kSize;
  std::vector<std::uint8_t> pixels;  // one byte of coverage per texel
  std::uint64_t version = 0;         // bumps whenever glyphs are added
  std::uint64_t generation = 0;      // bumps whenever the atlas is emptied
  int shelfTop = 0;                  // rows above this stay as they are until emptied
  int usedRows = 0;                  // rows from here down are empty
  // The middle of a block of full coverage at the top left (never moved by emptying): shapes
  // drawn with text sample it, so that one shader without branches draws both.
  Vector2 whiteUv{0.f};
};

struct GlyphQuad {
  Rect screen;                 // pixels, origin bottom left
  Vector2 uv0{0.f}, uv1{0.f};  // uv0 is the glyph's top left texel
  int link = -1;               // index into TextMesh::links, or -1
};

// Where a link's words landed: one rectangle a line (the line's height, the words' width), and
// the underline under them.
struct TextLinkArea {
  std::string url;
  std::vector<Rect> rects;
  std::vector<Rect> underlines;
};

struct TextMesh {
  const FontAtlas* atlas = nullptr;
  std::vector<GlyphQuad> quads;
  std::vector<TextLinkArea> links;
  int lineCount = 0;
  Vector2 size{0.f};       // extent of the laid-out lines in pixels
  float pixelSize = 0.f;   // the size used: smaller than asked when the text was shrunk
  bool fits = true;        // the lines lie inside the rect
  bool truncated = false;  // cut short with an ellipsis
  // The union of the drawn glyphs (empty rect without glyphs).
  Rect InkBounds() const;
};

struct TextStyle {
  float pixelSize = 24.f;
  bool bold = false;
  bool wrap = true;
  float lineSpacing = 1.f;
  int alignment = 4;  // TextAnchor
  // Shrink to fit, down to minPixelSize, then cut with an ellipsis.
  bool shrink = false;
  float minPixelSize = 12.f;
  // Read <link="URL">words</link> as links.
  bool links = false;
};

class Fonts {
 public:
  // Lays `text` out in `rect` (screen pixels). False if no font could be loaded.
  static bool Layout(std::string_view utf8, const TextStyle& style, const Rect& rect,
                     TextMesh& out);
  static bool Layout(std::string_view utf8, float pixelSize, bool bold, bool wrap,
                     float lineSpacing, int alignment, const Rect& rect, TextMesh& out);
  // A label as drawn: its fit mode and links, at `pixelScale` screen pixels a layout unit.
  static bool Layout(const Text& text, const Rect& rect, float pixelScale, TextMesh& out);
  // The face (bold or regular) has a glyph of its own for `cp`: without one FreeType draws the
  // empty box of its missing glyph.
  static bool HasGlyph(char32_t cp, bool bold);
  // The text a player reads: link markup taken out.
  static std::string PlainText(std::string_view utf8);
  // The atlas every TextMesh points at (with its block of full coverage even before any text).
  static const FontAtlas& Atlas();
  // Where the fonts are read from (DejaVu Sans by default).
  static inline std::string regularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static inline std::string boldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

// UTF-8 to code points; broken sequences read as U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view s);

}  // namespace mc
