#include "engine/render/detail/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/detail/GlBackend.h"
#include "engine/render/detail/SdlWindow.h"
#include "engine/render/detail/Shaders.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Minimap.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

namespace mc::detail {

namespace {

const char* Preamble() {
  // GLES contexts (phones) get the ES header; the sources are the same.
  static const bool es = !epoxy_is_desktop_gl();
  return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
              "precision highp sampler2DShadow;\n"
            : "#version 330 core\n";
}

GLuint Compile(GLenum type, const char* src, const char* name) {
  GLuint s = glCreateShader(type);
  const char* parts[2] = {Preamble(), src};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("render: shader ") + name + " does not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const char* vs, const char* fs, const char* name) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, name), f = Compile(GL_FRAGMENT_SHADER, fs, name);
  if (!v || !f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error(std::string("render: shader ") + name + " does not link: " + log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

Vector3 Rgb(const Color& c) {
  return {c.r, c.g, c.b};
}
Vector4 Rgba(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}

// Frustum planes (a, b, c, d with inward normals) of a view-projection matrix.
struct Frustum {
  Vector4 planes[6];
  explicit Frustum(const Matrix4& m) {
    Matrix4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (auto& p : planes) p /= glm::length(Vector3(p));
  }
  bool Sees(const Vector3& c, float r) const {
    for (auto& p : planes)
      if (glm::dot(Vector3(p), c) + p.w < -r) return false;
    return true;
  }
};

void SetMat(GLint loc, const Matrix4& m) {
  glUniformMatrix4fv(loc, 1, GL_FALSE, &m[0][0]);
}
void SetVec3(GLint loc, const Vector3& v) {
  glUniform3f(loc, v.x, v.y, v.z);
}

}  // namespace

GlRenderer::GlRenderer(SdlWindow* window) : window_(window) {
  mesh_.id = Link(shaders::kMeshVs, shaders::kMeshFs, "mesh");
  depth_.id = Link(shaders::kDepthVs, shaders::kDepthFs, "depth");
  sky_.id = Link(shaders::kSkyVs, shaders::kSkyFs, "sky");
  particle_.id = Link(shaders::kParticleVs, shaders::kParticleFs, "particle");
  ui_.id = Link(shaders::kUiVs, shaders::kUiFs, "ui");
  ok_ = mesh_.id && depth_.id && sky_.id && particle_.id && ui_.id;
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceVbo_);

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  const GLsizei pstride = 9 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, pstride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, pstride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, pstride,
                        reinterpret_cast<void*>(5 * sizeof(float)));

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                        reinterpret_cast<void*>(2 * sizeof(float)));
  glBindVertexArray(0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

GlRenderer::~GlRenderer() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m->vao);
    glDeleteBuffers(1, &m->vbo);
    glDeleteBuffers(1, &m->ibo);
  }
  for (auto& [id, a] : atlases_) glDeleteTextures(1, &a.tex);
  for (auto& [id, p] : pictures_) glDeleteTextures(1, &p.tex);
  for (Program* p : {&mesh_, &depth_, &sky_, &particle_, &ui_})
    if (p->id) glDeleteProgram(p->id);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteBuffers(1, &particleVbo_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteBuffers(1, &uiVbo_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
}

GlRenderer::GpuMesh* GlRenderer::Upload(const void* meshPtr) {
  const Mesh& mesh = *static_cast<const Mesh*>(meshPtr);
  auto it = meshes_.find(mesh.id());
  if (it != meshes_.end()) {
    it->second->lastUsed = frame_;
    return it->second.get();
  }
  auto g = std::make_unique<GpuMesh>();
  glGenVertexArrays(1, &g->vao);
  glGenBuffers(1, &g->vbo);
  glGenBuffers(1, &g->ibo);
  glBindVertexArray(g->vao);
  glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  // Per-instance attributes come from the shared instance buffer.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (int i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(2 + i);
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(static_cast<std::size_t>(i) * sizeof(Vector4)));
    glVertexAttribDivisor(2 + i, 1);
  }
  glBindVertexArray(0);
  g->count = static_cast<GLsizei>(mesh.indices.size());
  g->lastUsed = frame_;
  GpuMesh* raw = g.get();
  meshes_[mesh.id()] = std::move(g);
  return raw;
}

