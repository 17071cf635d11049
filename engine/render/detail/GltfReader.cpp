// glTF 2.0 through tinygltf, checked before it is trusted: every accessor is bounded by its
// buffer, every index by the vertices, every reference by its list, and the node tree must be
// a tree. A model file reads no other file but the images it shares with other models, kept in
// the models' folder (no external buffers).
#include "engine/render/detail/GltfReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/RegularFile.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_USE_CPP14
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// Has to be defined before stb_image.h is included, and equals kMaxImageSide, so the decoder
// itself refuses the same sizes as the check in DecodeImage.
#define STBI_MAX_DIMENSIONS 4096
#include <stb_image.h>
#undef STB_IMAGE_IMPLEMENTATION  // tinygltf includes it again: the declarations only
#include <tiny_gltf.h>

namespace mc::detail {

namespace {

// Bounds that keep a hostile file from asking for gigabytes.
constexpr std::size_t kMaxVertices = 1u << 20;
// Three indices for each of 1,048,576 triangles. Accessors::Get applies it as the cap on the
// element count of every accessor, not just of index lists.
constexpr std::size_t kMaxIndices = 3u << 20;
constexpr int kMaxImageSide = 4096;
// 33,554,432 pixels, or 128 MB once decoded at four bytes each: two images of 4096 x 4096 use it
// up exactly.
constexpr std::size_t kMaxPixels = 32u << 20;
constexpr std::size_t kMaxFileBytes = 64u << 20;
// Holds both for an image inside the model's binary and for a shared image file, and keeps their
// sizes within the int that the decoder takes.
constexpr std::size_t kMaxImageFileBytes = 16u << 20;

// Text from the file or the parser, made one short line: control characters become spaces and
// anything past `limit` characters is cut.
std::string OneLine(std::string s, std::size_t limit = 200) {
  // The cast keeps bytes of 0x80 and above, as in UTF-8 text, from comparing as negative and being
  // turned into spaces.
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  while (!s.empty() && s.back() == ' ') s.pop_back();
  if (s.size() > limit) s = s.substr(0, limit) + "...";
  return s;
}

// The way out for every check here: since it never returns, the code after a failed check may rely
// on what was checked. Name and reason are cut separately, so a long name cannot push the reason
// out of the message.
[[noreturn]] void Fail(const std::string& name, const std::string& what) {
  throw ModelError(OneLine(name, 200) + ": " + OneLine(what, 300));
}

// Answers tinygltf's question whether a file exists: none does, as far as the parser is told.
bool RefuseFiles(const std::string&, void*) {
  return false;
}
std::string SamePath(const std::string& p, void*) {
  return p;
}
// The text is appended to what the parser has gathered in `err`, which ReadGltf puts into the
// ModelError it throws.
bool RefuseRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  if (err) *err += "refers to another file (" + path + "); a model must be self-contained";
  return false;
}
bool RefuseWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
  return false;
}

// `budget` counts down the pixels a file may still decode, all its images together.
bool DecodeImage(tinygltf::Image* image, const int, std::string* err, std::string*, int, int,
                 const unsigned char* bytes, int size, void* budget) {
  int w = 0, h = 0, comp = 0;
  // Reads only the header, so the size and the budget are both checked before any memory for
  // pixels is taken.
  if (!stbi_info_from_memory(bytes, size, &w, &h, &comp) || w <= 0 || h <= 0 || w > kMaxImageSide ||
      h > kMaxImageSide) {
    if (err) *err += "an image that is not a PNG or JPEG of at most 4096 x 4096 pixels";
    return false;
  }
  auto& left = *static_cast<std::size_t*>(budget);
  const std::size_t area = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (area > left) {
    if (err) *err += "images of more than 32 million pixels in all";
    return false;
  }
  // Charged before decoding and not given back on failure, since a failure here ends the reading
  // of the whole model. After two images of 4096 x 4096 nothing is left, and even a 1 x 1 image is
  // refused.
  left -= area;
  // The final 4 asks for RGBA whatever the file holds; `comp` still reports the file's own channel
  // count, which is why component is set to 4 below rather than to `comp`.
  unsigned char* pixels = stbi_load_from_memory(bytes, size, &w, &h, &comp, 4);
  if (!pixels) {
    if (err) *err += std::string("an image that does not decode (") + stbi_failure_reason() + ")";
    return false;
  }
  image->width = w;
  image->height = h;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  // Copied into the vector first, because the decoder's block has to be given back through
  // stbi_image_free.
  image->image.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return true;
}

