// Model files as a damaged download or another tool may leave them: a bad one gives a
// ModelError with one short line, nothing else (no crash, no other exception, no read past a
// buffer); a good one holds only references that resolve.
#include "engine/render/ModelAsset.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace mc;
  try {
    ModelAsset m = ModelAsset::Parse(data, size, "model.glb");
    for (const ModelNode& n : m.nodes) {
      if (n.parent >= static_cast<int>(m.nodes.size())) fuzz::Finding("a parent out of range");
      for (const ModelPrimitive& p : n.primitives) {
        if (p.material >= static_cast<int>(m.materials.size()))
          fuzz::Finding("a material out of range");
        for (std::uint32_t i : p.mesh->indices)
          if (i >= p.mesh->vertices.size()) fuzz::Finding("an index past the vertices");
      }
    }
    for (const ModelMaterial& mat : m.materials)
      for (int t : {mat.baseColorTexture, mat.metallicRoughnessTexture, mat.normalTexture})
        if (t >= static_cast<int>(m.textures.size())) fuzz::Finding("a texture out of range");
  } catch (const ModelError& e) {
    std::string_view what = e.what();
    if (what.size() > 600 || what.find('\n') != std::string_view::npos)
      fuzz::Finding("an error that is not one short line");
  }
  return 0;
}
