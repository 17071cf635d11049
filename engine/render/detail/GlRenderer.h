#pragma once
// The OpenGL 3.3 core forward renderer (private to the render module).
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/detail/RenderBackend.h"

namespace mc {
class Camera;
class Light;
struct TextMesh;
class Image;
class RawImage;
class Text;
class Minimap;
class MinimapMarker;
struct Color;
struct UiLayout;
struct Rect;
}  // namespace mc

namespace mc::detail {

class SdlWindow;

class GlRenderer : public RenderBackend {
 public:
  explicit GlRenderer(SdlWindow* window);
  ~GlRenderer() override;
  // False if the shaders did not build (message in the log).
  bool ok() const { return ok_; }

  bool hasGpu() const override { return true; }
  void Draw(bool clearOnly, FrameStats& stats) override;
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
  void Present(bool sync) override;

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    std::uint64_t lastUsed = 0;
  };
  struct Instance {
    Matrix4 model;
    Vector4 color;
    Vector4 params;
  };
  struct Batch {
    GpuMesh* mesh;
    std::vector<Instance> opaque;
  };
  struct Transparent {
    GpuMesh* mesh;
    Instance inst;
    float depth;
  };
  struct Program {
    GLuint id = 0;
    GLint Loc(const char* name) const { return glGetUniformLocation(id, name); }
  };

  GpuMesh* Upload(const void* meshPtr);
  void DrawCamera(Camera& cam, bool first, FrameStats& stats);
  void DrawSky(const Matrix4& viewProj);
  void RenderShadows(const Vector3& focus, const Vector3& sunDir, FrameStats& stats);
  void DrawInstances(GpuMesh& m, const std::vector<Instance>& inst, FrameStats& stats);
  void DrawParticles(Camera& cam, const Matrix4& viewProj, FrameStats& stats);
  void DrawUi(FrameStats& stats);
  void DrawImage(const Image& img, const UiLayout& l, float scale);
  void DrawRawImage(const RawImage& img, const UiLayout& l);
  GLuint PictureTexture(const RawImage& img);
  void DrawText(const Text& text, const UiLayout& l, float scale);
  void DrawGlyphs(const TextMesh& tm, const Color& c, bool links);
  void DrawMinimap(const Minimap& map, const UiLayout& l, float scale);
  void DrawMinimapLabel(const MinimapMarker& marker, Vector2 at, const Rect& map, float scale);
  void DrawDisc(Vector2 centre, float diameter, const Color& c);
  void UiQuad(const Vector2& lo, const Vector2& hi, const Vector2& uv0, const Vector2& uv1);
  GLuint AtlasTexture(const TextMesh& tm);
  bool EnsureShadowMap();
  void EvictUnused();

  SdlWindow* window_;
  bool ok_ = false;
  int width_ = 1, height_ = 1;
  std::uint64_t frame_ = 0;
  Program mesh_, depth_, sky_, particle_, ui_;
  GLuint emptyVao_ = 0;
  GLuint instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0;
  GLuint particleVao_ = 0, particleVbo_ = 0;
  std::size_t particleCapacity_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0;
  std::size_t uiCapacity_ = 0;
  std::vector<float> uiVerts_;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 1024;
  bool shadowsThisFrame_ = false;
  Matrix4 lightViewProj_{1.f};
  std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> meshes_;
  struct Atlas {
    GLuint tex = 0;
    std::uint64_t version = ~0ull;
    int w = 0, h = 0;
    std::uint64_t lastUsed = 0;
  };
  std::unordered_map<int, Atlas> atlases_;
  struct Picture {
    GLuint tex = 0;
    std::uint64_t version = ~0ull;
    int w = 0, h = 0;
    std::uint64_t lastUsed = 0;
  };
  std::unordered_map<std::uint64_t, Picture> pictures_;
  std::unordered_map<std::uint64_t, Batch> batches_;
  std::vector<Transparent> transparent_;
  std::vector<float> particleVerts_;
};

}  // namespace mc::detail