// A path of plain names below the models' folder ("textures/panel_base.png"): no segment that
// climbs or hides (".."), no root, scheme, escape or backslash.
bool PlainRelativePath(const std::string& uri) {
  // Walks the path one segment at a time. For "textures/a.png" the first slash is at 8, so
  // "textures" is tested, start becomes 9, and "a.png" is the last segment, which ends the loop
  // with true.
  if (uri.empty() || uri.size() > 200) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = uri.find('/', start);
    const std::string segment = uri.substr(start, end == std::string::npos ? end : end - start);
    // An empty segment comes from a leading, doubled or trailing slash, so "/a", "a//b" and "a/"
    // all fail here; the leading dot rules out "." and ".." as well as hidden names.
    if (segment.empty() || segment[0] == '.') return false;
    for (char c : segment)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
        return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// An image in the file's binary is decoded only once its buffer view is known to lie inside
// its buffer (tinygltf hands the decoder the view's bytes unchecked); one in a data URI, whose
// bytes tinygltf has decoded itself, at once.
bool DecodeOrDefer(tinygltf::Image* image, const int index, std::string* err, std::string* warn,
                   int w, int h, const unsigned char* bytes, int size, void* budget) {
  // Returning true without pixels lets parsing go on; ReadImages finds the image by its buffer
  // view and decodes it later against the same budget.
  if (image->bufferView >= 0) return true;
  return DecodeImage(image, index, err, warn, w, h, bytes, size, budget);
}

// Decodes the images of the file's binary, bounds checked, and reads those the models share,
// stored once beside them rather than in every file (the same surfaces would otherwise be
// downloaded once per model). `folder` is the model's own; a model read from memory has none
// and can name no other file.
void ReadImages(tinygltf::Model& m, const std::filesystem::path& folder, std::size_t& pixelBudget,
                const std::string& name) {
  // Each image takes one of three ways: bytes in a buffer view are decoded here, pixels already
  // present from a data URI are left alone, and a plain name is read from the folder. It must run
  // before ReadTexture, which wants finished pixels.
  for (tinygltf::Image& image : m.images) {
    std::string err;
    if (image.bufferView >= 0) {
      if (image.bufferView >= static_cast<int>(m.bufferViews.size()))
        Fail(name, "an image names a buffer view that does not exist");
      const tinygltf::BufferView& bv = m.bufferViews[static_cast<std::size_t>(image.bufferView)];
      if (bv.buffer < 0 || bv.buffer >= static_cast<int>(m.buffers.size()))
        Fail(name, "an image names a buffer that does not exist");
      const auto& data = m.buffers[static_cast<std::size_t>(bv.buffer)].data;
      // The offset is tested first so that the subtraction cannot wrap. With 100 bytes of data, an
      // offset of 90 and a length of 20, the test is 20 > 10 and the image is refused; adding
      // offset and length instead could overflow.
      if (bv.byteOffset > data.size() || bv.byteLength > data.size() - bv.byteOffset ||
          bv.byteLength > kMaxImageFileBytes)
        Fail(name, "an image reaches past the end of its buffer");
      if (!DecodeImage(&image, 0, &err, nullptr, 0, 0, data.data() + bv.byteOffset,
                       static_cast<int>(bv.byteLength), &pixelBudget))
        Fail(name, err);
      continue;
    }
    // An image with neither pixels nor a name also passes here, and is refused by ReadTexture for
    // having no RGBA data.
    if (!image.image.empty() || image.uri.empty()) continue;
    // The shortened copy is for messages only; the path check and the read below use the full
    // image.uri.
    const std::string uri = OneLine(image.uri, 100);
    if (folder.empty()) Fail(name, "names an image in another file (" + uri + ")");
    if (!PlainRelativePath(image.uri))
      Fail(name, "names an image outside the models' folder (" + uri + ")");
    const RegularFileRead file = ReadRegularFile(folder / image.uri, kMaxImageFileBytes);
    if (!file.ok()) Fail(name, "image " + uri + " cannot be read (" + file.problem + ")");
    if (!DecodeImage(&image, 0, &err, nullptr, 0, 0,
                     reinterpret_cast<const unsigned char*>(file.text.data()),
                     static_cast<int>(file.text.size()), &pixelBudget))
      Fail(name, "image " + uri + ": " + err);
  }
}

// Reads accessors of a model that has been checked to hold its buffers.
class Accessors {
 public:
  // Keeps references, so the model and the name must outlive this object, and a View must not
  // outlive the model, as it points straight into the model's buffers.
  Accessors(const tinygltf::Model& m, const std::string& name) : m_(m), name_(name) {}

  // Element `i` of accessor `a`, `comps` components as floats (normalised integers to 0..1,
  // signed ones to -1..1).
  struct View {
    // Borrowed from the buffer, not owned. The reading methods check no bounds: Accessors::Get has
    // shown that `count` elements fit, and the caller keeps `i` below count and `c` below
    // components.
    const std::uint8_t* base = nullptr;
    std::size_t stride = 0, count = 0;
    int componentType = 0, components = 0;
    bool normalized = false;
    float Get(std::size_t i, int c) const {
      const std::uint8_t* p = base + i * stride;
      switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
          float f;
          // Copied rather than read through a cast pointer, as offset and stride may leave the
          // value unaligned; the same goes for the other wide types.
          std::memcpy(&f, p + c * 4, 4);
          // A NaN or infinity becomes 0, so it cannot spread into bounds, normals or tangents.
          return std::isfinite(f) ? f : 0.f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          std::uint16_t v;
          std::memcpy(&v, p + c * 2, 2);
          return normalized ? v / 65535.f : static_cast<float>(v);
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
          return normalized ? p[c] / 255.f : static_cast<float>(p[c]);
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
          std::int16_t v;
          std::memcpy(&v, p + c * 2, 2);
          // The lowest short, -32768, divided by 32767 falls just below -1, hence the floor; the
          // byte case has the same need with -128 / 127.
          return normalized ? std::max(v / 32767.f, -1.f) : static_cast<float>(v);
        }
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
          const auto v = static_cast<std::int8_t>(p[c]);
          return normalized ? std::max(v / 127.f, -1.f) : static_cast<float>(v);
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
          std::uint32_t v;
          std::memcpy(&v, p + c * 4, 4);
          return static_cast<float>(v);
        }
        default:
          return 0.f;
      }
    }
    // The default branch reads four bytes, which is right only because ReadPrimitive accepts no
    // index types but unsigned byte, short and int.
    std::uint32_t Index(std::size_t i) const {
      const std::uint8_t* p = base + i * stride;
      switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
          return p[0];
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          std::uint16_t v;
          std::memcpy(&v, p, 2);
          return v;
        }
        default: {
          std::uint32_t v;
          std::memcpy(&v, p, 4);
          return v;
        }
      }
    }
  };

  // Follows the chain from accessor to buffer view to buffer, checking each link before it is
  // used, and returns a view whose whole range is known to fit. `what` names the attribute in
  // messages; the two lists say which shapes and number types the caller can read.
  View Get(int index, const char* what, std::initializer_list<int> types,
           std::initializer_list<int> componentTypes) const {
    if (index < 0 || index >= static_cast<int>(m_.accessors.size()))
      Fail(name_, std::string(what) + " names an accessor that does not exist");
    const tinygltf::Accessor& a = m_.accessors[static_cast<std::size_t>(index)];
    if (std::find(types.begin(), types.end(), a.type) == types.end() ||
        std::find(componentTypes.begin(), componentTypes.end(), a.componentType) ==
            componentTypes.end())
      Fail(name_, std::string(what) + " has an accessor of the wrong type");
    if (a.sparse.isSparse) Fail(name_, std::string(what) + " is sparse, which is not supported");
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m_.bufferViews.size()))
      Fail(name_, std::string(what) + " has no buffer view");
    const tinygltf::BufferView& bv = m_.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (bv.buffer < 0 || bv.buffer >= static_cast<int>(m_.buffers.size()))
      Fail(name_, std::string(what) + " names a buffer that does not exist");
    const auto& data = m_.buffers[static_cast<std::size_t>(bv.buffer)].data;
    View v;
    v.componentType = a.componentType;
    v.components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    v.normalized = a.normalized;
    const int csize =
        tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (v.components <= 0 || csize <= 0) Fail(name_, std::string(what) + " has a bad accessor");
    const std::size_t element = static_cast<std::size_t>(v.components) * csize;
    // A stride of 0 means tightly packed: three floats then step by 12 bytes. Interleaved data
    // gives a larger stride, and one shorter than an element would make elements overlap, so it is
    // refused below.
    v.stride = bv.byteStride ? bv.byteStride : element;
    v.count = a.count;
    if (v.stride < element) Fail(name_, std::string(what) + " has a stride shorter than its data");
    // Capped before the count is multiplied by the stride further down.
    if (v.count > kMaxIndices) Fail(name_, std::string(what) + " is too large");
    const std::size_t begin = bv.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at
    // stride 32 need 2 * 32 + 12 = 76 bytes, not 96. A count of 0 is set apart because count - 1
    // would wrap.
    const std::size_t need = v.count == 0 ? 0 : (v.count - 1) * v.stride + element;
    // Three steps, each making the next subtraction valid: the view lies in the buffer, the
    // accessor starts within the view, and its elements fit in what is left of the view.
    if (bv.byteOffset > data.size() || bv.byteLength > data.size() - bv.byteOffset ||
        a.byteOffset > bv.byteLength || need > bv.byteLength - a.byteOffset)
      Fail(name_, std::string(what) + " reaches past the end of its buffer");
    v.base = data.data() + begin;
    return v;
  }

 private:
  const tinygltf::Model& m_;
  const std::string& name_;
};

