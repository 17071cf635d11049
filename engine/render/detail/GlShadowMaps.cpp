/*
 * Keeps a depth map of what the sun sees and hands the scene a matrix and texture to look shadows
 * up in. Update runs once per frame: it picks the light space, sorts casters into still and moving
 * by counters kept on each caster, calls Bake when the still map no longer fits, then repairs the
 * live map and draws the movers over it. Both kinds of drawing go through BeginDepthPass,
 * DrawCasters and EndDepthPass, with cacheProj_ as the one projection, so texels of the two maps
 * correspond and can be copied straight across. Bind comes after Update, when the scene is about
 * to be drawn.
 */
#include "engine/render/detail/GlShadowMaps.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/detail/GlInstances.h"
#include "engine/render/detail/GlMeshCache.h"
#include "engine/render/detail/GlProgram.h"
#include "engine/render/detail/RenderBackend.h"
#include "engine/render/detail/Shaders.h"

namespace mc::detail {

namespace {

// Bake ids stay unique across renderers, so a caster never reads as cached in a map made by
// another renderer of the process (tests and tools open several one after the other).
std::uint64_t NextBakeId() {
  // Starts at 1, so the initial bakeId_ of 0 is never the id of a real bake.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

// Null pixels leave the contents undefined until something is drawn or copied in. The new texture
// stays bound on the active unit, so callers unbind it.
GLuint MakeDepthTexture(int size, const void* pixels) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Looked up through a sampler2DShadow: compared, never read as a colour.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  return tex;
}

// With no colour attachment, the draw and read buffers must be set to none, or GL 3.3 reports the
// framebuffer incomplete. That setting is stored in the framebuffer object, so later passes need
// not repeat it. Framebuffer 0 is bound on return.
bool DepthOnlyComplete(GLuint fbo) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

}  // namespace

GlShadowMaps::GlShadowMaps(GlInstances& instances, GlProgram& depthProgram,
                           GlProgram& depthPartsProgram)
    : instances_(instances), depth_(depthProgram), depthParts_(depthPartsProgram) {
  // The farthest depth everywhere: nothing is in its shadow.
  const GLuint far = 0xFFFFFFFFu;
  // All bits set reads as depth 1.0, and the LEQUAL comparison passes for every reference depth up
  // to that.
  noShadowTex_ = MakeDepthTexture(1, &far);
  glBindTexture(GL_TEXTURE_2D, 0);
}

GlShadowMaps::~GlShadowMaps() {
  if (liveFbo_) glDeleteFramebuffers(1, &liveFbo_);
  if (liveTex_) glDeleteTextures(1, &liveTex_);
  if (cacheFbo_) glDeleteFramebuffers(1, &cacheFbo_);
  if (cacheDepth_) glDeleteRenderbuffers(1, &cacheDepth_);
  if (noShadowTex_) glDeleteTextures(1, &noShadowTex_);
}

// Runs the costly setup on first use. A nonzero liveFbo_ stands for success, and failed_ remembers
// a failure so that it is neither retried nor logged every frame.
bool GlShadowMaps::EnsureTargets() {
  if (liveFbo_) return true;
  if (failed_) return false;
  liveTex_ = MakeDepthTexture(kCacheSize, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &liveFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, liveFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, liveTex_, 0);
  bool ok = DepthOnlyComplete(liveFbo_);
  glGenRenderbuffers(1, &cacheDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, cacheDepth_);
  // Same depth format and size as the live texture: a depth blit between framebuffers requires
  // matching formats.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kCacheSize, kCacheSize);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &cacheFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, cacheFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, cacheDepth_);
  // The check stands before "&& ok" so that it runs even when the first framebuffer failed; it
  // also unbinds this one.
  ok = DepthOnlyComplete(cacheFbo_) && ok;
  if (!ok) {
    Log::Warning("render: no shadow map on this GPU; drawing without shadows");
    glDeleteFramebuffers(1, &liveFbo_);
    glDeleteTextures(1, &liveTex_);
    glDeleteFramebuffers(1, &cacheFbo_);
    glDeleteRenderbuffers(1, &cacheDepth_);
    // Zero names make the destructor skip these objects and Bind fall back to the texture without
    // shadows.
    liveFbo_ = liveTex_ = cacheFbo_ = cacheDepth_ = 0;
    failed_ = true;
  }
  return ok;
}

// For unit vectors the dot product limit is a turn of about a quarter of a degree. The comparison
// is with the direction stored at the last new space, not last frame's, so a slow drift adds up
// and is noticed in the end.
bool GlShadowMaps::NeedsNewSpace(const Vector3& sunDir, float radius) const {
  return !haveCache_ || glm::dot(sunDir, space_.sunDir) < 0.99999f ||
         std::fabs(radius - space_.radius) > 1e-4f;
}

// Takes the centre in whole texels and scales it to light-space units. For a shadow distance of
// 100, radius is 50 and a texel 100 / 1024, about 0.098; the 2048-texel map then spans 200 across,
// and 200 to each side of zAnchor in depth.
Matrix4 GlShadowMaps::Projection(const glm::ivec2& centre, int size) const {
  const float t = space_.texelSize, half = static_cast<float>(size) * 0.5f;  // sizes are even
  const float x = static_cast<float>(centre.x), y = static_cast<float>(centre.y);
  const float depth = space_.radius * 4.f;
  return glm::orthoLH_NO((x - half) * t, (x + half) * t, (y - half) * t, (y + half) * t,
                         space_.zAnchor - depth, space_.zAnchor + depth) *
         space_.rotation;
}

void GlShadowMaps::BeginDepthPass(GLuint fbo, int size) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, size, size);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Back faces only: half the work, and the lit faces never shadow themselves. Open shapes
  // (planes) do not cast, which suits the ground.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_FRONT);
  // Pushes stored depths slightly away from the sun, more on steep slopes, so rounding does not
  // make surfaces shadow themselves.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.f);
  depth_.Use();
}

