/*
 * Loads model data through the glTF reader, keeps loaded models by name and turns their nodes into
 * game objects. Place walks the roots, PlaceNode builds one object for a node and calls itself for
 * the children, and AddMeshes hangs a renderer object under it per primitive. Placing leaves the
 * model unchanged, so one cached copy can be placed many times with different options.
 */
#include "engine/render/ModelAsset.h"

#include <algorithm>
#include <mutex>

#include "engine/core/ContentFile.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/detail/GltfReader.h"

namespace mc {

Material ModelMaterial::ToMaterial() const {
  Material m;
  m.color = baseColor;
  // The engine adds emission x colour on top of the lighting: a part that glows as brightly
  // as its own colour (or more) is fully emissive.
  const float base = std::max({baseColor.r, baseColor.g, baseColor.b, 1e-3f});
  // Both sides are compared by their brightest channel: base 0.5 with emissive 0.25 gives 0.5. The
  // 1e-3 floor keeps a black base from dividing by zero.
  const float glow = std::max({emissive.x, emissive.y, emissive.z});
  m.emission = std::clamp(glow / base, 0.f, 1.f);
  // Smooth surfaces shine, metal more than paint.
  m.gloss = std::clamp((1.f - roughness) * (0.4f + 0.6f * metallic), 0.f, 1.f);
  return m;
}

ModelAsset ModelAsset::Read(const std::filesystem::path& file) {
  return detail::ReadGltfFile(file);
}

ModelAsset ModelAsset::Parse(const std::uint8_t* data, std::size_t size, const std::string& name) {
  return detail::ReadGltf(data, size, name);
}

ModelAsset::Ptr ModelAsset::Get(const std::string& name) {
  static std::mutex lock;
  static std::map<std::string, Ptr> cache;
  // The lock is held through the file read too, so two threads asking for one name read it once.
  // When Read throws, nothing has been stored and the next call tries again.
  std::lock_guard<std::mutex> hold(lock);
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  auto model = std::make_shared<const ModelAsset>(Read(ContentDir() / "models" / (name + ".glb")));
  cache.emplace(name, model);
  return model;
}

std::shared_ptr<const ModelTexture> ModelAsset::Texture(int index) const {
  if (index < 0 || index >= static_cast<int>(textures.size())) return nullptr;
  return textures[static_cast<std::size_t>(index)];
}

int ModelAsset::FindNode(const std::string& name) const {
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

void ModelAsset::AddMeshes(int node, GameObject* target, const PlaceOptions& options) const {
  // at() throws std::out_of_range for a bad node number, before any object is created here.
  const ModelNode& n = nodes.at(static_cast<std::size_t>(node));
  for (const ModelPrimitive& p : n.primitives) {
    ModelMaterial mat =
        p.material >= 0 ? materials[static_cast<std::size_t>(p.material)] : ModelMaterial{};
    Material look = mat.ToMaterial();
    look.baseTexture = Texture(mat.baseColorTexture);
    look.normalTexture = Texture(mat.normalTexture);
    auto it = options.recolour.find(mat.name);
    // Set after ToMaterial, so a recoloured part keeps the emission worked out from the file's
    // colour.
    if (it != options.recolour.end()) look.color = it->second;
    auto* go = GameObject::Create(n.name + ":" + (mat.name.empty() ? "default" : mat.name),
                                  &target->transform());
    MeshRenderer* r = options.skinned ? go->AddComponent<SkinnedMeshRenderer>(p.mesh, look)
                                      : go->AddComponent<MeshRenderer>(p.mesh, look);
    r->castShadows = options.castShadows;
  }
}

GameObject* ModelAsset::PlaceNode(int node, Transform* parent, const PlaceOptions& options) const {
  const ModelNode& n = nodes.at(static_cast<std::size_t>(node));
  auto* go = GameObject::Create(n.name.empty() ? "Node" : n.name, parent);
  go->transform().SetLocalPosition(n.position);
  go->transform().SetLocalRotation(n.rotation);
  go->transform().SetLocalScale(n.scale);
  AddMeshes(node, go, options);
  for (int c : n.children) {
    const std::string& child = nodes[static_cast<std::size_t>(c)].name;
    // A skipped child is not descended into, so its whole subtree goes with it.
    if (std::find(options.skip.begin(), options.skip.end(), child) == options.skip.end())
      PlaceNode(c, &go->transform(), options);
  }
  return go;
}

GameObject* ModelAsset::Place(Transform* parent, const PlaceOptions& options) const {
  GameObject* first = nullptr;
  for (int r : roots) {
    GameObject* go = PlaceNode(r, parent, options);
    // Further roots become siblings under the same parent; the caller gets the first.
    if (!first) first = go;
  }
  return first;
}

}  // namespace mc
