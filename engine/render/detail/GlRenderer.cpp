#include "engine/render/detail/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PlanarReflection.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/detail/GlBackend.h"
#include "engine/render/detail/GlPartCulling.h"
#include "engine/render/detail/MeshLods.h"
#include "engine/render/detail/SdlWindow.h"
#include "engine/render/detail/Shaders.h"
#include "engine/ui/Screen.h"

namespace mc::detail {

namespace {

Vector3 Rgb(const Color& c) {
  return {c.r, c.g, c.b};
}
Vector4 Rgba(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}

// The largest stretch a matrix gives: how far a bounding sphere's radius grows.
float MaxScale(const Matrix4& m) {
  // The three columns are the transformed axes. A scale of (1, 2, 3) gives 3, so a radius of 0.5
  // becomes 1.5.
  return std::sqrt(
      std::max({glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                glm::dot(Vector3(m[2]), Vector3(m[2]))}));
}

// Reflection in the plane n . p + d = 0 (unit n).
Matrix4 Mirror(const Vector4& plane) {
  Vector3 n(plane);
  Matrix4 m{1.f};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) m[c][r] -= 2.f * n[r] * n[c];
  // The plane y = 2 is (0, 1, 0, -2): y is negated and shifted by 4, so a point at 5 lands at -1,
  // three below the plane instead of three above.
  for (int r = 0; r < 3; ++r) m[3][r] = -2.f * plane.w * n[r];
  return m;
}

// Moves the projection's near plane onto `viewPlane` (view space, the kept side positive and
// the eye behind it), so nothing on the eye's side of a mirror is drawn into its reflection.
// The far plane is tilted to keep the frustum closed (E. Lengyel's oblique near plane).
Matrix4 ObliqueNearPlane(Matrix4 proj, const Vector4& viewPlane) {
  // The far corner of the frustum on the plane's positive side, taken back to view space.
  Vector4 corner = glm::inverse(proj) * Vector4{viewPlane.x >= 0.f ? 1.f : -1.f,
                                                viewPlane.y >= 0.f ? 1.f : -1.f, 1.f, 1.f};
  Vector4 row3{proj[0][3], proj[1][3], proj[2][3], proj[3][3]};
  float denom = glm::dot(viewPlane, corner);
  // The plane runs through that corner, and no usable scale exists; the plain projection is kept.
  if (std::fabs(denom) < 1e-8f) return proj;
  // The near plane is row2 + row3, here a multiple of `viewPlane`. The scale makes row2 equal row3
  // at the corner, so depth there is still exactly 1.
  Vector4 row2 = viewPlane * (2.f * glm::dot(row3, corner) / denom) - row3;
  for (int c = 0; c < 4; ++c) proj[c][2] = row2[c];
  return proj;
}

// Mesh groups within this radius (metres: people, cars, robots) are left out of the depth
// pre-pass and drawn whole in every view.
constexpr float kSmallGroupRadius = 4.f;

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

GlRenderer::GlRenderer(SdlWindow* window)
    : window_(window), meshes_(instances_.buffer()), shadows_(instances_, depth_, depthParts_) {
  const std::string meshVs = std::string(shaders::kPartsVs) + shaders::kMeshVs;
  const std::string depthVs = std::string(shaders::kPartsVs) + shaders::kDepthVs;
  const std::string parts =
      "#define PARTS 1\n#define PARTS_WIDTH " + std::to_string(GlPartGroups::kWidth) + "\n";
  bool built = mesh_.Build(meshVs.c_str(), shaders::kMeshFs, "mesh");
  built = meshParts_.Build(meshVs.c_str(), shaders::kMeshFs, "mesh parts", parts) && built;
  built = water_.Build(meshVs.c_str(), shaders::kMeshFs, "water", "#define WATER 1\n") && built;
  built = depth_.Build(depthVs.c_str(), shaders::kDepthFs, "depth") && built;
  built = depthParts_.Build(depthVs.c_str(), shaders::kDepthFs, "depth parts", parts) && built;
  built = sky_.Build(shaders::kSkyVs, shaders::kSkyFs, "sky") && built;
  ok_ = built && effects_.ok() && ui_.ok();
  if (!post_.ok()) Log::Warning("render: the tone mapping's shaders did not build; drawn without");
  glGenVertexArrays(1, &emptyVao_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

GlRenderer::~GlRenderer() {
  glDeleteVertexArrays(1, &emptyVao_);
  for (auto& entry : reflectionsSeen_) glDeleteQueries(1, &entry.second.query);
}

// Tells whether the surface had visible pixels by the last count that came back, without waiting
// for a newer one. A surface never counted passes as visible. One judged hidden loses only its
// reflection: DrawTransparent still draws and counts the surface itself, which is how it can
// become visible again.
bool GlRenderer::LastSeen(const PlanarReflection& r) {
  auto it = reflectionsSeen_.find(r.GetInstanceID());
  if (it == reflectionsSeen_.end()) return true;
  Seen& s = it->second;
  if (s.pending) {
    GLuint available = 0;
    glGetQueryObjectuiv(s.query, GL_QUERY_RESULT_AVAILABLE, &available);
    if (available) {
      GLuint any = 0;
      glGetQueryObjectuiv(s.query, GL_QUERY_RESULT, &any);
      s.visible = any != 0;
      s.pending = false;
    }
  }
  return s.visible;
}

void GlRenderer::Mark(float* slot, int* draws, FrameStats& stats) {
  // The draws since the last mark are the pass's.
  if (draws) *draws += stats.drawCalls - markDraws_;
  markDraws_ = stats.drawCalls;
  if (!profiling_) return;
#ifdef __EMSCRIPTEN__
  // A browser's finish does not wait for its GPU process; reading a pixel back does.
  GLint reading = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  std::uint8_t pixel[4];
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
#else
  glFinish();
#endif
  double now = Seconds();
  if (slot) *slot += static_cast<float>((now - markTime_) * 1000.0);
  markTime_ = now;
}

void GlRenderer::CollectScene(FrameStats& stats) {
  items_.clear();
  const auto& reflections = PlanarReflection::live();
  groups_.Begin(World::current().Live<MeshGroup>().Items());
  World::current().Live<MeshRenderer>().ForEach([&](MeshRenderer* mr) {
    if (!mr->mesh || mr->mesh->indices.empty()) return;
    SceneItem it;
    it.renderer = mr;
    it.source = mr->mesh.get();
    it.mesh = meshes_.Get(*mr->mesh, frame_, it.meshId);
    it.shadowState = &mr->shadowCache_;
    it.version = mr->transform().changeVersion();
    const Matrix4& m = mr->transform().localToWorldMatrix();
    it.centre = Vector3(m * Vector4{mr->mesh->boundsCenter(), 1.f});
    it.radius = mr->mesh->boundsRadius() * MaxScale(m);
    const Vector3 e = mr->mesh->boundsExtents();
    for (int a = 0; a < 3; ++a) it.halfAxes[a] = Vector3(m[a]) * e[a];
    GameObject* go = mr->gameObject();
    it.layerBit = 1u << (go->layer & 31);
    const Material& mat = mr->material;
    it.transparent = mat.transparent();
    it.castShadows = mr->castShadows && !it.transparent;
    for (PlanarReflection* r : reflections)
      if (r->gameObject() == go) it.reflection = r;
    it.instance =
        Instance{m, Rgba(mat.color),
                 Vector4{mat.emission, mat.unlit ? 1.f : 0.f, mat.gloss, materials_.Code(mat)}};
    if (!groups_.Take(it)) items_.push_back(it);
  });
  groups_.Finish(meshes_, frame_, items_);
  stats.groupParts = groups_.partsThisFrame();
}

View GlRenderer::CameraView(Camera& cam, int width, int height) const {
  View v;
  v.view = cam.worldToCameraMatrix();
  v.proj = cam.projectionMatrix();
  // The two differ only in a reflection, where DrawReflections replaces both.
  v.viewProj = v.skyViewProj = v.proj * v.view;
  v.eye = cam.transform().position();
  v.forward = cam.transform().forward();
  v.cullingMask = cam.cullingMask;
  v.maxDistance = cam.farClipPlane;
  if (RenderSettings::fog && RenderSettings::fogEndDistance > RenderSettings::fogStartDistance)
    v.maxDistance = std::min(v.maxDistance, RenderSettings::fogEndDistance);
  v.width = width;
  v.height = height;
  // At 720 pixels and 60 degrees this is about 688. The lower limit of one degree avoids dividing
  // by zero.
  v.pixelsPerRadian = static_cast<float>(height) / glm::radians(std::max(cam.fieldOfView, 1.f));
  v.sky = cam.clearFlags == Camera::ClearFlags::Skybox;
  // A DepthOnly camera keeps the picture already there and draws over it.
  v.clearColor = cam.clearFlags != Camera::ClearFlags::DepthOnly;
  v.background = cam.backgroundColor;
  return v;
}

void GlRenderer::SetLighting(GlProgram& p, const View& v) {
  p.Use();
  p.Set("uViewProj", v.viewProj);
  p.Set("uLightViewProj", shadows_.lightViewProj());
  p.Set("uSunDir", sun_.direction);
  p.Set("uSunColor", sun_.color);
  p.Set("uAmbient", Rgb(RenderSettings::ambientLight));
  p.Set("uSkyTop", Rgb(RenderSettings::skyTopColor));
  p.Set("uSkyGround", Rgb(RenderSettings::skyGroundColor));
  p.Set("uFogColor", Rgb(RenderSettings::fogColor));
  p.Set("uFog", Vector3{RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                        RenderSettings::fog ? 1.f : 0.f});
  p.Set("uCamPos", v.eye);
  bool shadows = v.shadows && shadowsThisFrame_;
  p.Set("uShadow", Vector2{shadows ? 1.f : 0.f, sun_.shadowStrength});
  p.Set("uShadowTexel", shadows_.texel());
  p.Set("uShadowMap", shaders::kShadowUnit);
  p.Set("uParts", shaders::kPartsUnit);
  p.Set("uGlow", glow_ ? 1.f : 0.f);
  p.Set("uMaterials", shaders::kMaterialUnit);
}

void GlRenderer::DrawSky(const View& v) {
  sky_.Use();
  sky_.Set("uInvViewProj", glm::inverse(v.skyViewProj));
  sky_.Set("uSkyTop", Rgb(RenderSettings::skyTopColor));
  sky_.Set("uSkyHorizon", Rgb(RenderSettings::skyHorizonColor));
  sky_.Set("uSkyGround", Rgb(RenderSettings::skyGroundColor));
  glDepthMask(GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Culling stays off afterwards; DrawTransparent turns it on again for itself.
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

// Null when the surface has no reflection this frame.
const GlRenderer::DrawnReflection* GlRenderer::ReflectionOf(const PlanarReflection* r) const {
  for (const auto& d : drawnReflections_)
    if (d.reflection == r) return &d;
  return nullptr;
}

void GlRenderer::DrawView(const View& v, FrameStats& stats, const PlanarReflection* mirror) {
  glDepthMask(GL_TRUE);
  if (v.clearColor) {
    glClearColor(v.background.r, v.background.g, v.background.b, v.background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (v.clearDepth) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  Frustum frustum(v.viewProj);
  opaque_.clear();
  transparent_.clear();
  for (const SceneItem& it : items_) {
    if (!(v.cullingMask & it.layerBit)) continue;
    // A mirror never shows itself.
    if (mirror && it.reflection == mirror) continue;
    // Reflecting surfaces come after the opaque meshes, like transparent ones; a reflection
    // shows neither (no reflections of reflections).
    const bool late = it.transparent || it.reflection;
    if (late && !v.transparent) continue;
    if (!v.Sees(frustum, it)) {
      ++stats.meshesCulled;
      continue;
    }
    float depth = glm::dot(it.centre - v.eye, v.forward);
    // The level of detail by how many pixels the mesh covers across.
    const float distance = std::max(glm::length(it.centre - v.eye), it.radius);
    const int lod = LodFor(2.f * it.radius / distance * v.pixelsPerRadian,
                           static_cast<std::size_t>(it.mesh->levelCount));
    if (late) {
      ++stats.meshesDrawn;
      transparent_.push_back(Visible{&it, depth, 0});
      continue;
    }
    // A large group (a block, a building) draws only the run of its parts this view sees; a
    // small one is seldom cut by a view's edge and stays in one batch with its like.
    SeenParts seen;
    if (it.parts && it.partCount > 1 && it.radius >= kSmallGroupRadius)
      seen = PartsSeen(v, frustum, it, lod);
    if (!seen.any) {
      ++stats.meshesCulled;
      continue;
    }
    ++stats.meshesDrawn;
    opaque_.push_back(Visible{&it, depth, seen.whole ? lod : 0, seen.first, seen.count});
  }

  // Opaque: one batch per mesh, the batch with the nearest mesh first and each near to far, so
  // hidden pixels fail the depth test before they are shaded; the mesh groups after the rest,
  // as their shader differs.
  std::sort(opaque_.begin(), opaque_.end(), [](const Visible& a, const Visible& b) {
    if (a.item->meshId != b.item->meshId) return a.item->meshId < b.item->meshId;
    if (a.lod != b.lod) return a.lod < b.lod;
    if (a.indexCount != b.indexCount) return a.indexCount < b.indexCount;
    if (a.indexFirst != b.indexFirst) return a.indexFirst < b.indexFirst;
    return a.depth < b.depth;
  });
  struct Batch {
    std::size_t first, count;
    float depth;
    bool parts;
    int lod;
    std::uint32_t indexFirst, indexCount;
  };
  std::vector<Batch> batches;
  for (std::size_t i = 0; i < opaque_.size(); ++i) {
    const Visible& o = opaque_[i];
    // Instances of one mesh share a batch while they draw the same indices.
    if (i == 0 || o.item->meshId != opaque_[i - 1].item->meshId || o.lod != opaque_[i - 1].lod ||
        o.indexCount != opaque_[i - 1].indexCount || o.indexFirst != opaque_[i - 1].indexFirst)
      batches.push_back(Batch{i, 0, o.depth, o.item->parts, o.lod, o.indexFirst, o.indexCount});
    ++batches.back().count;
  }
  std::sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
    return a.parts != b.parts ? b.parts : a.depth < b.depth;
  });
  std::sort(transparent_.begin(), transparent_.end(),
            [](const Visible& a, const Visible& b) { return a.depth > b.depth; });
  upload_.clear();
  std::vector<std::pair<const Batch*, std::size_t>> ranges;  // batch, first uploaded instance
  for (const Batch& b : batches) {
    ranges.emplace_back(&b, upload_.size());
    for (std::size_t i = b.first; i < b.first + b.count; ++i)
      upload_.push_back(opaque_[i].item->instance);
  }
  const std::size_t firstTransparent = upload_.size();
  for (const Visible& t : transparent_) upload_.push_back(t.item->instance);
  if (!upload_.empty()) instances_.Upload(upload_);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Our triangles wind counter-clockwise about their outward normals in a left-handed world,
  // which is clockwise on screen; a mirror turns that round.
  glFrontFace(v.mirrored ? GL_CCW : GL_CW);
  glDisable(GL_BLEND);
  // Each batch with the program for its kind of mesh, switched only where the kind changes.
  // The depth pass leaves out the mesh groups small enough to hide little (people, cars,
  // robots): they are shaded where they stand, for a draw less each.
  auto drawBatches = [&](GlProgram& single, GlProgram& grouped, bool depthOnly) {
    const GlProgram* current = nullptr;
    for (auto& [batch, first] : ranges) {
      const SceneItem& item = *opaque_[batch->first].item;
      const bool small = item.parts && item.radius < kSmallGroupRadius;
      if (depthOnly && small) continue;
      // After a depth pass the small ones still write their depth: nothing else did.
      if (v.prepass && !depthOnly) glDepthMask(small ? GL_TRUE : GL_FALSE);
      GlProgram& p = batch->parts ? grouped : single;
      if (&p != current) {
        p.Use();
        current = &p;
      }
      if (batch->indexCount)
        instances_.DrawRange(*item.mesh, first, batch->count, stats, batch->indexFirst,
                             batch->indexCount);
      else
        instances_.Draw(*item.mesh, first, batch->count, stats, batch->lod);
    }
  };
  if (!ranges.empty()) {
    const int pixels = v.width * v.height;
    if (v.measureOverdraw) overdraw_.Begin();
    if (v.prepass) {
      for (GlProgram* p : {&depth_, &depthParts_}) {
        p->Use();
        p->Set("uViewProj", v.viewProj);
        p->Set("uParts", shaders::kPartsUnit);
      }
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      drawBatches(depth_, depthParts_, true);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      if (v.measureOverdraw) overdraw_.End(pixels);
      glDepthMask(GL_FALSE);  // the depth is final; only the nearest surface gets shaded
    }
    SetLighting(meshParts_, v);
    SetLighting(mesh_, v);
    drawBatches(mesh_, meshParts_, false);
    glDepthMask(GL_TRUE);
    if (v.measureOverdraw && !v.prepass) overdraw_.End(pixels);
  }
  if (v.particles) effects_.DrawDecals(v, stats);
  // The sky fills only what the geometry left uncovered.
  if (v.sky) DrawSky(v);
  if (!transparent_.empty()) DrawTransparent(v, firstTransparent, stats);
  // After the see-through surfaces (the lake), which write no depth and would otherwise be laid
  // over the spray and foam above them.
  if (v.particles) effects_.Draw(v, stats);
  glFrontFace(GL_CW);
}

void GlRenderer::DrawTransparent(const View& v, std::size_t first, FrameStats& stats) {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_CULL_FACE);
  GlProgram* current = nullptr;
  for (std::size_t i = 0; i < transparent_.size(); ++i) {
    const SceneItem& it = *transparent_[i].item;
    GlProgram* program = it.reflection ? &water_ : &mesh_;
    // The far-to-near order fixes the sequence, so programs are switched only where neighbours
    // differ.
    if (program != current) {
      SetLighting(*program, v);
      current = program;
    }
    if (it.reflection) {
      const PlanarReflection& r = *it.reflection;
      const DrawnReflection* drawn = ReflectionOf(&r);
      glActiveTexture(GL_TEXTURE0 + shaders::kTextureUnit);
      // Without a reflection this frame no texture is bound, and the second value of uWaterState
      // below becomes 0.
      glBindTexture(GL_TEXTURE_2D, drawn ? drawn->texture : 0);
      water_.Set("uReflection", shaders::kTextureUnit);
      water_.Set("uViewport", Vector2{static_cast<float>(v.width), static_cast<float>(v.height)});
      water_.Set("uWater",
                 Vector4{r.strengthFacing, r.strengthGrazing, r.distortion, r.waveLength});
      water_.Set("uWaterState", Vector2{static_cast<float>(Time::time) * r.waveSpeed,
                                        drawn && !v.mirrored ? 1.f : 0.f});
    }
    Seen* seen = nullptr;
    if (it.reflection && v.queryReflections) {
      seen = &reflectionsSeen_[it.reflection->GetInstanceID()];
      if (!seen->query) glGenQueries(1, &seen->query);
      // Starting the query again would discard the count still on its way, so this draw goes
      // uncounted.
      if (seen->pending) seen = nullptr;  // the last count has not come back yet
    }
    if (seen) glBeginQuery(GL_ANY_SAMPLES_PASSED, seen->query);
    instances_.Draw(*it.mesh, first + i, 1, stats);
    if (seen) {
      glEndQuery(GL_ANY_SAMPLES_PASSED);
      // LastSeen clears this in a later frame, once the result is there.
      seen->pending = true;
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::DrawReflections(const View& screen, FrameStats& stats) {
  drawnReflections_.clear();
  Frustum frustum(screen.viewProj);
  for (const SceneItem& it : items_) {
    PlanarReflection* r = it.reflection;
    if (!r || ReflectionOf(r) || !(screen.cullingMask & it.layerBit)) continue;
    if (!screen.Sees(frustum, it)) continue;
    // Wholly behind buildings last frame: the surface shows its own colour until it shows.
    if (!LastSeen(*r)) continue;
    Vector4 plane = r->plane();
    // Seen from behind (or from in the plane) there is nothing to reflect.
    if (glm::dot(Vector3(plane), screen.eye) + plane.w <= 0.01f) continue;

    const float scale = std::clamp(r->resolutionScale, 0.1f, 1.f);
    const int w = std::max(16, static_cast<int>(std::lround(static_cast<float>(width_) * scale)));
    const int h = std::max(16, static_cast<int>(std::lround(static_cast<float>(height_) * scale)));
    RenderTexture::Ptr& tex = reflectionTextures_[r->GetInstanceID()];
    if (!tex || tex->width() != w || tex->height() != h) tex = RenderTexture::Create(w, h, 1);

    View m = screen;
    Matrix4 mirror = Mirror(plane);
    m.view = screen.view * mirror;
    m.eye = Vector3(mirror * Vector4{screen.eye, 1.f});
    m.forward = Vector3(mirror * Vector4{screen.forward, 0.f});
    Vector4 viewPlane = glm::transpose(glm::inverse(m.view)) * plane;
    m.proj = ObliqueNearPlane(screen.proj, viewPlane);
    m.viewProj = m.proj * m.view;
    m.skyViewProj = screen.proj * m.view;
    m.maxDistance = std::min(screen.maxDistance, r->maxDistance);
    m.minPixels = r->minPixelSize;
    m.width = w;
    m.height = h;
    m.pixelsPerRadian = screen.pixelsPerRadian * scale;
    m.mirrored = true;
    m.transparent = false;
    // Shade is not seen in a rippled, half-strength reflection: the mirror's pixels skip the
    // shadow map's taps.
    m.shadows = false;
    m.clearColor = true;
    if (!targets_.Begin(tex, frame_)) continue;
    FrameStats rs;
    DrawView(m, rs, r);
    targets_.End(*tex);
    PlanarReflection::Info info{w, h, rs.meshesDrawn, rs.drawCalls, frame_};
    r->SetInfo(info);
    stats.drawCalls += rs.drawCalls;
    ++stats.reflections;
    drawnReflections_.push_back(DrawnReflection{
        r, targets_.Texture(*tex), Vector2{static_cast<float>(w), static_cast<float>(h)}});
  }
  // Reflections that are gone give their textures and counts back.
  auto live = [](int id) {
    for (PlanarReflection* r : PlanarReflection::live())
      if (r->GetInstanceID() == id) return true;
    return false;
  };
  for (auto it = reflectionTextures_.begin(); it != reflectionTextures_.end();)
    it = live(it->first) ? std::next(it) : reflectionTextures_.erase(it);
  for (auto it = reflectionsSeen_.begin(); it != reflectionsSeen_.end();) {
    if (live(it->first)) {
      ++it;
      continue;
    }
    glDeleteQueries(1, &it->second.query);
    it = reflectionsSeen_.erase(it);
  }
}

void GlRenderer::Draw(bool clearOnly, FrameStats& stats) {
  ++frame_;
  window_->DrawableSize(width_, height_);
  Screen::SetSize(width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  glDepthMask(GL_TRUE);
  if (clearOnly || !ok_) {
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  if (checkErrors_)
    while (glGetError() != GL_NO_ERROR) {
    }
  Mark(nullptr, nullptr, stats);
  CollectScene(stats);
  groups_.Bind();
  materials_.Bind();
  Light* sun = Light::sun();
  sun_.direction =
      sun ? glm::normalize(sun->transform().forward()) : glm::normalize(Vector3{0.3f, -1.f, 0.4f});
  sun_.color = sun ? Rgb(sun->color) * sun->intensity : Vector3{0.f};
  sun_.shadowStrength = sun ? sun->shadowStrength : 0.f;
  sun_.shadows = sun && sun->shadows;

  std::vector<Camera*> screenCams, textureCams;
  for (Camera* c : Camera::allCameras()) (c->targetTexture ? textureCams : screenCams).push_back(c);

  // Cameras that draw into textures: no shadows, no reflections.
  shadowsThisFrame_ = false;
  shadows_.Bind(false);
  for (Camera* c : textureCams) {
    RenderTexture::Ptr tex = c->targetTexture;
    if (!targets_.Begin(tex, frame_)) continue;
    View v = CameraView(*c, tex->width(), tex->height());
    FrameStats ts;
    DrawView(v, ts);
    targets_.End(*tex);
    stats.drawCalls += ts.drawCalls;
    ++stats.textureViews;
  }
  Mark(&stats.textureViewsMs, &stats.textureViewDraws, stats);

  if (!screenCams.empty()) {
    Camera& first = *screenCams.front();
    if (sun_.shadows) {
      Vector3 focus = first.transform().position() +
                      first.transform().forward() * (RenderSettings::shadowDistance * 0.4f);
      shadowsThisFrame_ = shadows_.Update(items_, focus, sun_.direction,
                                          RenderSettings::shadowDistance, frame_, stats);
    }
    shadows_.Bind(shadowsThisFrame_);
    Mark(&stats.shadowMs, &stats.shadowDraws, stats);
    View v = CameraView(first, width_, height_);
    v.shadows = true;
    DrawReflections(v, stats);
    Mark(&stats.reflectionMs, &stats.reflectionDraws, stats);
  }

  // The screen's cameras draw into the post pass's target where there is one.
  const bool post = !screenCams.empty() && post_.Begin(width_, height_);
  if (!post) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
  }
  glow_ = post && post_.hdr();
  if (screenCams.empty()) {
    glClearColor(0.05f, 0.06f, 0.08f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (std::size_t i = 0; i < screenCams.size(); ++i) {
    View v = CameraView(*screenCams[i], width_, height_);
    v.shadows = true;
    v.measureOverdraw = i == 0;
    v.queryReflections = i == 0;
    v.prepass = i == 0 && overdraw_.prepass();
    if (i == 0) stats.prepass = v.prepass;
    // Opaque clears make the frame's alpha whole (screenshots read it).
    v.background.a = 1.f;
    DrawView(v, stats);
  }
  glow_ = false;
  Mark(&stats.sceneMs, &stats.sceneDraws, stats);
  if (post) post_.End(RenderSettings::bloom, stats);
  Mark(&stats.postMs, &stats.postDraws, stats);
  stats.overdraw = overdraw_.ratio();
  ui_.DrawUi(width_, height_, targets_, stats);
  if (overlay_) {
    GlUiPainter::OverlayData data;
    data.overlay = overlay_;
    // The last whole frame's figures: this one's UI is not counted yet.
    data.frame = &lastStats_;
    const auto& live = PlanarReflection::live();
    data.reflection = live.empty() ? nullptr : live.front();
    if (data.reflection)
      if (auto it = reflectionTextures_.find(data.reflection->GetInstanceID());
          it != reflectionTextures_.end())
        data.reflectionTexture = targets_.Texture(*it->second);
    ui_.DrawOverlay(width_, height_, data);
  }
  Mark(&stats.uiMs, &stats.uiDraws, stats);
  glBindVertexArray(0);
  meshes_.EvictUnused(frame_);
  ui_.EvictUnused(frame_);
  targets_.EvictUnused(frame_);
  if (checkErrors_)
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
      ++stats.glErrors;
      Log::Error("render: GL error " + std::to_string(e));
    }
  lastStats_ = stats;
}

// Reads the window's back buffer at the size of the last Draw. It belongs before Present, as the
// contents are undefined after a swap.
bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) {
  w = width_;
  h = height_;
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(w) * h * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Cleared first, so the result tells only whether this read worked.
  while (glGetError() != GL_NO_ERROR) {
  }
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba.resize(raw.size());
  std::size_t row = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y)  // GL rows start at the bottom
    std::memcpy(&rgba[static_cast<std::size_t>(y) * row],
                &raw[static_cast<std::size_t>(h - 1 - y) * row], row);
  // The window's own alpha is ignored; the picture is always opaque.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return glGetError() == GL_NO_ERROR;
}

void GlRenderer::Present(bool sync) {
  window_->Swap();
  // Returns only once the GPU has finished the frame.
  if (sync) glFinish();
}

}  // namespace mc::detail

namespace mc::detail {

// The constructor already makes GL calls, so the window's context must be current here.
std::unique_ptr<RenderBackend> CreateGlRenderer(SdlWindow& window) {
  auto gl = std::make_unique<GlRenderer>(&window);
  if (!gl->ok()) return nullptr;
  return gl;
}

}  // namespace mc::detail
