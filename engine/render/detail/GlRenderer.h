#pragma once
// The OpenGL 3.3 core / ES 3.0 forward renderer (private to the render module).
//
// One frame: gather every live mesh renderer with its world bounds once; draw the cameras that
// draw into textures; bring the sun's shadow map up to date (GlShadowMaps); draw each planar
// reflection the screen camera can see, mirrored into its texture; then the screen cameras and
// the UI, the screen's cameras through the post pass (GlPostProcess). Every view culls by its
// frustum, by distance (what lies wholly in the fog is not drawn) and, for reflections, by size,
// and draws its opaque meshes as instanced batches, the nearest batch first and each batch near to
// far, with one upload of instance data per view; each mesh at the level of detail its size on
// screen asks for (MeshLods).
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/detail/GlEffects.h"
#include "engine/render/detail/GlInstances.h"
#include "engine/render/detail/GlMaterialTextures.h"
#include "engine/render/detail/GlMeshCache.h"
#include "engine/render/detail/GlOverdraw.h"
#include "engine/render/detail/GlPartGroups.h"
#include "engine/render/detail/GlPostProcess.h"
#include "engine/render/detail/GlProgram.h"
#include "engine/render/detail/GlScene.h"
#include "engine/render/detail/GlShadowMaps.h"
#include "engine/render/detail/GlTargets.h"
#include "engine/render/detail/GlUiPainter.h"
#include "engine/render/detail/RenderBackend.h"

namespace mc {
class Camera;
class PlanarReflection;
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
  void SetProfiling(bool on) override { profiling_ = on; }
  void SetDevOverlay(const DevOverlay* overlay) override { overlay_ = overlay; }
  void SetErrorChecks(bool on) override { checkErrors_ = on; }

 private:
  struct Sun {
    Vector3 direction{0.f, -1.f, 0.f};
    Vector3 color{0.f};
    float shadowStrength = 0.f;
    bool shadows = false;
  };
  // A reflection drawn this frame, for the surfaces that show it.
  struct DrawnReflection {
    const PlanarReflection* reflection = nullptr;
    GLuint texture = 0;
    Vector2 size{1.f};
  };

  void CollectScene(FrameStats& stats);
  View CameraView(Camera& cam, int width, int height) const;
  void DrawView(const View& view, FrameStats& stats, const PlanarReflection* mirror = nullptr);
  void SetLighting(GlProgram& program, const View& view);
  void DrawSky(const View& view);
  void DrawTransparent(const View& view, std::size_t firstInstance, FrameStats& stats);
  void DrawReflections(const View& screen, FrameStats& stats);
  const DrawnReflection* ReflectionOf(const PlanarReflection* r) const;
  // Starts the next pass: adds the draws since the last mark to `draws`, and the time since
  // it (GPU finished) to `slot` when profiling.
  void Mark(float* slot, int* draws, FrameStats& stats);

  SdlWindow* window_;
  bool ok_ = false;
  int width_ = 1, height_ = 1;
  std::uint64_t frame_ = 0;
  GlProgram mesh_, meshParts_, water_, depth_, depthParts_, sky_;
  GLuint emptyVao_ = 0;
  GlInstances instances_;
  GlMeshCache meshes_;
  GlPartGroups groups_;
  GlMaterialTextures materials_;
  GlShadowMaps shadows_;
  GlTargets targets_;
  GlEffects effects_;
  GlUiPainter ui_;
  GlOverdraw overdraw_;
  GlPostProcess post_;

  Sun sun_;
  bool shadowsThisFrame_ = false;
  // The screen's cameras draw into the post pass's HDR target: emissives shine past white.
  bool glow_ = false;
  std::vector<SceneItem> items_;
  // Per view: what it draws, and the instances it uploads.
  struct Visible {
    const SceneItem* item;
    float depth;
    int lod;
    // Some of a group's parts: this range of its indices (count 0: the whole level).
    std::uint32_t indexFirst = 0, indexCount = 0;
  };
  std::vector<Visible> opaque_, transparent_;
  std::vector<Instance> upload_;
  std::unordered_map<int, RenderTexture::Ptr> reflectionTextures_;
  std::vector<DrawnReflection> drawnReflections_;
  // Whether each reflecting surface showed on screen, as the GPU counted it (a frame late).
  struct Seen {
    GLuint query = 0;
    bool pending = false;
    bool visible = true;
  };
  std::unordered_map<int, Seen> reflectionsSeen_;
  // True unless the surface was wholly hidden (behind buildings) when last counted.
  bool LastSeen(const PlanarReflection& r);

  bool profiling_ = false;
  bool checkErrors_ = false;
  double markTime_ = 0.0;
  int markDraws_ = 0;
  const DevOverlay* overlay_ = nullptr;
  FrameStats lastStats_;
};

}  // namespace mc::detail