// Undoes the offset and the culling side, which would otherwise leak into the scene's passes. The
// viewport stays at the map's size, so the next pass has to set its own.
void GlShadowMaps::EndDepthPass() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlShadowMaps::DrawCasters(const std::vector<const SceneItem*>& casters,
                               const Matrix4& viewProj, FrameStats& stats) {
  if (casters.empty()) return;
  std::vector<const SceneItem*> sorted = casters;
  // Plain meshes come before mesh groups, so the program changes at most once; within each kind,
  // equal mesh ids become neighbours and form one batch.
  std::sort(sorted.begin(), sorted.end(), [](const SceneItem* a, const SceneItem* b) {
    return a->parts != b->parts ? b->parts : a->meshId < b->meshId;
  });
  batch_.clear();
  for (const SceneItem* c : sorted) batch_.push_back(c->instance);
  // One upload serves all the batches. The instances follow the sorted order, which lets the loop
  // below name a batch by its first index and count.
  instances_.Upload(batch_);
  for (GlProgram* p : {&depthParts_, &depth_}) {
    p->Use();
    p->Set("uViewProj", viewProj);
    p->Set("uParts", shaders::kPartsUnit);
  }
  bool parts = false;  // depth_ is in use
  std::size_t first = 0;
  // Runs one past the end to flush the last batch. Mesh ids 3, 3, 7 give a draw of two instances
  // from index 0 at i = 2, then one from index 2 at i = 3.
  for (std::size_t i = 1; i <= sorted.size(); ++i) {
    if (i < sorted.size() && sorted[i]->meshId == sorted[first]->meshId) continue;
    if (sorted[first]->parts != parts) {
      parts = sorted[first]->parts;
      (parts ? depthParts_ : depth_).Use();
    }
    instances_.Draw(*sorted[first]->mesh, first, i - first, stats);
    first = i;
  }
}

