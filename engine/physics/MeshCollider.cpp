/*
 * Holds a triangle mesh as shared, constant data. SetMesh builds a new block instead of editing
 * the old one, so descriptions handed out earlier keep their mesh.
 */
#include "engine/physics/MeshCollider.h"

namespace mc {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices) {
  auto data = std::make_shared<detail::ShapeDesc::MeshData>();
  data->vertices = std::move(vertices);
  data->indices = std::move(indices);
  mesh_ = std::move(data);
  ShapeChanged();
}

std::size_t MeshCollider::triangleCount() const {
  return mesh_ ? mesh_->indices.size() / 3 : 0;
}

detail::ShapeDesc MeshCollider::Describe() const {
  detail::ShapeDesc d;
  d.kind = detail::ShapeDesc::Kind::Mesh;
  d.mesh = mesh_;
  return d;
}

}  // namespace mc