// A unit tangent at right angles to the normal `n` (any such one where `t` lies along it), with
// the handedness `w`.
Vector4 Tangent(const Vector3& n, const Vector3& t, float w) {
  // Takes away the part of `t` along `n`, which must be of unit length: n = (0,1,0) and t =
  // (1,1,0) leave (1,0,0).
  Vector3 o = t - n * glm::dot(n, t);
  // Reached when `t` is zero or parallel to `n`, where normalising would divide by nearly nothing.
  // The X axis serves as the helper unless `n` itself lies close to it; then Y does, so the cross
  // product does not vanish.
  if (glm::dot(o, o) < 1e-12f)
    o = glm::cross(n, std::fabs(n.x) < 0.9f ? Vector3{1.f, 0.f, 0.f} : Vector3{0.f, 1.f, 0.f});
  return Vector4{glm::normalize(o), w};
}

// Tangents where a file gives texture coordinates but no tangents: each vertex takes the sum of
// its triangles' directions of growing u (and v, for the handedness), each triangle weighing by
// its size.
void BuildTangents(Mesh& mesh) {
  // Sums for each vertex, starting at zero. Normals, texture coordinates and checked indices must
  // already be in the mesh, as the loops use them without tests.
  std::vector<Vector3> us(mesh.vertices.size(), Vector3{0.f}),
      vs(mesh.vertices.size(), Vector3{0.f});
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
    const MeshVertex &a = mesh.vertices[i[0]], &b = mesh.vertices[i[1]], &c = mesh.vertices[i[2]];
    const Vector3 e1 = b.position - a.position, e2 = c.position - a.position;
    const Vector2 d1 = b.uv - a.uv, d2 = c.uv - a.uv;
    const float det = d1.x * d2.y - d2.x * d1.y;
    // A triangle whose texture coordinates span no area has no direction of u. A vertex with only
    // such triangles keeps a zero sum, and Tangent picks a direction for it.
    if (std::fabs(det) < 1e-12f) continue;
    // Times the sign of det rather than divided by it: the direction comes out the same, and a
    // triangle of tiny coordinates (a sliver of a seam) does not outweigh its neighbours.
    const float r = (det < 0.f ? -1.f : 1.f);
    // Solves the two edges for the directions of u and v. With e1 = (2,0,0), e2 = (0,2,0), d1 =
    // (1,0) and d2 = (0,1), det is 1, du is (2,0,0) and dv is (0,2,0).
    const Vector3 du = (e1 * d2.y - e2 * d1.y) * r, dv = (e2 * d1.x - e1 * d2.x) * r;
    for (std::uint32_t k : i) {
      us[k] += du;
      vs[k] += dv;
    }
  }
  for (std::size_t k = 0; k < mesh.vertices.size(); ++k) {
    MeshVertex& v = mesh.vertices[k];
    // Negative where the texture is mirrored. For a normal along +z and u along +x the cross
    // product gives +y, which agrees with v along +y, so w is 1; with u along -x it gives -y, so w
    // is -1.
    const float w = glm::dot(glm::cross(v.normal, us[k]), vs[k]) < 0.f ? -1.f : 1.f;
    v.tangent = Tangent(v.normal, us[k], w);
  }
}

