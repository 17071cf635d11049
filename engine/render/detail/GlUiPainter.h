#pragma once
// Draws the UI (private to the render module): images as shapes with smooth edges, text from
// the glyph atlases, minimap markers, pictures of render textures, and the testers' overlay.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/detail/GlProgram.h"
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
  bool ok() const { return program_.id() != 0; }

  void DrawUi(int width, int height, const GlTargets& targets, FrameStats& stats);
  // Lets go of glyph atlases and video pictures not drawn for a while.
  void EvictUnused(std::uint64_t frame);

  struct OverlayData {
    const DevOverlay* overlay = nullptr;
    const FrameStats* frame = nullptr;  // the frame drawn last
    const PlanarReflection* reflection = nullptr;
    GLuint reflectionTexture = 0;
  };
  void DrawOverlay(int width, int height, const OverlayData& data);

 private:
  void Begin(int width, int height);
  void End();
  void Quad(const Vector2& lo, const Vector2& hi, const Vector2& uv0, const Vector2& uv1);
  void Flush(int mode, const Color& color, const Rect& shape, float radius = 0.f,
             Vector3 radial = {1.f, 0.f, 0.f});
  void DrawImage(const Image& img, const UiLayout& l, float scale);
  void DrawText(const Text& text, const UiLayout& l, float scale);
  void DrawGlyphs(const TextMesh& tm, const Color& c, bool links, const Rect& shape);
  void DrawMinimap(const Minimap& map, const UiLayout& l, float scale);
  void DrawMinimapLabel(const MinimapMarker& marker, Vector2 at, const Rect& map, float scale);
  void DrawRawImage(const RawImage& img, const UiLayout& l);
  GLuint PictureTexture(const RawImage& img);
  void DrawPicture(const RenderTextureImage& pic, const UiLayout& l, const GlTargets& targets);
  void DrawDisc(Vector2 centre, float diameter, const Color& c);
  // Overlay helpers, in pixels from the bottom left.
  void Box(const Rect& r, const Color& c, float radius = 0.f);
  void Label(const std::string& text, const Rect& r, float pixels, const Color& c);
  GLuint AtlasTexture(const TextMesh& tm);

  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0;
  GLuint blank_ = 0;  // keeps a colour texture on the unit when a shape samples nothing
  std::vector<float> verts_;
  struct Atlas {
    GLuint tex = 0;
    std::uint64_t version = ~0ull;
    int w = 0, h = 0;
    std::uint64_t lastUsed = 0;
  };
  std::unordered_map<int, Atlas> atlases_;
  // The pictures of RawImages (video frames), by their texture id.
  std::unordered_map<std::uint64_t, Atlas> pictures_;
  std::uint64_t frame_ = 0;
};

}  // namespace mc::detail