// Redraws the still map around the given centre. The space, zAnchor included, must be final before
// the call, since the projection is built from it. The fresh id makes every mark left by earlier
// bakes stale at once, without visiting the casters that carry them.
void GlShadowMaps::Bake(std::vector<SceneItem>& items, const glm::ivec2& centre,
                        std::uint64_t frame, FrameStats& stats) {
  bakeId_ = NextBakeId();
  bakedCount_ = 0;
  cacheCentre_ = centre;
  haveCache_ = true;
  lastBakeFrame_ = frame;
  cacheProj_ = Projection(centre, kCacheSize);
  Frustum area(cacheProj_);
  std::vector<const SceneItem*> casters;
  for (SceneItem& it : items) {
    if (!it.castShadows) continue;
    auto& st = *it.shadowState;
    if (st.stillFrames < kSettleFrames) continue;
    // Every still caster belongs to this bake, drawn or not: those outside its area cast no
    // shadow into it.
    st.bakedIn = bakeId_;
    st.bakedMesh = it.meshId;
    it.cachedShadow = true;
    // Counts casters outside the area too, because Update compares this number with all living
    // casters marked by this bake.
    ++bakedCount_;
    if (area.Sees(it.centre, it.radius)) casters.push_back(&it);
  }
  BeginDepthPass(cacheFbo_, kCacheSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  DrawCasters(casters, cacheProj_, stats);
  EndDepthPass();
  // The live map starts again from the still one, whole.
  dirty_.assign(1, Patch{0, 0, kCacheSize, kCacheSize});
  stats.shadowRebaked = true;
}

// The projection is orthographic, so no divide by w is needed. A caster at clip x 0 with a radius
// of 10 texels gives x = 1024, r = 11 and the range 1013 to 1035. Clamping comes before the
// conversion to int, and a caster wholly off the map ends up with an empty patch.
GlShadowMaps::Patch GlShadowMaps::Footprint(const SceneItem& caster) const {
  // Seen along the sun, a caster covers at most its bounding circle; one texel more each way
  // for the rasteriser's rounding.
  const Vector4 c = cacheProj_ * Vector4{caster.centre, 1.f};
  const float half = static_cast<float>(kCacheSize) * 0.5f;
  const float r = caster.radius / space_.texelSize + 1.f;
  const float x = (c.x + 1.f) * half, y = (c.y + 1.f) * half;
  auto clampTexel = [](float v) {
    return static_cast<int>(std::clamp(v, 0.f, static_cast<float>(kCacheSize)));
  };
  return Patch{clampTexel(std::floor(x - r)), clampTexel(std::floor(y - r)),
               clampTexel(std::ceil(x + r)), clampTexel(std::ceil(y + r))};
}

bool GlShadowMaps::Update(std::vector<SceneItem>& items, const Vector3& focus,
                          const Vector3& sunDir, float shadowDistance, std::uint64_t frame,
                          FrameStats& stats) {
  if (!EnsureTargets()) return false;
  const float radius = std::max(shadowDistance * 0.5f, 1.f);
  // The up vector must not be parallel to the view direction, or lookAt has no defined sideways
  // axis; a nearly vertical sun therefore uses z.
  const Vector3 up = std::fabs(sunDir.y) > 0.99f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
  const Matrix4 rotation = glm::lookAtLH(Vector3{0.f}, sunDir, up);
  const Vector3 f = Vector3(rotation * Vector4{focus, 1.f});
  bool newSpace = NeedsNewSpace(sunDir, radius);
  if (newSpace) {
    space_.rotation = rotation;
    space_.sunDir = sunDir;
    space_.radius = radius;
    space_.texelSize = 2.f * radius / static_cast<float>(kFrameSize);
    haveCache_ = false;
  }
  // The window snaps to whole texels, so shadow edges stand still while the camera moves.
  const glm::ivec2 centre{static_cast<int>(std::lround(f.x / space_.texelSize)),
                          static_cast<int>(std::lround(f.y / space_.texelSize))};
  // The slack is 512 texels: a window of 1024 centred 512 from the cache's centre just touches its
  // edge, and one texel more forces a bake.
  constexpr int kSlack = (kCacheSize - kFrameSize) / 2;
  bool fits = haveCache_ && std::abs(centre.x - cacheCentre_.x) <= kSlack &&
              std::abs(centre.y - cacheCentre_.y) <= kSlack &&
              std::fabs(f.z - space_.zAnchor) <= radius;

  int cachedAlive = 0, newlySettled = 0;
  for (SceneItem& it : items) {
    it.cachedShadow = false;
    if (!it.castShadows) continue;
    auto& st = *it.shadowState;
    const std::uint64_t version = it.version;
    // A changed version restarts the count, and the count stops at kSettleFrames, so a caster
    // turns still on its 30th unchanged frame in a row.
    if (version != st.seenVersion) {
      st.seenVersion = version;
      st.stillFrames = 0;
    } else if (st.stillFrames < kSettleFrames) {
      ++st.stillFrames;
    }
    bool still = st.stillFrames >= kSettleFrames;
    // The mesh must match as well: a caster that now shows another mesh has the wrong shape in the
    // still map.
    if (still && haveCache_ && st.bakedIn == bakeId_ && st.bakedMesh == it.meshId) {
      it.cachedShadow = true;
      ++cachedAlive;
    } else if (still) {
      ++newlySettled;
    }
  }
  // If 200 casters were baked and one moves or vanishes, only 199 are found and the bake happens
  // this very frame, as its old shadow would otherwise remain. Newly settled casters can wait,
  // because until then they are drawn as movers.
  bool rebake = !fits || cachedAlive != bakedCount_ ||
                (newlySettled > 0 && frame - lastBakeFrame_ >= kPromoteFrames);
  if (rebake) {
    // The anchor shifts only when a bake follows, since depths already in the still map are
    // relative to it.
    if (!fits) space_.zAnchor = f.z;
    Bake(items, centre, frame, stats);
  }

  Frustum area(cacheProj_);
  std::vector<const SceneItem*> movers;
  // Half the least width, as it is compared with a radius: 3 texels, or about 0.29 at a shadow
  // distance of 100.
  const float minRadius = kMinMoverTexels * 0.5f * space_.texelSize;
  const float farthest = shadowDistance * kMoverReach;
  for (const SceneItem& it : items)
    if (it.castShadows && !it.cachedShadow && it.radius >= minRadius &&
        glm::length(it.centre - focus) - it.radius <= farthest && area.Sees(it.centre, it.radius))
      movers.push_back(&it);
  // With no patch to restore and no mover to draw, the live map is already right and is left
  // alone. After a bake dirty_ holds the whole map, so the copy happens even without movers.
  if (!dirty_.empty() || !movers.empty()) {
    // Put back the still map where movers were drawn, then draw them where they are now.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, cacheFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, liveFbo_);
    for (const Patch& p : dirty_)
      if (p.x1 > p.x0 && p.y1 > p.y0)
        glBlitFramebuffer(p.x0, p.y0, p.x1, p.y1, p.x0, p.y0, p.x1, p.y1, GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
    // Last frame's patches may be dropped only after the copy; the new footprints are what the
    // next frame restores.
    dirty_.clear();
    for (const SceneItem* m : movers) dirty_.push_back(Footprint(*m));
    if (!movers.empty()) {
      // No clear here: the movers are depth tested against the still scenery just copied in.
      BeginDepthPass(liveFbo_, kCacheSize);
      DrawCasters(movers, cacheProj_, stats);
      EndDepthPass();
    }
  }
  lightViewProj_ = cacheProj_;
  stats.shadowCasters = static_cast<int>(movers.size());
  stats.shadowCached = bakedCount_;
  return true;
}

// Also covers a GPU where the targets could not be made, as liveTex_ is 0 then. The active unit
// goes back to kTextureUnit, so later binds do not replace the shadow map.
void GlShadowMaps::Bind(bool shadowsThisFrame) const {
  glActiveTexture(GL_TEXTURE0 + shaders::kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowsThisFrame && liveTex_ ? liveTex_ : noShadowTex_);
  glActiveTexture(GL_TEXTURE0 + shaders::kTextureUnit);
}

}  // namespace mc::detail