// Builds one mesh in an order that matters: positions fix the vertex count that each other
// attribute must match, indices are checked before anything follows them, and normals come before
// tangents, which are squared against them.
ModelPrimitive ReadPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& p,
                             const Accessors& acc, const std::string& name) {
  if (p.mode != TINYGLTF_MODE_TRIANGLES)
    Fail(name, "a mesh that is not made of triangles (mode " + std::to_string(p.mode) + ")");
  auto pos = p.attributes.find("POSITION");
  if (pos == p.attributes.end()) Fail(name, "a mesh without vertex positions");
  constexpr int F = TINYGLTF_COMPONENT_TYPE_FLOAT;
  constexpr int UB = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  constexpr int US = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
  constexpr int UI = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
  constexpr int B = TINYGLTF_COMPONENT_TYPE_BYTE;
  constexpr int S = TINYGLTF_COMPONENT_TYPE_SHORT;
  auto positions = acc.Get(pos->second, "POSITION", {TINYGLTF_TYPE_VEC3}, {F});
  if (positions.count > kMaxVertices) Fail(name, "a mesh of more than a million vertices");

  auto mesh = std::make_shared<Mesh>();
  mesh->vertices.resize(positions.count);
  for (std::size_t i = 0; i < positions.count; ++i)
    mesh->vertices[i].position = {positions.Get(i, 0), positions.Get(i, 1), positions.Get(i, 2)};

  if (p.indices >= 0) {
    auto idx = acc.Get(p.indices, "indices", {TINYGLTF_TYPE_SCALAR}, {UB, US, UI});
    mesh->indices.resize(idx.count);
    for (std::size_t i = 0; i < idx.count; ++i) {
      std::uint32_t v = idx.Index(i);
      // Checked one by one, because the passes for normals and tangents look up vertices by these
      // numbers with no test of their own.
      if (v >= positions.count) Fail(name, "a triangle names a vertex the mesh does not have");
      mesh->indices[i] = v;
    }
  } else {
    // Without indices the vertices are taken in order, three to a triangle, so the later steps
    // need not tell the two cases apart.
    mesh->indices.resize(positions.count);
    for (std::size_t i = 0; i < positions.count; ++i)
      mesh->indices[i] = static_cast<std::uint32_t>(i);
  }
  // Comes after both branches, so it covers lists with and without indices.
  if (mesh->indices.size() % 3 != 0)
    Fail(name, "a triangle list with a vertex count not a multiple of 3");

  auto nrm = p.attributes.find("NORMAL");
  if (nrm != p.attributes.end()) {
    // Bytes or shorts as the quantised meshes store them (a quarter the size of floats).
    auto normals = acc.Get(nrm->second, "NORMAL", {TINYGLTF_TYPE_VEC3}, {F, B, S});
    if (normals.count != positions.count) Fail(name, "NORMAL and POSITION differ in count");
    if (normals.componentType != F && !normals.normalized)
      Fail(name, "NORMAL of whole numbers that is not marked normalized");
    for (std::size_t i = 0; i < normals.count; ++i) {
      Vector3 n{normals.Get(i, 0), normals.Get(i, 1), normals.Get(i, 2)};
      float len = glm::length(n);
      // Scaled back to unit length, since rounding to bytes or shorts leaves it slightly off; a
      // normal of almost no length becomes straight up instead of a division by zero.
      mesh->vertices[i].normal = len > 1e-6f ? n / len : Vector3{0.f, 1.f, 0.f};
    }
  } else {
    // Smooth normals from the faces (area-weighted), as a file without normals asks for.
    for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
      auto& a = mesh->vertices[mesh->indices[t]];
      auto& b = mesh->vertices[mesh->indices[t + 1]];
      auto& c = mesh->vertices[mesh->indices[t + 2]];
      // The cross product is left unscaled: its length is twice the triangle's area, which is what
      // gives larger faces more say.
      Vector3 n = glm::cross(b.position - a.position, c.position - a.position);
      a.normal += n;
      b.normal += n;
      c.normal += n;
    }
    for (auto& v : mesh->vertices) {
      float len = glm::length(v.normal);
      // The limit is far lower than for stored normals because these lengths are areas: edges of
      // 0.0001 give about 1e-8, which a limit of 1e-6 would throw away.
      v.normal = len > 1e-12f ? v.normal / len : Vector3{0.f, 1.f, 0.f};
    }
  }
  ModelPrimitive out;
  auto uv = p.attributes.find("TEXCOORD_0");
  if (uv != p.attributes.end()) {
    auto uvs = acc.Get(uv->second, "TEXCOORD_0", {TINYGLTF_TYPE_VEC2}, {F, UB, US});
    if (uvs.count != positions.count) Fail(name, "TEXCOORD_0 and POSITION differ in count");
    for (std::size_t i = 0; i < uvs.count; ++i)
      mesh->vertices[i].uv = {uvs.Get(i, 0), uvs.Get(i, 1)};
  }
  auto tan = p.attributes.find("TANGENT");
  if (tan != p.attributes.end()) {
    auto tangents = acc.Get(tan->second, "TANGENT", {TINYGLTF_TYPE_VEC4}, {F});
    if (tangents.count != positions.count) Fail(name, "TANGENT and POSITION differ in count");
    // The file's tangents are squared against the normals set above, and the fourth component is
    // reduced to its sign, so 0 counts as 1.
    for (std::size_t i = 0; i < tangents.count; ++i)
      mesh->vertices[i].tangent =
          Tangent(mesh->vertices[i].normal,
                  Vector3{tangents.Get(i, 0), tangents.Get(i, 1), tangents.Get(i, 2)},
                  tangents.Get(i, 3) < 0.f ? -1.f : 1.f);
  } else if (uv != p.attributes.end()) {
    // Skipped for a mesh with neither tangents nor texture coordinates, whose vertices keep their
    // default tangent.
    BuildTangents(*mesh);
  }
  auto col = p.attributes.find("COLOR_0");
  if (col != p.attributes.end()) {
    auto colors =
        acc.Get(col->second, "COLOR_0", {TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4}, {F, UB, US});
    if (colors.count != positions.count) Fail(name, "COLOR_0 and POSITION differ in count");
    // Read as plain numbers, a byte of 128 would be clamped to 1 below just like 255, and the
    // shading would be lost.
    if (colors.componentType != F && !colors.normalized)
      Fail(name, "COLOR_0 of whole numbers that is not marked normalized");
    out.occlusion.resize(colors.count);
    for (std::size_t i = 0; i < colors.count; ++i) {
      // The vertex colour is used as one occlusion value, the mean of red, green and blue: (0.5,
      // 0.5, 0.8) gives 0.6. Alpha is not read. The value goes both to the primitive and to its
      // vertex.
      out.occlusion[i] =
          std::clamp((colors.Get(i, 0) + colors.Get(i, 1) + colors.Get(i, 2)) / 3.f, 0.f, 1.f);
      mesh->vertices[i].occlusion = out.occlusion[i];
    }
  }
  // -1 stands for no material and is passed on as it is. Other values are positions in the asset's
  // material list, which ReadGltf fills in the file's order.
  if (p.material >= static_cast<int>(m.materials.size()) || p.material < -1)
    Fail(name, "a mesh names a material that does not exist");
  out.material = p.material;
  mesh->RecalculateBounds();
  out.mesh = std::move(mesh);
  return out;
}