void GlRenderer::EvictUnused() {
  // Meshes nobody drew for a while (a previous level's) give their buffers back.
  if (frame_ % 300 != 0) return;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame_ - it->second->lastUsed > 600) {
      glDeleteVertexArrays(1, &it->second->vao);
      glDeleteBuffers(1, &it->second->vbo);
      glDeleteBuffers(1, &it->second->ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  // Glyph atlases of text sizes no longer drawn, and pictures of videos that ended.
  for (auto it = atlases_.begin(); it != atlases_.end();) {
    if (frame_ - it->second.lastUsed > 600) {
      glDeleteTextures(1, &it->second.tex);
      it = atlases_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (frame_ - it->second.lastUsed > 600) {
      glDeleteTextures(1, &it->second.tex);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::DrawInstances(GpuMesh& m, const std::vector<Instance>& inst, FrameStats& stats) {
  if (inst.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  std::size_t bytes = inst.size() * sizeof(Instance);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), inst.data());
  glBindVertexArray(m.vao);
  glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(inst.size()));
  ++stats.drawCalls;
}

bool GlRenderer::EnsureShadowMap() {
  if (shadowFbo_) return true;
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Log::Warning("render: no shadow map on this GPU; drawing without shadows");
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTex_);
    shadowFbo_ = shadowTex_ = 0;
    shadowSize_ = 0;
  }
  return complete;
}

void GlRenderer::RenderShadows(const Vector3& focus, const Vector3& sunDir, FrameStats& stats) {
  shadowsThisFrame_ = false;
  if (shadowSize_ == 0 || !EnsureShadowMap()) return;
  float r = std::max(RenderSettings::shadowDistance * 0.5f, 1.f);
  // Snap the centre to shadow texels so the edges do not crawl as the camera moves.
  Vector3 up = std::fabs(sunDir.y) > 0.99f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
  Matrix4 view = glm::lookAtLH(focus - sunDir * (r * 4.f), focus, up);
  Matrix4 proj = glm::orthoLH_NO(-r, r, -r, r, 0.f, r * 8.f);
  Vector4 fc = proj * view * Vector4{focus, 1.f};
  float texel = 2.f / static_cast<float>(shadowSize_);
  Vector2 snap{std::fmod(fc.x, texel), std::fmod(fc.y, texel)};
  proj = glm::translate(Matrix4{1.f}, Vector3{-snap.x, -snap.y, 0.f}) * proj;
  lightViewProj_ = proj * view;
  Frustum fr(lightViewProj_);

  batches_.clear();
  auto& renderers = World::current().Live<MeshRenderer>();
  renderers.ForEach([&](MeshRenderer* mr) {
    if (!mr->castShadows || !mr->mesh || mr->material.transparent()) return;
    const Matrix4& m = mr->transform().localToWorldMatrix();
    Vector3 c = Vector3(m * Vector4{mr->mesh->boundsCenter(), 1.f});
    Vector3 s = mr->transform().lossyScale();
    float rad =
        mr->mesh->boundsRadius() * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    if (!fr.Sees(c, rad)) return;
    auto& b = batches_[mr->mesh->id()];
    b.mesh = Upload(mr->mesh.get());
    b.opaque.push_back(Instance{m, Vector4{0.f}, Vector4{0.f}});
  });
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  // Back faces only: half the work, and the lit faces never shadow themselves. Open shapes
  // (planes) do not cast, which suits the ground.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.f);
  glUseProgram(depth_.id);
  SetMat(depth_.Loc("uViewProj"), lightViewProj_);
  for (auto& [id, b] : batches_) DrawInstances(*b.mesh, b.opaque, stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  shadowsThisFrame_ = true;
}

void GlRenderer::DrawSky(const Matrix4& viewProj) {
  glUseProgram(sky_.id);
  SetMat(sky_.Loc("uInvViewProj"), glm::inverse(viewProj));
  SetVec3(sky_.Loc("uSkyTop"), Rgb(RenderSettings::skyTopColor));
  SetVec3(sky_.Loc("uSkyHorizon"), Rgb(RenderSettings::skyHorizonColor));
  SetVec3(sky_.Loc("uSkyGround"), Rgb(RenderSettings::skyGroundColor));
  glDepthMask(GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawCamera(Camera& cam, bool first, FrameStats& stats) {
  Matrix4 view = cam.worldToCameraMatrix();
  Matrix4 proj = cam.projectionMatrix();
  Matrix4 viewProj = proj * view;
  Vector3 camPos = cam.transform().position();

  Light* sun = Light::sun();
  Vector3 sunDir =
      sun ? glm::normalize(sun->transform().forward()) : glm::normalize(Vector3{0.3f, -1.f, 0.4f});
  Vector3 sunColor = sun ? Rgb(sun->color) * sun->intensity : Vector3{0.f};
  if (first && sun && sun->shadows)
    RenderShadows(camPos + cam.transform().forward() * (RenderSettings::shadowDistance * 0.4f),
                  sunDir, stats);
  else if (first)
    shadowsThisFrame_ = false;

  glViewport(0, 0, width_, height_);
  if (cam.clearFlags == Camera::ClearFlags::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    Color bg = cam.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // Collect what this camera sees, one instanced batch per mesh.
  Frustum fr(viewProj);
  batches_.clear();
  transparent_.clear();
  Vector3 fwd = cam.transform().forward();
  auto& renderers = World::current().Live<MeshRenderer>();
  renderers.ForEach([&](MeshRenderer* mr) {
    if (!mr->mesh || mr->mesh->indices.empty()) return;
    GameObject* go = mr->gameObject();
    if (!(cam.cullingMask & (1u << (go->layer & 31)))) return;
    const Matrix4& m = mr->transform().localToWorldMatrix();
    Vector3 c = Vector3(m * Vector4{mr->mesh->boundsCenter(), 1.f});
    Vector3 s = mr->transform().lossyScale();
    float rad =
        mr->mesh->boundsRadius() * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    if (!fr.Sees(c, rad)) {
      ++stats.meshesCulled;
      return;
    }
    ++stats.meshesDrawn;
    const Material& mat = mr->material;
    Instance inst{m, Rgba(mat.color), Vector4{mat.emission, mat.unlit ? 1.f : 0.f, 0.f, 0.f}};
    GpuMesh* g = Upload(mr->mesh.get());
    if (mat.transparent()) {
      transparent_.push_back(Transparent{g, inst, glm::dot(c - camPos, fwd)});
    } else {
      auto& b = batches_[mr->mesh->id()];
      b.mesh = g;
      b.opaque.push_back(inst);
    }
  });

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Our triangles wind counter-clockwise about their outward normals in a left-handed world,
  // which is clockwise on screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glUseProgram(mesh_.id);
  SetMat(mesh_.Loc("uViewProj"), viewProj);
  SetMat(mesh_.Loc("uLightViewProj"), lightViewProj_);
  SetVec3(mesh_.Loc("uSunDir"), sunDir);
  SetVec3(mesh_.Loc("uSunColor"), sunColor);
  SetVec3(mesh_.Loc("uAmbient"), Rgb(RenderSettings::ambientLight));
  SetVec3(mesh_.Loc("uSkyTop"), Rgb(RenderSettings::skyTopColor));
  SetVec3(mesh_.Loc("uSkyGround"), Rgb(RenderSettings::skyGroundColor));
  SetVec3(mesh_.Loc("uFogColor"), Rgb(RenderSettings::fogColor));
  SetVec3(mesh_.Loc("uFog"),
          Vector3{RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                  RenderSettings::fog ? 1.f : 0.f});
  SetVec3(mesh_.Loc("uCamPos"), camPos);
  glUniform2f(mesh_.Loc("uShadow"), shadowsThisFrame_ ? 1.f : 0.f, sun ? sun->shadowStrength : 0.f);
  glUniform1f(mesh_.Loc("uShadowTexel"),
              shadowSize_ > 0 ? 1.f / static_cast<float>(shadowSize_) : 0.f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glUniform1i(mesh_.Loc("uShadowMap"), 0);
  for (auto& [id, b] : batches_) {
    // Near to far, so hidden pixels fail the depth test before they are shaded.
    std::sort(b.opaque.begin(), b.opaque.end(), [&](const Instance& x, const Instance& y) {
      return glm::dot(Vector3(x.model[3]) - camPos, fwd) <
             glm::dot(Vector3(y.model[3]) - camPos, fwd);
    });
    DrawInstances(*b.mesh, b.opaque, stats);
  }
  // The sky fills only what the geometry left uncovered.
  if (cam.clearFlags == Camera::ClearFlags::Skybox) DrawSky(viewProj);

  if (!transparent_.empty()) {
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });
    glUseProgram(mesh_.id);
    glEnable(GL_CULL_FACE);  // the sky leaves it off; see-through boxes show their near faces only
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    std::vector<Instance> one(1);
    for (auto& t : transparent_) {
      one[0] = t.inst;
      DrawInstances(*t.mesh, one, stats);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  // After the see-through surfaces (the lake), which write no depth and would otherwise be laid
  // over the spray and foam above them.
  DrawParticles(cam, viewProj, stats);
}

void GlRenderer::DrawParticles(Camera& cam, const Matrix4& viewProj, FrameStats& stats) {
  const auto& systems = ParticleSystem::live();
  if (systems.empty()) return;
  Quaternion q = cam.transform().rotation();
  Vector3 right = q * math::Right, up = q * math::Up, camPos = cam.transform().position();
  glUseProgram(particle_.id);
  SetMat(particle_.Loc("uViewProj"), viewProj);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  for (int pass = 0; pass < 2; ++pass) {  // alpha-blended first, additive on top
    particleVerts_.clear();
    for (ParticleSystem* ps : systems) {
      if (ps->additive != (pass == 1) || ps->particles().empty()) continue;
      if (!(cam.cullingMask & (1u << (ps->gameObject()->layer & 31)))) continue;
      bool local = ps->simulationSpace == ParticleSystem::Space::Local;
      const Matrix4& lm = ps->transform().localToWorldMatrix();
      for (const Particle& p : ps->particles()) {
        Vector3 pos = local ? Vector3(lm * Vector4{p.position, 1.f}) : p.position;
        Color c = ps->ColorOf(p);
        float h = ps->SizeOf(p) * 0.5f;
        Vector3 ax = right * h, ay = up * h;
        if (ps->lengthScale > 0.f) {
          // Stretched along the motion as seen from the camera (tracers, sparks).
          Vector3 v = local ? Vector3(lm * Vector4{p.velocity, 0.f}) : p.velocity;
          Vector3 toCam = glm::normalize(camPos - pos);
          Vector3 side = glm::cross(v, toCam);
          float sl = glm::length(side);
          if (sl > 1e-5f) {
            ay = v * (ps->lengthScale * 0.5f) + glm::normalize(v) * h;
            ax = side / sl * h;
          }
        }
        const Vector3 corners[4] = {pos - ax - ay, pos + ax - ay, pos + ax + ay, pos - ax + ay};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k : {0, 1, 2, 0, 2, 3}) {
          particleVerts_.insert(particleVerts_.end(), {corners[k].x, corners[k].y, corners[k].z,
                                                       uvs[k][0], uvs[k][1], c.r, c.g, c.b, c.a});
        }
        ++stats.particles;
      }
    }
    if (particleVerts_.empty()) continue;
    glBlendFunc(GL_SRC_ALPHA, pass == 1 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    std::size_t bytes = particleVerts_.size() * sizeof(float);
    if (bytes > particleCapacity_) {
      particleCapacity_ = std::max(bytes, particleCapacity_ * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_), nullptr,
                   GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particleVerts_.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVerts_.size() / 9));
    ++stats.drawCalls;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

void GlRenderer::UiQuad(const Vector2& lo, const Vector2& hi, const Vector2& uv0,
                        const Vector2& uv1) {
  // uv0 is the top left texel: the top edge (hi.y) takes uv0.y.
  uiVerts_.insert(uiVerts_.end(),
                  {lo.x, lo.y, uv0.x, uv1.y, hi.x, lo.y, uv1.x, uv1.y, hi.x, hi.y, uv1.x, uv0.y,
                   lo.x, lo.y, uv0.x, uv1.y, hi.x, hi.y, uv1.x, uv0.y, lo.x, hi.y, uv0.x, uv0.y});
}

GLuint GlRenderer::AtlasTexture(const TextMesh& tm) {
  Atlas& a = atlases_[tm.atlas->id];
  a.lastUsed = frame_;
  if (!a.tex) glGenTextures(1, &a.tex);
  glBindTexture(GL_TEXTURE_2D, a.tex);
  if (a.version != tm.atlas->version) {
    if (a.w != tm.atlas->width || a.h != tm.atlas->height) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, tm.atlas->width, tm.atlas->height, 0, GL_RED,
                   GL_UNSIGNED_BYTE, tm.atlas->pixels.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      a.w = tm.atlas->width;
      a.h = tm.atlas->height;
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, a.w, a.h, GL_RED, GL_UNSIGNED_BYTE,
                      tm.atlas->pixels.data());
    }
    a.version = tm.atlas->version;
  }
  return a.tex;
}

void GlRenderer::DrawImage(const Image& img, const UiLayout& l, float scale) {
  Rect r = l.screen();
  if (r.width <= 0.f || r.height <= 0.f) return;
  Color c = img.color;
  if (const Button* b = img.gameObject()->GetComponent<Button>(); b && b->graphic() == &img) {
    Color t = b->tint();
    c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
  }
  if (c.a <= 0.f) return;
  float fill = math::Clamp01(img.fillAmount);
  if (fill <= 0.f) return;
  Vector2 lo = r.min(), hi = r.max();
  bool radial = img.fillMethod == Image::FillMethod::Radial360 && fill < 1.f;
  if (!radial && fill < 1.f) {
    if (img.fillMethod == Image::FillMethod::Horizontal) {
      if (img.fillOrigin == 0)
        hi.x = lo.x + r.width * fill;
      else
        lo.x = hi.x - r.width * fill;
    } else {
      if (img.fillOrigin == 0)
        hi.y = lo.y + r.height * fill;
      else
        lo.y = hi.y - r.height * fill;
    }
  }
  uiVerts_.clear();
  UiQuad(lo, hi, Vector2{0.f}, Vector2{1.f});
  int mode = img.shape == Image::Shape::Rounded ? 1 : img.shape == Image::Shape::Circle ? 2 : 0;
  glUniform4f(ui_.Loc("uColor"), c.r, c.g, c.b, c.a);
  glUniform1i(ui_.Loc("uMode"), mode);
  glUniform4f(ui_.Loc("uRect"), r.x, r.y, r.width, r.height);
  glUniform1f(ui_.Loc("uRadius"), img.cornerRadius * scale);
  glUniform3f(ui_.Loc("uRadial"), fill, img.fillOrigin == 1 ? 1.f : 0.f, radial ? 1.f : 0.f);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVerts_.size() * sizeof(float)),
               uiVerts_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

GLuint GlRenderer::PictureTexture(const RawImage& img) {
  Picture& p = pictures_[img.textureId()];
  p.lastUsed = frame_;
  if (!p.tex) glGenTextures(1, &p.tex);
  glBindTexture(GL_TEXTURE_2D, p.tex);
  if (p.version != img.version()) {
    if (p.w != img.width() || p.h != img.height()) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width(), img.height(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, img.pixels().data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      p.w = img.width();
      p.h = img.height();
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, p.w, p.h, GL_RGBA, GL_UNSIGNED_BYTE,
                      img.pixels().data());
    }
    p.version = img.version();
  }
  return p.tex;
}

void GlRenderer::DrawRawImage(const RawImage& img, const UiLayout& l) {
  if (img.empty() || img.color.a <= 0.f) return;
  Rect r = img.PictureRect(l.screen());
  if (r.width <= 0.f || r.height <= 0.f) return;
  uiVerts_.clear();
  UiQuad(r.min(), r.max(), Vector2{0.f}, Vector2{1.f});
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, PictureTexture(img));
  const Color& c = img.color;
  glUniform4f(ui_.Loc("uColor"), c.r, c.g, c.b, c.a);
  glUniform1i(ui_.Loc("uMode"), 4);
  glUniform4f(ui_.Loc("uRect"), r.x, r.y, r.width, r.height);
  glUniform3f(ui_.Loc("uRadial"), 1.f, 0.f, 0.f);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVerts_.size() * sizeof(float)),
               uiVerts_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

void GlRenderer::DrawText(const Text& text, const UiLayout& l, float scale) {
  if (text.text.empty() || text.color.a <= 0.f) return;
  TextMesh tm;
  if (!Fonts::Layout(text, l.screen(), scale, tm) || tm.quads.empty()) return;
  DrawGlyphs(tm, text.color, false);
  if (tm.links.empty()) return;
  DrawGlyphs(tm, text.linkColor, true);
  // Underlines under the links' words.
  uiVerts_.clear();
  for (const TextLinkArea& link : tm.links)
    for (const Rect& u : link.underlines) UiQuad(u.min(), u.max(), Vector2{0.f}, Vector2{1.f});
  if (uiVerts_.empty()) return;
  const Color& c = text.linkColor;
  glUniform4f(ui_.Loc("uColor"), c.r, c.g, c.b, c.a);
  glUniform1i(ui_.Loc("uMode"), 0);
  glUniform3f(ui_.Loc("uRadial"), 1.f, 0.f, 0.f);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVerts_.size() * sizeof(float)),
               uiVerts_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVerts_.size() / 4));
}

