// Models from glTF files: a small binary written here is read back whole (hierarchy, pivots,
// materials, vertex data, textures with their mip chain) and placed as game objects; broken
// files fail with one line naming the file; the committed models all read and carry the parts
// the game drives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/ContentFile.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "tests/support/TestWorld.h"

namespace mc {
namespace {

using nlohmann::json;

// A 4 x 2 RGBA PNG: red, green, blue, white / black, grey, magenta, cyan.
const std::vector<std::uint8_t> kPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x7f,
    0xa8, 0x7d, 0x63, 0x00, 0x00, 0x00, 0x1e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x1d, 0xc1,
    0x01, 0x0d, 0x00, 0x00, 0x0c, 0xc2, 0xb0, 0x89, 0x45, 0x2c, 0xae, 0xf6, 0x87, 0x16, 0xc1,
    0xc5, 0xe1, 0x99, 0xc4, 0x52, 0x69, 0x3d, 0x26, 0xe1, 0x12, 0x3f, 0xd3, 0xc8, 0x88, 0x36,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A glTF file under construction: JSON plus one binary buffer, written as a .glb.
struct Gltf {
  json doc;
  std::vector<std::uint8_t> bin;

  int View(const void* data, std::size_t size) {
    while (bin.size() % 4) bin.push_back(0);
    const std::size_t at = bin.size();
    bin.resize(at + size);
    std::memcpy(bin.data() + at, data, size);
    doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", at}, {"byteLength", size}});
    return static_cast<int>(doc["bufferViews"].size()) - 1;
  }
  template <class T>
  int Accessor(const std::vector<T>& v, int components, const char* type, int componentType,
               bool normalized = false) {
    int view = View(v.data(), v.size() * sizeof(T));
    json a = {{"bufferView", view},
              {"componentType", componentType},
              {"count", v.size() / static_cast<std::size_t>(components)},
              {"type", type}};
    if (normalized) a["normalized"] = true;
    doc["accessors"].push_back(a);
    return static_cast<int>(doc["accessors"].size()) - 1;
  }

