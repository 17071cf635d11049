#pragma once
// The mesh groups of a frame (private to the render module): each live MeshGroup's opaque part
// renderers become one scene item, whose mesh joins the parts' meshes (GlMeshCache keeps one
// per set of part meshes) and whose instance points at its parts' transforms and materials in
// a float texture filled once a frame. A shader built with PARTS reads them there: every group
// of the same parts then draws in one instanced draw however many parts it has.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/detail/GlInstances.h"
#include "engine/render/detail/GlScene.h"

namespace mc {
class GameObject;
class Mesh;
class MeshGroup;
class MeshRenderer;
}  // namespace mc

namespace mc::detail {

class GlMeshCache;

class GlPartGroups {
 public:
  // Texels across the parts texture; each part takes kTexelsPerPart in a row.
  static constexpr int kTexelsPerPart = 6;
  static constexpr int kPartsPerRow = 256;
  static constexpr int kWidth = kTexelsPerPart * kPartsPerRow;

  GlPartGroups() = default;
  GlPartGroups(const GlPartGroups&) = delete;
  GlPartGroups& operator=(const GlPartGroups&) = delete;
  ~GlPartGroups();

  // Starts a frame: the live groups of the current world.
  void Begin(const std::vector<MeshGroup*>& groups);
  // Takes `part` (its scene item as drawn alone) into its group when it belongs to one and can
  // be drawn with it: opaque, casting shadows, not a reflecting surface, on the layer of the
  // group's first part. False: it is drawn on its own.
  bool Take(const SceneItem& part);
  // One scene item per group with parts, appended to `items`, and the parts' data uploaded.
  void Finish(GlMeshCache& meshes, std::uint64_t frame, std::vector<SceneItem>& items);
  // Puts the parts texture on its unit.
  void Bind() const;
  int partsThisFrame() const { return parts_; }

 private:
  struct Group {
    MeshGroup* group = nullptr;
    unsigned layerBit = 1;
    std::vector<SceneItem> parts;
  };
  Group* GroupOf(const MeshRenderer& part);

  std::unordered_map<const GameObject*, std::size_t> byObject_;
  std::vector<Group> groups_;
  std::vector<Vector4> partData_;
  std::vector<const Mesh*> meshes_;
  GLuint texture_ = 0;
  int rows_ = 0;
  int parts_ = 0;
};

}  // namespace mc::detail