// Goes from a texture to the image behind it. ReadGltf makes one ModelTexture per image in the
// same order, so the result is also a position in the asset's textures: a texture whose source is
// image 1 gives 1, whatever its own number. -1 means the material uses none.
int TextureImage(const tinygltf::Model& m, int texture, const std::string& name) {
  if (texture < 0) return -1;
  if (texture >= static_cast<int>(m.textures.size()))
    Fail(name, "a material names a texture that does not exist");
  int source = m.textures[static_cast<std::size_t>(texture)].source;
  if (source < 0 || source >= static_cast<int>(m.images.size()))
    Fail(name, "a texture names an image that does not exist");
  return source;
}

ModelMaterial ReadMaterial(const tinygltf::Model& m, const tinygltf::Material& mat,
                           const std::string& name) {
  ModelMaterial out;
  out.name = mat.name;
  const auto& pbr = mat.pbrMetallicRoughness;
  // NaN needs its own case, as clamp would hand it back unchanged; it becomes 0, and so does an
  // infinity.
  auto unit = [](double v) {
    return std::isfinite(v) ? std::clamp(static_cast<float>(v), 0.f, 1.f) : 0.f;
  };
  if (pbr.baseColorFactor.size() == 4)
    out.baseColor = {unit(pbr.baseColorFactor[0]), unit(pbr.baseColorFactor[1]),
                     unit(pbr.baseColorFactor[2]), unit(pbr.baseColorFactor[3])};
  out.metallic = unit(pbr.metallicFactor);
  out.roughness = unit(pbr.roughnessFactor);
  // Stays at 1 without the extension. The factor itself is held to 0..1, so only the strength can
  // lift emission above 1: a factor of 0.5 with a strength of 4 gives 2.
  float strength = 1.f;
  auto ext = mat.extensions.find("KHR_materials_emissive_strength");
  if (ext != mat.extensions.end() && ext->second.Has("emissiveStrength")) {
    double s = ext->second.Get("emissiveStrength").GetNumberAsDouble();
    if (std::isfinite(s)) strength = std::clamp(static_cast<float>(s), 0.f, 100.f);
  }
  if (mat.emissiveFactor.size() == 3)
    out.emissive = Vector3{unit(mat.emissiveFactor[0]), unit(mat.emissiveFactor[1]),
                           unit(mat.emissiveFactor[2])} *
                   strength;
  out.baseColorTexture = TextureImage(m, pbr.baseColorTexture.index, name);
  out.metallicRoughnessTexture = TextureImage(m, pbr.metallicRoughnessTexture.index, name);
  out.normalTexture = TextureImage(m, mat.normalTexture.index, name);
  out.normalScale = std::isfinite(mat.normalTexture.scale)
                        ? std::clamp(static_cast<float>(mat.normalTexture.scale), -10.f, 10.f)
                        : 1.f;
  return out;
}

