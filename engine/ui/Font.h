#pragma once
// Text shaping for the UI: DejaVu Sans through FreeType, glyphs packed into grey atlases that
// the renderer uploads. Works without a GPU, so layout can be measured headless.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Rect.h"

namespace mc {

class Text;

struct FontAtlas {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // one byte of coverage per texel
  std::uint64_t version = 0;         // bumps whenever glyphs are added
  int id = 0;                        // identity for the renderer's texture cache
};

struct GlyphQuad {
  Rect screen;                 // pixels, origin bottom left
  Vector2 uv0{0.f}, uv1{0.f};  // uv0 is the glyph's top left texel
};

struct TextMesh {
  const FontAtlas* atlas = nullptr;
  std::vector<GlyphQuad> quads;
  int lineCount = 0;
  Vector2 size{0.f};  // extent of the laid-out text in pixels
};

class Fonts {
 public:
  // Lays `text` out in `rect` (screen pixels) at `pixelSize`. False if no font could be loaded.
  static bool Layout(std::string_view utf8, float pixelSize, bool bold, bool wrap,
                     float lineSpacing, int alignment, const Rect& rect, TextMesh& out);
  static bool Layout(const Text& text, const Rect& rect, float pixelScale, TextMesh& out);
  // Where the fonts are read from (DejaVu Sans by default).
  static inline std::string regularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static inline std::string boldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

// UTF-8 to code points; broken sequences read as U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view s);

}  // namespace mc