  std::vector<std::uint8_t> Glb() {
    json d = doc;
    while (bin.size() % 4) bin.push_back(0);
    if (!d.contains("buffers")) d["buffers"] = json::array({{{"byteLength", bin.size()}}});
    std::string text = d.dump();
    while (text.size() % 4) text.push_back(' ');
    std::vector<std::uint8_t> out;
    auto u32 = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    out.reserve(12 + 8 + text.size() + 8 + bin.size());
    u32(0x46546C67);  // glTF
    u32(2);
    u32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
    u32(static_cast<std::uint32_t>(text.size()));
    u32(0x4E4F534A);  // JSON
    out.insert(out.end(), text.begin(), text.end());
    u32(static_cast<std::uint32_t>(bin.size()));
    u32(0x004E4942);  // BIN
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
  }
};

// A unit cube (flat faces, counter-clockwise from outside as glTF winds), a grey vertex
// colour on its lower half, texture coordinates across each face (u along the face's `u` axis,
// v along its `v`, but u mirrored on the -X face); two nodes, "Robot" with child "arm" at a
// pivot; two materials.
Gltf Sample() {
  Gltf g;
  g.doc["asset"] = {{"version", "2.0"}};
  std::vector<float> pos, nrm, uvs;
  std::vector<std::uint16_t> col;
  std::vector<std::uint16_t> idx;
  const float axes[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (auto& n : axes) {
    glm::vec3 N{n[0], n[1], n[2]};
    glm::vec3 u = std::abs(N.y) > 0.5f ? glm::vec3{1, 0, 0} : glm::vec3{0, 1, 0};
    glm::vec3 v = glm::cross(N, u);
    const std::uint16_t base = static_cast<std::uint16_t>(pos.size() / 3);
    for (auto [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
      glm::vec3 p = 0.5f * (N + static_cast<float>(a) * u + static_cast<float>(b) * v);
      pos.insert(pos.end(), {p.x, p.y, p.z});
      nrm.insert(nrm.end(), {N.x, N.y, N.z});
      const std::uint16_t c = p.y < 0 ? 32768 : 65535;
      col.insert(col.end(), {c, c, c, 65535});
      const float u = (static_cast<float>(a) + 1.f) * 0.5f;
      uvs.insert(uvs.end(), {n[0] < 0 ? 1.f - u : u, (static_cast<float>(b) + 1.f) * 0.5f});
    }
    // u x v = N: (-1,-1) (1,-1) (1,1) runs counter-clockwise seen from outside.
    idx.insert(idx.end(),
               {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                base, static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)});
  }
  int p = g.Accessor(pos, 3, "VEC3", 5126);
  g.doc["accessors"][p]["min"] = {-0.5, -0.5, -0.5};
  g.doc["accessors"][p]["max"] = {0.5, 0.5, 0.5};
  int n = g.Accessor(nrm, 3, "VEC3", 5126);
  int c = g.Accessor(col, 4, "VEC4", 5123, true);
  int t = g.Accessor(uvs, 2, "VEC2", 5126);
  int i = g.Accessor(idx, 1, "SCALAR", 5123);
  g.doc["meshes"] = {
      {{"name", "cube"},
       {"primitives",
        {{{"attributes", {{"POSITION", p}, {"NORMAL", n}, {"COLOR_0", c}, {"TEXCOORD_0", t}}},
          {"indices", i},
          {"material", 0}},
         {{"attributes", {{"POSITION", p}}}, {"indices", i}, {"material", 1}}}}}};
  int png = g.View(kPng.data(), kPng.size());
  g.doc["images"] = {{{"bufferView", png}, {"mimeType", "image/png"}}};
  g.doc["textures"] = {{{"source", 0}}};
  g.doc["materials"] = {
      {{"name", "body"},
       {"pbrMetallicRoughness",
        {{"baseColorFactor", {0.2, 0.4, 0.8, 1.0}},
         {"metallicFactor", 0.3},
         {"roughnessFactor", 0.6},
         {"baseColorTexture", {{"index", 0}}}}},
       {"normalTexture", {{"index", 0}, {"scale", 0.5}}}},
      {{"name", "glow"},
       {"pbrMetallicRoughness", {{"baseColorFactor", {0.3, 0.8, 1.0, 1.0}}}},
       {"emissiveFactor", {0.3, 0.8, 1.0}},
       {"extensions", {{"KHR_materials_emissive_strength", {{"emissiveStrength", 4.0}}}}}}};
  g.doc["extensionsUsed"] = {"KHR_materials_emissive_strength"};
  g.doc["nodes"] = {{{"name", "Robot"}, {"children", {1}}},
                    {{"name", "arm"},
                     {"mesh", 0},
                     {"translation", {0.5, 1.2, 0.0}},
                     {"rotation", {0.0, 0.7071068, 0.0, 0.7071068}}}};
  g.doc["scenes"] = {{{"nodes", {0}}}};
  g.doc["scene"] = 0;
  return g;
}

ModelAsset Parse(const std::vector<std::uint8_t>& bytes, const std::string& name = "sample.glb") {
  return ModelAsset::Parse(bytes.data(), bytes.size(), name);
}

float SignedVolume(const Mesh& m) {
  double v = 0;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3)
    v += glm::dot(m.vertices[m.indices[i]].position,
                  glm::cross(m.vertices[m.indices[i + 1]].position,
                             m.vertices[m.indices[i + 2]].position)) /
         6.0;
  return static_cast<float>(v);
}

TEST(ModelAssetTest, ReadsHierarchyPivotsMaterialsAndMeshes) {
  ModelAsset m = Parse(Sample().Glb());
  ASSERT_EQ(m.nodes.size(), 2u);
  ASSERT_EQ(m.roots, std::vector<int>{0});
  EXPECT_EQ(m.nodes[0].name, "Robot");
  EXPECT_EQ(m.FindNode("arm"), 1);
  EXPECT_EQ(m.FindNode("leg"), -1);
  const ModelNode& arm = m.nodes[1];
  EXPECT_EQ(arm.parent, 0);
  EXPECT_EQ(m.nodes[0].children, std::vector<int>{1});
  EXPECT_NEAR(arm.position.y, 1.2f, 1e-6f);
  // glTF's x, y, z, w: a quarter turn about Y.
  EXPECT_NEAR(glm::degrees(glm::angle(arm.rotation)), 90.f, 1e-3f);
  EXPECT_NEAR(glm::axis(arm.rotation).y, 1.f, 1e-4f);

  ASSERT_EQ(arm.primitives.size(), 2u);
  const Mesh& cube = *arm.primitives[0].mesh;
  EXPECT_EQ(cube.vertices.size(), 24u);
  EXPECT_EQ(cube.indices.size(), 36u);
  // The engine's meshes wind the way glTF does: the cube encloses a positive volume.
  EXPECT_NEAR(SignedVolume(cube), 1.f, 1e-4f);
  EXPECT_NEAR(SignedVolume(*Mesh::Box()), 1.f, 1e-4f);
  EXPECT_NEAR(cube.boundsRadius(), std::sqrt(3.f) / 2, 1e-4f);
  // Vertex colours are the baked occlusion: darker on the lower half.
  const auto& ao = arm.primitives[0].occlusion;
  ASSERT_EQ(ao.size(), 24u);
  // ... and it is in the mesh's vertices for the shader, through a combine too.
  Mesh::Ptr combined = Mesh::Combine({{arm.primitives[0].mesh, Matrix4{1.f}}});
  for (std::size_t i = 0; i < 24; ++i) {
    EXPECT_NEAR(ao[i], cube.vertices[i].position.y < 0 ? 0.5f : 1.f, 1e-3f);
    EXPECT_EQ(cube.vertices[i].occlusion, ao[i]);
    EXPECT_EQ(combined->vertices[i].occlusion, ao[i]);
  }
  // The second primitive has no normals in the file: they come smooth from the faces, pointing
  // out of the cube.
  const Mesh& plain = *arm.primitives[1].mesh;
  for (const auto& v : plain.vertices) EXPECT_GT(glm::dot(v.normal, v.position), 0.f);
  EXPECT_TRUE(arm.primitives[1].occlusion.empty());
  EXPECT_EQ(plain.vertices[0].occlusion, 1.f);  // without vertex colours: open

  ASSERT_EQ(m.materials.size(), 2u);
  const ModelMaterial& body = m.materials[0];
  EXPECT_EQ(body.name, "body");
  EXPECT_NEAR(body.baseColor.b, 0.8f, 1e-6f);
  EXPECT_NEAR(body.metallic, 0.3f, 1e-6f);
  EXPECT_NEAR(body.roughness, 0.6f, 1e-6f);
  EXPECT_EQ(body.baseColorTexture, 0);
  EXPECT_EQ(body.normalTexture, 0);
  EXPECT_NEAR(body.normalScale, 0.5f, 1e-6f);
  EXPECT_EQ(body.ToMaterial().emission, 0.f);
  // Gloss from roughness and metal: the half-rough, slightly metallic body shines a little; a
  // material that keeps glTF's defaults (fully rough) not at all.
  EXPECT_NEAR(body.ToMaterial().gloss, 0.4f * (0.4f + 0.6f * 0.3f), 1e-5f);
  EXPECT_EQ(m.materials[1].ToMaterial().gloss, 0.f);
  // The emissive strength extension multiplies the emitted colour; the engine's material is
  // then fully emissive.
  const ModelMaterial& glow = m.materials[1];
  EXPECT_NEAR(glow.emissive.z, 4.f, 1e-5f);
  EXPECT_EQ(glow.ToMaterial().emission, 1.f);
}

// The direction of growing u on each face of the sample cube (the axis its coordinates follow).
Vector3 FaceU(const Vector3& n) {
  const Vector3 u = std::abs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
  return n.x < -0.5f ? -u : u;
}

TEST(ModelAssetTest, ReadsTextureCoordinatesAndBuildsTangentsWhereTheFileHasNone) {
  ModelAsset m = Parse(Sample().Glb());
  const Mesh& cube = *m.nodes[1].primitives[0].mesh;
  ASSERT_EQ(cube.vertices.size(), 24u);
  for (const MeshVertex& v : cube.vertices) {
    SCOPED_TRACE(testing::Message() << "normal " << v.normal.x << " " << v.normal.y << " "
                                    << v.normal.z << ", uv " << v.uv.x << " " << v.uv.y);
    EXPECT_TRUE(v.uv.x == 0.f || v.uv.x == 1.f);
    EXPECT_TRUE(v.uv.y == 0.f || v.uv.y == 1.f);
    // Each tangent follows growing u along its face, at right angles to the normal.
    const Vector3 t{v.tangent};
    EXPECT_NEAR(glm::length(t), 1.f, 1e-4f);
    EXPECT_NEAR(glm::dot(t, FaceU(v.normal)), 1.f, 1e-4f);
    // The bitangent (normal x tangent, times w) follows growing v: on the face whose u runs
    // mirrored, w turns to -1.
    const Vector3 faceV =
        glm::cross(v.normal, std::abs(v.normal.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0});
    EXPECT_NEAR(glm::dot(glm::cross(v.normal, t) * v.tangent.w, faceV), 1.f, 1e-4f);
    EXPECT_EQ(v.tangent.w, v.normal.x < -0.5f ? -1.f : 1.f);
  }
  // Coordinates and tangents go through a combine with the surface: turned with it, and a
  // mirror flips the handedness.
  const Matrix4 mirror = glm::scale(Matrix4{1.f}, Vector3{-1.f, 1.f, 1.f});
  Mesh::Ptr turned = Mesh::Combine({{m.nodes[1].primitives[0].mesh, mirror}});
  for (std::size_t i = 0; i < 24; ++i) {
    EXPECT_EQ(turned->vertices[i].uv, cube.vertices[i].uv);
    EXPECT_NEAR(turned->vertices[i].tangent.x, -cube.vertices[i].tangent.x, 1e-5f);
    EXPECT_EQ(turned->vertices[i].tangent.w, -cube.vertices[i].tangent.w);
  }
  // A primitive without texture coordinates keeps the default ones.
  for (const MeshVertex& v : m.nodes[1].primitives[1].mesh->vertices) {
    EXPECT_EQ(v.uv, Vector2{0.f});
    EXPECT_EQ(v.tangent, (Vector4{1.f, 0.f, 0.f, 1.f}));
  }
}

// The sample cube with its normals stored as whole numbers of `componentType` (normalized
// bytes or shorts, each element padded to four bytes as vertex data must be), its colours as
// normalized bytes (three or four to a vertex) and its indices as bytes, as the quantised meshes
// store them.
Gltf CompactSample(int normalType, int colourComponents, bool normalsNormalized = true,
                   std::size_t normalCount = 24) {
  Gltf g = Sample();
  auto floats = [&](int accessor) {
    const auto& a = g.doc["accessors"][accessor];
    const auto& v = g.doc["bufferViews"][a["bufferView"].get<int>()];
    std::vector<float> out(v["byteLength"].get<std::size_t>() / 4);
    std::memcpy(out.data(), g.bin.data() + v["byteOffset"].get<std::size_t>(), out.size() * 4);
    return out;
  };
  auto& attributes = g.doc["meshes"][0]["primitives"][0]["attributes"];
  const std::vector<float> normals = floats(attributes["NORMAL"].get<int>());
  auto pack = [&](auto whole) {
    using T = decltype(whole);
    const float top = static_cast<float>(std::numeric_limits<T>::max());
    std::vector<T> packed;
    for (std::size_t i = 0; i < normalCount; ++i)
      for (int c = 0; c < 4; ++c)
        packed.push_back(c < 3 ? static_cast<T>(std::lround(normals[i * 3 + c] * top)) : T{0});
    const int a = g.Accessor(packed, 4, "VEC3", normalType, normalsNormalized);
    // Three components and a pad: four bytes a normal in bytes, eight in shorts.
    g.doc["bufferViews"][g.doc["accessors"][a]["bufferView"].get<int>()]["byteStride"] =
        4 * sizeof(T);
    return a;
  };
  const int n = normalType == 5120 ? pack(std::int8_t{}) : pack(std::int16_t{});
  attributes["NORMAL"] = n;

  std::vector<std::uint8_t> colours;
  for (int i = 0; i < 24; ++i) {
    const float y = floats(attributes["POSITION"].get<int>())[static_cast<std::size_t>(i) * 3 + 1];
    for (int c = 0; c < 4; ++c) colours.push_back(c < colourComponents ? (y < 0 ? 128 : 255) : 0);
  }
  int col = g.Accessor(colours, 4, colourComponents == 3 ? "VEC3" : "VEC4", 5121, true);
  g.doc["bufferViews"][g.doc["accessors"][col]["bufferView"].get<int>()]["byteStride"] = 4;
  attributes["COLOR_0"] = col;

  std::vector<std::uint8_t> indices;
  for (int face = 0; face < 6; ++face)
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint8_t>(face * 4 + k));
  g.doc["meshes"][0]["primitives"][0]["indices"] = g.Accessor(indices, 1, "SCALAR", 5121);
  g.doc["extensionsUsed"].push_back("KHR_mesh_quantization");
  g.doc["extensionsRequired"] = {"KHR_mesh_quantization"};
  return g;
}

// The sample with its image in a file of its own, named by `uri` from the model's folder.
Gltf SharedImageSample(const std::string& uri) {
  Gltf g = Sample();
  g.doc["images"] = {{{"uri", uri}, {"mimeType", "image/png"}}};
  return g;
}

TEST(ModelAssetTest, CompactVertexDataReadsAsTheFloatsItStandsFor) {
  const ModelAsset wide = Parse(Sample().Glb());
  const Mesh& expected = *wide.nodes[1].primitives[0].mesh;
  struct Case {
    const char* what;
    int normalType, colourComponents;
  } cases[] = {
      {"byte normals, four byte colours", 5120, 4},
      {"byte normals, three byte colours", 5120, 3},
      {"short normals", 5122, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ModelAsset m = Parse(CompactSample(c.normalType, c.colourComponents).Glb());
    const ModelPrimitive& p = m.nodes[1].primitives[0];
    ASSERT_EQ(p.mesh->vertices.size(), expected.vertices.size());
    EXPECT_EQ(p.mesh->indices, expected.indices);
    for (std::size_t i = 0; i < expected.vertices.size(); ++i) {
      const MeshVertex &v = p.mesh->vertices[i], &w = expected.vertices[i];
      EXPECT_NEAR(glm::distance(v.normal, w.normal), 0.f, 1e-6f);
      EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-6f);
      // The byte colour's half grey is 128 of 255, a hair off the short's.
      EXPECT_NEAR(v.occlusion, w.occlusion, 1.f / 255.f);
      EXPECT_EQ(v.tangent, w.tangent);
    }
  }
  // A byte at the very bottom (-128) reads as -1, as glTF clamps it: against a 127 the normal
  // leans at exactly 45 degrees.
  Gltf g = CompactSample(5120, 4);
  const int normals = g.doc["meshes"][0]["primitives"][0]["attributes"]["NORMAL"];
  const std::size_t at =
      g.doc["bufferViews"][g.doc["accessors"][normals]["bufferView"].get<int>()]["byteOffset"];
  const std::int8_t bytes[4] = {-128, 127, 0, 0};
  std::memcpy(g.bin.data() + at, bytes, sizeof bytes);
  const Vector3 leaning = Parse(g.Glb()).nodes[1].primitives[0].mesh->vertices[0].normal;
  EXPECT_NEAR(leaning.x, -std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(leaning.y, std::sqrt(0.5f), 1e-6f);
}

TEST(ModelAssetTest, TangentsInTheFileAreReadAsTheyStand) {
  Gltf g = Sample();
  // Every tangent against growing u, left-handed: kept so (not rebuilt from the coordinates).
  std::vector<float> tangents;
  const auto& normals = g.doc["accessors"][1];
  ASSERT_EQ(normals["count"], 24);
  for (int face = 0; face < 6; ++face) {
    const float axes[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const Vector3 u = -FaceU({axes[face][0], axes[face][1], axes[face][2]});
    for (int k = 0; k < 4; ++k) tangents.insert(tangents.end(), {u.x, u.y, u.z, -1.f});
  }
  g.doc["meshes"][0]["primitives"][0]["attributes"]["TANGENT"] =
      g.Accessor(tangents, 4, "VEC4", 5126);
  ModelAsset m = Parse(g.Glb());
  for (const MeshVertex& v : m.nodes[1].primitives[0].mesh->vertices) {
    EXPECT_NEAR(glm::dot(Vector3{v.tangent}, -FaceU(v.normal)), 1.f, 1e-4f);
    EXPECT_EQ(v.tangent.w, -1.f);
  }
}

TEST(ModelAssetTest, TexturesCarryTheirWholeMipChain) {
  ModelAsset m = Parse(Sample().Glb());
  ASSERT_EQ(m.textures.size(), 1u);
  const auto& levels = m.textures[0]->levels;
  ASSERT_EQ(levels.size(), 3u);  // 4 x 2, 2 x 1, 1 x 1
  EXPECT_EQ(levels[0].width, 4);
  EXPECT_EQ(levels[0].height, 2);
  EXPECT_EQ(levels[1].width, 2);
  EXPECT_EQ(levels[1].height, 1);
  EXPECT_EQ(levels[2].width, 1);
  EXPECT_EQ(levels[2].height, 1);
  // Level 0 is the image as stored: the first pixel red, the last cyan.
  EXPECT_EQ(levels[0].rgba[0], 255);
  EXPECT_EQ(levels[0].rgba[1], 0);
  EXPECT_EQ(levels[0].rgba[7 * 4 + 1], 200);
  // Level 1's first texel averages red, green, black and grey.
  EXPECT_EQ(levels[1].rgba[0], (255 + 0 + 0 + 100 + 2) / 4);
  EXPECT_EQ(levels[1].rgba[1], (0 + 255 + 0 + 100 + 2) / 4);
  EXPECT_EQ(levels[1].rgba[3], 255);
}

TEST(ModelAssetTest, PlacesNodesAsGameObjectsWithTheirPivotsAndMeshes) {
  test::TestWorld tw;
  ModelAsset m = Parse(Sample().Glb());
  auto* holder = GameObject::Create("Holder");
  ModelAsset::PlaceOptions options;
  options.recolour = {{"body", Color{1.f, 0.f, 0.f, 1.f}}};
  options.skinned = true;
  GameObject* robot = m.Place(&holder->transform(), options);
  ASSERT_NE(robot, nullptr);
  EXPECT_EQ(robot->name, "Robot");
  Transform* arm = holder->transform().Find("Robot/arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_NEAR(arm->localPosition().y, 1.2f, 1e-6f);
  Transform* body = arm->Find("arm:body");
  Transform* glow = arm->Find("arm:glow");
  ASSERT_NE(body, nullptr);
  ASSERT_NE(glow, nullptr);
  auto* bodyRenderer = body->gameObject()->GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(bodyRenderer, nullptr);
  EXPECT_EQ(bodyRenderer->material.color, (Color{1.f, 0.f, 0.f, 1.f}));  // recoloured
  auto* glowRenderer = glow->gameObject()->GetComponent<MeshRenderer>();
  ASSERT_NE(glowRenderer, nullptr);
  EXPECT_NEAR(glowRenderer->material.color.g, 0.8f, 1e-6f);  // not named: the file's colour
  EXPECT_EQ(glowRenderer->material.emission, 1.f);
  // The node without meshes has no renderer of its own.
  EXPECT_EQ(robot->GetComponent<MeshRenderer>(), nullptr);

  // A skipped node stays out with what hangs below it; the rest is placed as before.
  options.skip = {"arm"};
  GameObject* bare = m.Place(&holder->transform(), options);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->transform().Find("arm"), nullptr);
}

TEST(ModelAssetTest, BrokenFilesFailWithOneLineNamingTheFile) {
  auto breaking = [](auto change) {
    Gltf g = Sample();
    change(g);
    return g.Glb();
  };
  std::vector<std::uint8_t> truncated = Sample().Glb();
  truncated.resize(truncated.size() / 2);
  std::vector<std::uint8_t> garbage(64, 0x5a);
  const std::string notGltf = "{\"hello\": 1}";
  auto uvs = [](Gltf& g, std::vector<float> data, const char* type) {
    g.doc["meshes"][0]["primitives"][0]["attributes"]["TEXCOORD_0"] =
        g.Accessor(data, type[3] - '0', type, 5126);
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* names = nullptr;  // what the line must name, beside the file
  } cases[] = {
      {"empty", {}},
      {"garbage", garbage},
      {"json that is no glTF", {notGltf.begin(), notGltf.end()}},
      {"truncated", truncated},
      {"an index past the vertices", breaking([](Gltf& g) {
         std::vector<std::uint16_t> bad(36, 99);
         g.doc["meshes"][0]["primitives"][0]["indices"] = g.Accessor(bad, 1, "SCALAR", 5123);
       })},
      {"an accessor past its buffer",
       breaking([](Gltf& g) { g.doc["accessors"][1]["count"] = 1000; })},
      {"a child cycle", breaking([](Gltf& g) {
         g.doc["nodes"][1]["children"] = {0};
         g.doc["scenes"][0]["nodes"] = {1};
       })},
      {"a node that is its own child",
       breaking([](Gltf& g) { g.doc["nodes"][1]["children"] = {1}; })},
      {"a missing mesh", breaking([](Gltf& g) { g.doc["nodes"][1]["mesh"] = 5; })},
      {"a fault naming a node whose name runs over lines", breaking([](Gltf& g) {
         g.doc["nodes"][1]["mesh"] = 5;
         g.doc["nodes"][1]["name"] = "arm\nsecond line\r\n" + std::string(5000, 'x');
       })},
      {"a missing material",
       breaking([](Gltf& g) { g.doc["meshes"][0]["primitives"][0]["material"] = 9; })},
      {"a missing texture", breaking([](Gltf& g) {
         g.doc["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"]["index"] = 4;
       })},
      {"lines instead of triangles",
       breaking([](Gltf& g) { g.doc["meshes"][0]["primitives"][0]["mode"] = 1; })},
      {"an image that reaches past its buffer", breaking([](Gltf& g) {
         const int view = g.doc["images"][0]["bufferView"];
         g.doc["bufferViews"][view]["byteLength"] = 1 << 20;
       }),
       "image"},
      {"an image whose view starts past its buffer", breaking([](Gltf& g) {
         const int view = g.doc["images"][0]["bufferView"];
         g.doc["bufferViews"][view]["byteOffset"] = 1 << 20;
       }),
       "image"},
      {"an image that is no picture", breaking([](Gltf& g) {
         std::vector<std::uint8_t> junk(40, 7);
         g.doc["images"][0]["bufferView"] = g.View(junk.data(), junk.size());
       })},
      {"texture coordinates of three numbers",
       breaking([&](Gltf& g) { uvs(g, std::vector<float>(24 * 3, 0.5f), "VEC3"); }), "TEXCOORD_0"},
      {"texture coordinates one short of the vertices",
       breaking([&](Gltf& g) { uvs(g, std::vector<float>(23 * 2, 0.5f), "VEC2"); }), "TEXCOORD_0"},
      {"texture coordinates past their buffer", breaking([](Gltf& g) {
         g.doc["accessors"][g.doc["meshes"][0]["primitives"][0]["attributes"]["TEXCOORD_0"]
                                .get<int>()]["byteOffset"] = 1 << 20;
       }),
       "TEXCOORD_0"},
      {"tangents of three numbers", breaking([](Gltf& g) {
         std::vector<float> t(24 * 3, 1.f);
         g.doc["meshes"][0]["primitives"][0]["attributes"]["TANGENT"] =
             g.Accessor(t, 3, "VEC3", 5126);
       }),
       "TANGENT"},
      {"byte normals not marked normalized",
       CompactSample(5120, 4, /*normalsNormalized=*/false).Glb(), "NORMAL"},
      {"short normals not marked normalized",
       CompactSample(5122, 4, /*normalsNormalized=*/false).Glb(), "NORMAL"},
      {"byte normals one short of the vertices", CompactSample(5120, 4, true, 23).Glb(), "NORMAL"},
      {"byte normals of four numbers", breaking([](Gltf& g) {
         g = CompactSample(5120, 4);
         const int n = g.doc["meshes"][0]["primitives"][0]["attributes"]["NORMAL"];
         g.doc["accessors"][n]["type"] = "VEC4";
       }),
       "NORMAL"},
      {"byte normals past their buffer", breaking([](Gltf& g) {
         g = CompactSample(5120, 4);
         const int n = g.doc["meshes"][0]["primitives"][0]["attributes"]["NORMAL"];
         g.doc["accessors"][n]["byteOffset"] = 4;
       }),
       "NORMAL"},
      {"byte colours not marked normalized", breaking([](Gltf& g) {
         g = CompactSample(5120, 4);
         const int c = g.doc["meshes"][0]["primitives"][0]["attributes"]["COLOR_0"];
         g.doc["accessors"][c].erase("normalized");
       }),
       "COLOR_0"},
      {"an image in another file, read from memory", SharedImageSample("textures/grid.png").Glb(),
       "textures/grid.png"},
      {"a buffer in another file", breaking([](Gltf& g) {
         g.doc["buffers"] = json::array({{{"byteLength", 16}, {"uri", "../../etc/passwd"}}});
         g.doc["accessors"][0]["bufferView"] = 0;
       })},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      Parse(c.bytes, "broken.glb");
      ADD_FAILURE() << "read without complaint";
    } catch (const ModelError& e) {
      std::string msg = e.what();
      EXPECT_EQ(msg.rfind("broken.glb: ", 0), 0u) << msg;
      EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
      EXPECT_EQ(msg.find('\r'), std::string::npos) << msg;
      EXPECT_LT(msg.size(), 600u);
      EXPECT_GT(msg.size(), std::string("broken.glb: ").size() + 5) << msg;
      if (c.names) {
        EXPECT_NE(msg.find(c.names), std::string::npos) << msg;
      }
    }
  }
  // Not there at all.
  EXPECT_THROW(ModelAsset::Read("/nonexistent/robot.glb"), ModelError);
}

void WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

TEST(ModelAssetTest, ImagesSharedBesideTheModelsAreReadFromTheirFolderOnly) {
  test::TempDir dir;
  const std::filesystem::path models = dir.path() / "models";
  WriteFile(models / "textures" / "grid.png", kPng);
  WriteFile(dir.path() / "grid.png", kPng);  // one folder up: out of reach
  WriteFile(models / "robot.glb", SharedImageSample("textures/grid.png").Glb());
  const ModelAsset m = ModelAsset::Read(models / "robot.glb");
  ASSERT_EQ(m.textures.size(), 1u);
  EXPECT_EQ(m.textures[0]->levels[0].width, 4);
  EXPECT_EQ(m.textures[0]->levels[0].rgba[0], 255);  // the red first pixel
  EXPECT_EQ(m.materials[0].baseColorTexture, 0);

  std::filesystem::create_directory(models / "textures" / "folder.png");
  WriteFile(models / "textures" / "junk.png", std::vector<std::uint8_t>(40, 7));
  for (const char* uri :
       {"../grid.png", "textures/../../grid.png", "/etc/passwd", "file:///etc/passwd",
        "textures%2F..%2F..%2Fgrid.png", "textures\\grid.png", ".hidden.png", "textures//grid.png",
        "textures/missing.png", "textures/folder.png", "textures/junk.png"}) {
    SCOPED_TRACE(uri);
    WriteFile(models / "bad.glb", SharedImageSample(uri).Glb());
    try {
      ModelAsset::Read(models / "bad.glb");
      ADD_FAILURE() << "read without complaint";
    } catch (const ModelError& e) {
      const std::string msg = e.what();
      EXPECT_EQ(msg.rfind((models / "bad.glb").string() + ": ", 0), 0u) << msg;
      EXPECT_NE(msg.find("image"), std::string::npos) << msg;
      EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
    }
  }
}

// The parts and material slots each model must have, as the game's animation, builders and
// code find them (a slot renamed in a script would silently lose its colour in the game).
TEST(ModelAssetTest, CommittedModelsReadAndCarryTheirParts) {
  const std::vector<const char*> person = {"rootBone", "torso",    "head",     "leftArm",
                                           "rightArm", "leftLeg",  "leftKnee", "rightKnee",
                                           "leftHand", "rightHand"};
  const std::vector<const char*> personSlots = {"skin", "hair", "top", "bottom", "shoes"};
  const std::vector<const char*> car = {"Body", "WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  const std::vector<const char*> carSlots = {"paint", "glass", "headlight", "taillight"};
  struct Case {
    const char* file;
    std::vector<const char*> nodes;
    std::vector<const char*> materials = {};
  } cases[] = {
      {"robot0",
       {"rootBone", "leftLeg", "rightLeg", "torso", "head", "leftArm", "rightArm", "Hand"}},
      {"robot1", {"rootBone", "torso", "head", "leftArm", "rightArm"}},
      {"robot2", {"rootBone", "torso", "head", "leftArm", "rightArm"}},
      {"robot3", {"rootBone", "torso", "head", "leftArm", "rightArm"}},
      {"enemy_robot", {"rootBone", "torso", "head", "leftArm", "rightArm", "Cannon", "Claw"}},
      {"flyingcar", {"Body", "WheelFL", "WheelFR", "WheelRL", "WheelRR"}},
      {"sedan", car, carSlots},
      {"hatchback", car, carSlots},
      {"van", car, carSlots},
      {"wreck_sedan", car, carSlots},
      {"wreck_hatchback", car, carSlots},
      {"wreck_van", car, carSlots},
      {"wreck_ambulance", car, carSlots},
      {"wreck_fireengine", {"Body", "WheelR2L", "WheelR2R"}, carSlots},
      {"fireengine", {"Body", "WheelR2L", "WheelR2R"}},
      {"person_casual", person, personSlots},
      {"person_police", person, personSlots},
      {"person_medic", person, personSlots},
      {"person_firefighter", person, personSlots},
      {"minigun", {"Barrels", "Muzzle"}},
      {"launcher", {"Muzzle"}},
      {"building_storey", {"storey"}, {"wall"}},
      {"building_shopfront", {"shopfront"}, {"wall"}},
      {"building_corner", {"corner"}, {"wall"}},
      {"building_roof", {"roof"}, {"wall", "frame", "unit", "dark"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    ModelAsset m = ModelAsset::Read(ContentDir() / "models" / (std::string(c.file) + ".glb"));
    for (const char* n : c.nodes) EXPECT_GE(m.FindNode(n), 0) << n;
    for (const char* slot : c.materials)
      EXPECT_TRUE(std::any_of(m.materials.begin(), m.materials.end(),
                              [&](const ModelMaterial& mat) { return mat.name == slot; }))
          << slot;
    std::size_t meshes = 0;
    for (auto& n : m.nodes) meshes += n.primitives.size();
    EXPECT_GT(meshes, 0u);
  }
  // Every file in the folder reads.
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(ContentDir() / "models"))
    if (entry.path().extension() == ".glb") {
      SCOPED_TRACE(entry.path().string());
      EXPECT_NO_THROW(ModelAsset::Read(entry.path()));
      ++files;
    }
  EXPECT_GT(files, 0);
}

// The models wear their surfaces: each textured material has a base colour and a normal map,
// and the meshes in it have coordinates spread across them. What glows stays plain.
TEST(ModelAssetTest, CommittedModelsAreTexturedWhereTheySurfaceAndPlainWhereTheyGlow) {
  for (const char* file : {"robot0", "robot3", "enemy_robot", "flyingcar", "sedan", "fireengine",
                           "person_casual", "minigun", "prop_bench", "building_storey"}) {
    SCOPED_TRACE(file);
    ModelAsset m = ModelAsset::Read(ContentDir() / "models" / (std::string(file) + ".glb"));
    bool textured = false;
    for (const ModelNode& n : m.nodes)
      for (const ModelPrimitive& p : n.primitives) {
        if (p.material < 0) continue;
        const ModelMaterial& mat = m.materials[static_cast<std::size_t>(p.material)];
        const bool glows = std::max({mat.emissive.x, mat.emissive.y, mat.emissive.z}) > 0.f;
        if (glows) {
          EXPECT_EQ(mat.baseColorTexture, -1) << mat.name;
        }
        if (mat.baseColorTexture < 0) continue;
        EXPECT_GE(mat.normalTexture, 0) << mat.name;
        Vector2 lo{1e9f}, hi{-1e9f};
        for (const MeshVertex& v : p.mesh->vertices) {
          lo = glm::min(lo, v.uv);
          hi = glm::max(hi, v.uv);
        }
        EXPECT_GT(hi.x - lo.x + hi.y - lo.y, 0.05f) << n.name << ":" << mat.name;
        textured = true;
      }
    EXPECT_TRUE(textured);
  }
}

}  // namespace
}  // namespace mc