ModelTexture ReadTexture(const tinygltf::Image& image, const std::string& name) {
  // The last gate for all images however they came in, including one left without pixels: a 2 x 2
  // image must hold exactly 16 bytes.
  if (image.width <= 0 || image.height <= 0 || image.component != 4 || image.bits != 8 ||
      image.image.size() != static_cast<std::size_t>(image.width) * image.height * 4)
    Fail(name, "an image that did not decode to RGBA");
  return ModelTexture::FromImage(image.width, image.height, image.image);
}

void ReadNode(const tinygltf::Node& n, ModelNode& out, const std::string& name) {
  out.name = n.name;
  // True for an empty list, so a transform the node leaves out passes.
  auto finite = [](const std::vector<double>& v) {
    return std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d); });
  };
  if (!finite(n.translation) || !finite(n.rotation) || !finite(n.scale) || !finite(n.matrix))
    Fail(name, "node \"" + n.name + "\" has a transform that is not a finite number");
  // Splits the matrix into position, rotation and scale. It is stored column by column, so
  // elements 12 to 14 are the translation and end up in mat[3].
  if (n.matrix.size() == 16) {
    Matrix4 mat;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) mat[c][r] = static_cast<float>(n.matrix[c * 4 + r]);
    out.position = Vector3{mat[3]};
    Vector3 sx{mat[0]}, sy{mat[1]}, sz{mat[2]};
    // Each scale is the length of a column: a second column of (0,2,0) gives 2 for y. A length
    // near 0 is refused before the columns are divided by it to leave the rotation.
    out.scale = {glm::length(sx), glm::length(sy), glm::length(sz)};
    if (out.scale.x < 1e-8f || out.scale.y < 1e-8f || out.scale.z < 1e-8f)
      Fail(name, "node \"" + n.name + "\" has a matrix that flattens it");
    glm::mat3 rot{sx / out.scale.x, sy / out.scale.y, sz / out.scale.z};
    out.rotation = glm::normalize(glm::quat_cast(rot));
  }
  // Separate parts come after the matrix and replace what it gave; a part the node lacks leaves
  // the earlier value in place.
  if (n.translation.size() == 3)
    out.position = {static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                    static_cast<float>(n.translation[2])};
  if (n.rotation.size() == 4) {
    // glTF stores x, y, z, w.
    Quaternion q{static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                 static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])};
    float len = glm::length(q);
    // A quaternion of almost no length has no direction to keep, so the node gets no rotation; the
    // constructor takes w first.
    out.rotation = len > 1e-6f ? q / len : Quaternion{1.f, 0.f, 0.f, 0.f};
  }
  if (n.scale.size() == 3)
    out.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                 static_cast<float>(n.scale[2])};
}

}  // namespace