void GlRenderer::DrawGlyphs(const TextMesh& tm, const Color& c, bool links) {
  uiVerts_.clear();
  for (auto& q : tm.quads)
    if ((q.link >= 0) == links) UiQuad(q.screen.min(), q.screen.max(), q.uv0, q.uv1);
  if (uiVerts_.empty()) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, AtlasTexture(tm));
  glUniform4f(ui_.Loc("uColor"), c.r, c.g, c.b, c.a);
  glUniform1i(ui_.Loc("uMode"), 3);
  glUniform3f(ui_.Loc("uRadial"), 1.f, 0.f, 0.f);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVerts_.size() * sizeof(float)),
               uiVerts_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVerts_.size() / 4));
}

void GlRenderer::DrawDisc(Vector2 c, float d, const Color& col) {
  float r = d * 0.5f;
  uiVerts_.clear();
  UiQuad(c - Vector2{r}, c + Vector2{r}, Vector2{0.f}, Vector2{1.f});
  glUniform4f(ui_.Loc("uColor"), col.r, col.g, col.b, col.a);
  glUniform1i(ui_.Loc("uMode"), 2);
  glUniform4f(ui_.Loc("uRect"), c.x - r, c.y - r, d, d);
  glUniform3f(ui_.Loc("uRadial"), 1.f, 0.f, 0.f);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVerts_.size() * sizeof(float)),
               uiVerts_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

