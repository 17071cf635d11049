#pragma once
// A model made in the art tools and stored as a glTF 2.0 binary (content/models/*.glb): its
// node hierarchy with each node's pivot, the meshes on the nodes (one per material), the
// materials and their textures. Placed into a scene it becomes a tree of game objects with the
// nodes' names, so the animation and the game's code find and turn a model's parts as they do
// any other object's.
//
// Coordinates are taken as they stand in the file (metres, Y up, +Z forward, a model's left at
// -X): the art tools write them in the game's own axes.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ModelTexture.h"

namespace mc {

class GameObject;
class Transform;

// A model file that cannot be read: the message is one line naming the file and the fault.
struct ModelError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ModelMaterial {
  std::string name;
  Color baseColor = Color::White();
  float metallic = 1.f, roughness = 1.f;
  // Emitted light (colour times strength, may exceed 1).
  Vector3 emissive{0.f};
  // Indices into ModelAsset::textures, -1 for none.
  int baseColorTexture = -1;
  int metallicRoughnessTexture = -1;
  int normalTexture = -1;
  float normalScale = 1.f;
  // The engine's material for this one: base colour and the share of emitted light.
  Material ToMaterial() const;
};

// One mesh of a node with one material. The texture coordinates and tangents are in the mesh's
// vertices, and so is the baked ambient occlusion of the vertex colours (also kept here).
struct ModelPrimitive {
  Mesh::Ptr mesh;
  int material = -1;             // index into ModelAsset::materials, -1: the default white
  std::vector<float> occlusion;  // per vertex, 0 (dark) to 1, empty without vertex colours
};

struct ModelNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  Vector3 position{0.f};
  Quaternion rotation{1.f, 0.f, 0.f, 0.f};
  Vector3 scale{1.f};
  std::vector<ModelPrimitive> primitives;
};

class ModelAsset {
 public:
  using Ptr = std::shared_ptr<const ModelAsset>;

  // Reads a .glb or .gltf file, and the images it shares with other models from its folder (a
  // relative path of plain names); a bad file throws ModelError.
  static ModelAsset Read(const std::filesystem::path& file);
  // Reads a glTF binary or JSON text held in memory, which may name no other file; `name` is the
  // file's name for messages.
  static ModelAsset Parse(const std::uint8_t* data, std::size_t size, const std::string& name);
  // content/models/<name>.glb, read once and shared.
  static Ptr Get(const std::string& name);

  std::vector<ModelNode> nodes;
  std::vector<int> roots;  // the nodes of the scene, in order
  std::vector<ModelMaterial> materials;
  std::vector<std::shared_ptr<const ModelTexture>> textures;

  // Texture `index`, null for -1 (none).
  std::shared_ptr<const ModelTexture> Texture(int index) const;
  // The node named `name` (first in file order), or -1.
  int FindNode(const std::string& name) const;

  // Material colours by material name, in place of the file's (a robot's paint, an outfit).
  using Recolour = std::map<std::string, Color>;

  struct PlaceOptions {
    Recolour recolour;
    // Robots and people draw with SkinnedMeshRenderer, everything else with MeshRenderer.
    bool skinned = false;
    bool castShadows = true;
    // Nodes left out, with everything below them (a part the builder makes its own way).
    std::vector<std::string> skip;
  };
  // Creates the scene's root nodes under `parent` (active), each a game object of the node's
  // name and pivot with its children below; a node's meshes are child objects named
  // "<node>:<material>", one renderer each. Returns the first root (nullptr for an empty model).
  GameObject* Place(Transform* parent, const PlaceOptions& options) const;
  GameObject* Place(Transform* parent) const { return Place(parent, PlaceOptions{}); }
  // Places only node `node` and what hangs below it, at the node's own pivot under `parent`.
  GameObject* PlaceNode(int node, Transform* parent, const PlaceOptions& options) const;
  // Adds node `node`'s meshes (not its children) to `target` as "<node>:<material>" objects.
  void AddMeshes(int node, GameObject* target, const PlaceOptions& options) const;
};

}  // namespace mc
