#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace mc {

// A static triangle mesh for scenery. It does not move with a body: on an object under a
// body it is left out with a warning.
class MeshCollider : public Collider {
 public:
  // Three indices per triangle, into `vertices` (local space).
  void SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices);
  std::size_t triangleCount() const;

  detail::ShapeDesc Describe() const override;

 private:
  std::shared_ptr<const detail::ShapeDesc::MeshData> mesh_;
};

}  // namespace mc