void GlRenderer::DrawMinimap(const Minimap& map, const UiLayout& l, float scale) {
  Rect r = l.screen();
  GameObject* f = map.followed();
  struct Label {
    const MinimapMarker* marker;
    Vector2 at;
  };
  std::vector<Label> labels;
  for (MinimapMarker* m : MinimapMarker::live()) {
    if (m->gameObject() == f) continue;
    Vector2 p;
    bool inside = map.MapPoint(m->transform().position(), r, p);
    if (!inside && !m->clampToEdge) continue;
    DrawDisc(p, m->size * scale, m->color);
    if (inside && map.showLabels && !m->label.empty()) labels.push_back({m, p});
  }
  if (f) DrawDisc(r.center(), map.centreSize * scale, map.centreColor);
  for (const Label& label : labels) DrawMinimapLabel(*label.marker, label.at, r, scale);
}

void GlRenderer::DrawMinimapLabel(const MinimapMarker& m, Vector2 at, const Rect& map,
                                  float scale) {
  TextStyle style;
  style.pixelSize = m.labelSize * scale;
  style.wrap = false;
  style.alignment = static_cast<int>(TextAnchor::MiddleCenter);
  TextMesh tm;
  // Measured first, then placed beside the marker where the map has room.
  if (!Fonts::Layout(m.label, style, Rect{0, 0, map.width, map.height}, tm)) return;
  float pad = 3.f * scale;
  Vector2 size{tm.size.x + 2.f * pad, tm.size.y};
  Rect box;
  if (!Minimap::LabelRect(at, m.size * scale, size, map, box)) return;
  if (!Fonts::Layout(m.label, style, box, tm) || tm.quads.empty()) return;
  uiVerts_.clear();
  UiQuad(box.min(), box.max(), Vector2{0.f}, Vector2{1.f});
  glUniform4f(ui_.Loc("uColor"), 0.f, 0.f, 0.f, 0.55f);
  glUniform1i(ui_.Loc("uMode"), 1);
  glUniform4f(ui_.Loc("uRect"), box.x, box.y, box.width, box.height);
  glUniform1f(ui_.Loc("uRadius"), box.height * 0.5f);
  glUniform3f(ui_.Loc("uRadial"), 1.f, 0.f, 0.f);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVerts_.size() * sizeof(float)),
               uiVerts_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  DrawGlyphs(tm, Color::White(), false);
}

