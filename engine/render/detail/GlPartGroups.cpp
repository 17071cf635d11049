/*
 * Collects the parts of each mesh group during a frame and turns every group that can be joined
 * into one scene item. The order is Begin, then Take for each candidate part, then Finish, and
 * Bind before drawing. Finish writes the parts' matrices, colours and params one after another
 * into a list, uploads it as a float texture, and gives each group's item the number of its first
 * part. Those items point into the part lists held here, so they are valid only until the next
 * Begin.
 */
#include "engine/render/detail/GlPartGroups.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/MeshGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/detail/GlMeshCache.h"
#include "engine/render/detail/Shaders.h"

namespace mc::detail {

namespace {
// Depends on order: the same ids mixed in another order give another key, as they must, because
// the joined mesh then numbers its parts differently. Overflow simply wraps.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdull;
}
}  // namespace

GlPartGroups::~GlPartGroups() {
  if (texture_) glDeleteTextures(1, &texture_);
}

void GlPartGroups::Begin(const std::vector<MeshGroup*>& groups) {
  byObject_.clear();
  groups_.clear();
  groups_.reserve(groups.size());
  for (MeshGroup* g : groups) {
    // An index and not a pointer, so the entry does not depend on where the vector keeps its
    // elements.
    byObject_[g->gameObject()] = groups_.size();
    Group entry;
    entry.group = g;
    groups_.push_back(std::move(entry));
  }
}

GlPartGroups::Group* GlPartGroups::GroupOf(const MeshRenderer& part) {
  if (byObject_.empty()) return nullptr;
  // The nearest group above the part: a person carried in a robot's hands stays a person.
  for (const Transform* t = &part.transform(); t; t = t->parent()) {
    auto it = byObject_.find(t->gameObject());
    if (it != byObject_.end()) return &groups_[it->second];
  }
  return nullptr;
}

bool GlPartGroups::Take(const SceneItem& part) {
  // The group's item starts as a copy of its first part's, so one set of flags serves all its
  // parts; a part that differs in them has to be drawn alone.
  if (part.transparent || part.reflection || !part.castShadows || !part.source) return false;
  Group* g = GroupOf(*part.renderer);
  if (!g) return false;
  // One layer a group, its first part's: cameras choose by layer.
  if (g->parts.empty()) g->layerBit = part.layerBit;
  if (g->layerBit != part.layerBit) return false;
  g->parts.push_back(part);
  return true;
}

void GlPartGroups::Finish(GlMeshCache& meshes, std::uint64_t frame, std::vector<SceneItem>& items) {
  partData_.clear();
  for (Group& g : groups_) {
    // Sorting, joining and bounds all need at least one part.
    if (g.parts.empty()) continue;
    // A fixed order of the parts, so equal groups join their meshes the same way.
    std::sort(g.parts.begin(), g.parts.end(), [](const SceneItem& a, const SceneItem& b) {
      return a.renderer->GetInstanceID() < b.renderer->GetInstanceID();
    });
    std::uint64_t key = 0x6a09e667f3bcc909ull, version = 0;
    meshes_.clear();
    Vector3 lo{1e30f}, hi{-1e30f};
    // Counted in parts, not texels: after a group of 3 parts the list holds 18 texels, so the next
    // group starts at 3.
    const std::size_t base = partData_.size() / kTexelsPerPart;
    for (const SceneItem& p : g.parts) {
      key = Mix(key, p.meshId);
      // A change in any single part's version changes the sum, and with it the version of the
      // whole group.
      version += p.version;
      meshes_.push_back(p.source);
      // Grows a box around the parts' bounding spheres. Centres at x 0 and 4 with radius 1 give -1
      // to 5, so centre 2 and half size 3.
      lo = glm::min(lo, p.centre - Vector3{p.radius});
      hi = glm::max(hi, p.centre + Vector3{p.radius});
      const Instance& in = p.instance;
      // Six texels, matching kTexelsPerPart: four matrix columns, colour, params. The shader has
      // to read them in this order.
      partData_.insert(partData_.end(),
                       {in.model[0], in.model[1], in.model[2], in.model[3], in.color, in.params});
    }
    SceneItem it = g.parts.front();
    it.mesh = meshes.GetJoined(key, meshes_, frame);
    // No part had any indices. The data already added stays in the list, and later groups still
    // count their start from its real length.
    if (!it.mesh) continue;
    it.meshId = key;
    it.source = nullptr;
    it.parts = true;
    it.partItems = g.parts.data();
    it.partCount = static_cast<std::uint32_t>(g.parts.size());
    it.shadowState = &g.group->shadowCache_;
    it.version = version;
    const Vector3 half = (hi - lo) * 0.5f;
    it.centre = (hi + lo) * 0.5f;
    // Half the box's diagonal, so the sphere encloses the whole box.
    it.radius = glm::length(half);
    it.halfAxes[0] = {half.x, 0.f, 0.f};
    it.halfAxes[1] = {0.f, half.y, 0.f};
    it.halfAxes[2] = {0.f, 0.f, half.z};
    // Each part brings its own matrix and material from the texture, so the group's instance is
    // neutral apart from its start number.
    it.instance = Instance{};
    it.instance.params.z = static_cast<float>(base);
    items.push_back(it);
  }
  // Taken before the padding below, which would otherwise be counted as parts.
  parts_ = static_cast<int>(partData_.size() / kTexelsPerPart);
  if (partData_.empty()) return;
  // Whole rows: the texture keeps its size while the count of parts changes a little.
  const int rows = std::max(1, (parts_ + kPartsPerRow - 1) / kPartsPerRow);
  // The upload reads full rows, so the list must fill them: 300 parts need 2 rows, and 1800 texels
  // are padded to 3072.
  partData_.resize(static_cast<std::size_t>(rows) * kWidth, Vector4{0.f});
  glActiveTexture(GL_TEXTURE0 + shaders::kPartsUnit);
  if (!texture_) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The default minifying filter expects mipmaps, without which the texture would be incomplete;
    // nearest also keeps neighbouring values from being blended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Storage only grows. With fewer rows in a later frame, the old data below them stays, but no
  // item of that frame points there.
  if (rows > rows_) {
    rows_ = rows;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kWidth, rows_, 0, GL_RGBA, GL_FLOAT, nullptr);
  }
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, rows, GL_RGBA, GL_FLOAT, partData_.data());
  glActiveTexture(GL_TEXTURE0 + shaders::kTextureUnit);
}

// Before the first upload the texture is 0, and this leaves the unit without one.
void GlPartGroups::Bind() const {
  glActiveTexture(GL_TEXTURE0 + shaders::kPartsUnit);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glActiveTexture(GL_TEXTURE0 + shaders::kTextureUnit);
}

}  // namespace mc::detail