// Parses, decodes the images, then converts materials, textures, meshes and nodes, keeping the
// file's order so that its indices stay valid in the asset. The first failed check throws, so a
// caller does not get a half-read model.
ModelAsset ReadGltf(const std::uint8_t* data, std::size_t size, const std::string& name,
                    const std::filesystem::path& folder) {
  // Comes before the parser sees the data, and also ensures that the size fits the unsigned length
  // passed to it.
  if (size > kMaxFileBytes) Fail(name, "larger than 64 MB");
  tinygltf::TinyGLTF loader;
  loader.SetFsCallbacks({&RefuseFiles, &SamePath, &RefuseRead, &RefuseWrite, nullptr});
  std::size_t pixelBudget = kMaxPixels;
  // The loader keeps a pointer to the budget, and ReadImages goes on counting down the same
  // variable, so embedded and shared images draw on one allowance.
  loader.SetImageLoader(&DecodeOrDefer, &pixelBudget);
  tinygltf::Model m;
  std::string err, warn;
  bool ok = false;
  // A binary file starts with these four bytes; anything else is tried as JSON. The length is
  // tested first so that memcmp does not read past a shorter input.
  if (size >= 4 && std::memcmp(data, "glTF", 4) == 0)
    ok = loader.LoadBinaryFromMemory(&m, &err, &warn, data, static_cast<unsigned>(size), "");
  else
    ok = loader.LoadASCIIFromString(&m, &err, &warn, reinterpret_cast<const char*>(data),
                                    static_cast<unsigned>(size), "");
  if (!ok) Fail(name, "not a glTF 2.0 model: " + OneLine(err.empty() ? warn : err));
  ReadImages(m, folder, pixelBudget, name);

  ModelAsset out;
  Accessors acc(m, name);
  for (const auto& mat : m.materials) out.materials.push_back(ReadMaterial(m, mat, name));
  for (const auto& img : m.images)
    out.textures.push_back(std::make_shared<const ModelTexture>(ReadTexture(img, name)));

  // Each mesh read once; nodes that share a mesh share its primitives.
  std::vector<std::vector<ModelPrimitive>> meshes;
  // Kept by mesh number, also for a mesh without primitives, so that a node's mesh index can be
  // used directly below.
  for (const auto& mesh : m.meshes) {
    std::vector<ModelPrimitive> prims;
    for (const auto& p : mesh.primitives) prims.push_back(ReadPrimitive(m, p, acc, name));
    meshes.push_back(std::move(prims));
  }
  const int count = static_cast<int>(m.nodes.size());
  // All nodes exist before any link is made, since a node may name a child that comes later in the
  // list.
  out.nodes.resize(m.nodes.size());
  for (int i = 0; i < count; ++i) {
    const auto& n = m.nodes[static_cast<std::size_t>(i)];
    ModelNode& node = out.nodes[static_cast<std::size_t>(i)];
    ReadNode(n, node, name);
    if (n.mesh >= static_cast<int>(meshes.size()) || n.mesh < -1)
      Fail(name, "node \"" + n.name + "\" names a mesh that does not exist");
    if (n.mesh >= 0) node.primitives = meshes[static_cast<std::size_t>(n.mesh)];
  }
  for (int i = 0; i < count; ++i)
    for (int c : m.nodes[static_cast<std::size_t>(i)].children) {
      if (c < 0 || c >= count) Fail(name, "a node names a child that does not exist");
      ModelNode& child = out.nodes[static_cast<std::size_t>(c)];
      // A parent already set means that two nodes claim this child, or that one lists it twice. If
      // nodes 0 and 1 both list 2, the second claim is refused.
      if (child.parent >= 0 || c == i) Fail(name, "the nodes do not form a tree");
      child.parent = i;
      out.nodes[static_cast<std::size_t>(i)].children.push_back(c);
    }
  // A cycle leaves its nodes without a root above them.
  for (int i = 0; i < count; ++i) {
    // Climbs from each node towards its root. A tree of `count` nodes needs at most count - 1
    // steps, so more than `count` proves a ring: two nodes that are each other's parent end with
    // steps at 4, above 2.
    int up = i, steps = 0;
    while (out.nodes[static_cast<std::size_t>(up)].parent >= 0 && steps++ <= count)
      up = out.nodes[static_cast<std::size_t>(up)].parent;
    if (steps > count) Fail(name, "the nodes do not form a tree");
  }
  if (!m.scenes.empty()) {
    // A default scene that is absent or out of range falls back to the first.
    int scene = m.defaultScene >= 0 && m.defaultScene < static_cast<int>(m.scenes.size())
                    ? m.defaultScene
                    : 0;
    for (int r : m.scenes[static_cast<std::size_t>(scene)].nodes) {
      if (r < 0 || r >= count) Fail(name, "the scene names a node that does not exist");
      // A root may have no parent and may be listed once; otherwise its subtree would be reached
      // twice. Nodes outside the chosen scene stay in the node list but hang below none of the
      // roots.
      if (out.nodes[static_cast<std::size_t>(r)].parent >= 0 ||
          std::find(out.roots.begin(), out.roots.end(), r) != out.roots.end())
        Fail(name, "the scene names a node that is not a root");
      out.roots.push_back(r);
    }
  } else {
    // Without scenes, each node that has no parent counts as a root.
    for (int i = 0; i < count; ++i)
      if (out.nodes[static_cast<std::size_t>(i)].parent < 0) out.roots.push_back(i);
  }
  return out;
}

ModelAsset ReadGltfFile(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(name, "cannot be opened");
  in.seekg(0, std::ios::end);
  // tellg gives -1 on failure, which is caught before the value is turned into an unsigned size.
  const auto size = static_cast<std::streamoff>(in.tellg());
  if (size < 0) Fail(name, "cannot be read");
  // ReadGltf has the same limit, but here it applies before the memory for the file is allocated.
  if (static_cast<std::size_t>(size) > kMaxFileBytes) Fail(name, "larger than 64 MB");
  in.seekg(0);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // A file that yields fewer bytes than measured sets the stream's fail state and is refused
  // rather than parsed with a tail of zeros.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
    Fail(name, "cannot be read");
  return ReadGltf(bytes.data(), bytes.size(), name, file.parent_path());
}

}  // namespace mc::detail