void GlRenderer::DrawUi(FrameStats& stats) {
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(ui_.id);
  glUniform2f(ui_.Loc("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
  glUniform1i(ui_.Loc("uTex"), 0);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  ForEachUiElement([&](GameObject* o, const UiLayout& l, Canvas& canvas) {
    float scale = l.space.scale.y;
    (void)canvas;
    for (auto& comp : o->components()) {
      if (!comp->isActiveAndEnabled()) continue;
      if (auto* img = dynamic_cast<Image*>(comp.get())) {
        DrawImage(*img, l, scale);
        ++stats.uiElements;
        ++stats.drawCalls;
      } else if (auto* txt = dynamic_cast<Text*>(comp.get())) {
        DrawText(*txt, l, scale);
        ++stats.uiElements;
        ++stats.drawCalls;
      } else if (auto* pic = dynamic_cast<RawImage*>(comp.get())) {
        DrawRawImage(*pic, l);
        ++stats.uiElements;
        ++stats.drawCalls;
      } else if (auto* map = dynamic_cast<Minimap*>(comp.get())) {
        DrawMinimap(*map, l, scale);
        ++stats.uiElements;
      }
    }
  });
  glDisable(GL_BLEND);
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
  auto cams = Camera::allCameras();
  if (cams.empty()) {
    glClearColor(0.05f, 0.06f, 0.08f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (std::size_t i = 0; i < cams.size(); ++i) DrawCamera(*cams[i], i == 0, stats);
  DrawUi(stats);
  glBindVertexArray(0);
  EvictUnused();
}

bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) {
  w = width_;
  h = height_;
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(w) * h * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  while (glGetError() != GL_NO_ERROR) {
  }
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba.resize(raw.size());
  std::size_t row = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y)  // GL rows start at the bottom
    std::memcpy(&rgba[static_cast<std::size_t>(y) * row],
                &raw[static_cast<std::size_t>(h - 1 - y) * row], row);
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return glGetError() == GL_NO_ERROR;
}

void GlRenderer::Present(bool sync) {
  window_->Swap();
  if (sync) glFinish();
}

}  // namespace mc::detail

namespace mc::detail {

std::unique_ptr<RenderBackend> CreateGlRenderer(SdlWindow& window) {
  auto gl = std::make_unique<GlRenderer>(&window);
  if (!gl->ok()) return nullptr;
  return gl;
}

}  // namespace mc::detail
