#pragma once
// Draws the UI (private to the render module): images as shapes with smooth edges, text from
// the glyph atlas, minimap markers, pictures of render textures, and the testers' overlay, all
// gathered into a few draws by its batch.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/detail/GlUiBatch.h"
#include "engine/ui/Rect.h"

namespace mc {
class DevOverlay;
class Image;
class Minimap;
class MinimapMarker;
class PlanarReflection;
class RawImage;
class RenderTextureImage;
class Text;
struct TextMesh;
struct UiLayout;
}  // namespace mc

namespace mc::detail {

class GlTargets;
struct FrameStats;

class GlUiPainter {
 public:
  GlUiPainter();
  GlUiPainter(const GlUiPainter&) = delete;
  GlUiPainter& operator=(const GlUiPainter&) = delete;
  ~GlUiPainter();
  bool ok() const { return batch_.ok(); }

  void DrawUi(int width, int height, const GlTargets& targets, FrameStats& stats);
  // Lets go of video pictures not drawn for a while.
  void EvictUnused(std::uint64_t frame);

  struct OverlayData {
    const DevOverlay* overlay = nullptr;
    const FrameStats* frame = nullptr;  // the frame drawn last
    const PlanarReflection* reflection = nullptr;
    GLuint reflectionTexture = 0;
  };
  void DrawOverlay(int width, int height, const OverlayData& data);

 private:
  using Style = GlUiBatch::Style;
  void Shape(const Rect& quad, const Style& style);
  void DrawImage(const Image& img, const UiLayout& l, float scale);
  void DrawText(const Text& text, const UiLayout& l, float scale);
  void DrawGlyphs(const TextMesh& tm, const Color& c, bool links, const Rect& shape);
  void DrawMinimap(const Minimap& map, const UiLayout& l, float scale);
  void DrawMinimapLabel(const MinimapMarker& marker, const Rect& box, float scale);
  void DrawRawImage(const RawImage& img, const UiLayout& l);
  GLuint PictureTexture(const RawImage& img);
  void DrawPicture(const RenderTextureImage& pic, const UiLayout& l, const GlTargets& targets);
  void DrawPictureQuad(GLuint texture, const Rect& r, const Color& c, bool bottomUp);
  void DrawDisc(Vector2 centre, float diameter, const Color& c);
  // Overlay helpers, in pixels from the bottom left.
  void Box(const Rect& r, const Color& c, float radius = 0.f);
  void Label(const std::string& text, const Rect& r, float pixels, const Color& c);

  GlUiBatch batch_;
  // The pictures of RawImages (video frames), by their texture id.
  struct Picture {
    GLuint tex = 0;
    std::uint64_t version = ~0ull;
    int w = 0, h = 0;
    std::uint64_t lastUsed = 0;
  };
  std::unordered_map<std::uint64_t, Picture> pictures_;
  std::uint64_t frame_ = 0;
};

}  // namespace mc::detail
