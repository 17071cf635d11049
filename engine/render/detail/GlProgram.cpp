/*
 * Turns a pair of GLSL sources into a linked program and remembers where its uniforms sit. Build
 * compiles both stages, links them and takes the new id only on success, so a failed call leaves
 * the object as it was. Loc needs that id, so Build must succeed before uniforms are set.
 */
#include "engine/render/detail/GlProgram.h"

#include "engine/core/Log.h"

namespace mc::detail {

namespace {

const char* Preamble() {
  // GLES contexts (phones, browsers) get the ES header; the sources are the same.
  static const bool es = !epoxy_is_desktop_gl();
  return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
              "precision highp sampler2D;\nprecision highp sampler2DShadow;\n"
              "precision mediump sampler2DArray;\n"
            : "#version 330 core\n";
}

GLuint Compile(GLenum type, const char* src, const char* name, const std::string& defines) {
  GLuint s = glCreateShader(type);
  // GLSL wants the version line before all else, so the preamble leads and the defines follow it.
  const char* parts[3] = {Preamble(), defines.c_str(), src};
  glShaderSource(s, 3, parts, nullptr);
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

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* vs, const char* fs, const char* name,
                      const std::string& defines) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, name, defines);
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, name, defines);
  // Both stages have been compiled by now, so one run logs the errors of both.
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Attached shaders are only marked here; GL frees them with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error(std::string("render: shader ") + name + " does not link: " + log);
    glDeleteProgram(p);
    return false;
  }
  id_ = p;
  locations_.clear();
  return true;
}

GLint GlProgram::Loc(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  GLint loc = glGetUniformLocation(id_, name);
  // A missing uniform's -1 is kept too; glUniform calls ignore it silently.
  locations_.emplace(name, loc);
  return loc;
}

}  // namespace mc::detail
