#pragma once
// A linked GLSL program with its uniform locations looked up once (private to the render
// module). Sources get the GL or GLES preamble, then the variant's defines.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace mc::detail {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  // False (with a line in the log) when a stage does not compile or the program does not link.
  bool Build(const char* vs, const char* fs, const char* name, const std::string& defines = {});
  GLuint id() const { return id_; }
  void Use() const { glUseProgram(id_); }

  GLint Loc(const char* name);
  void Set(const char* name, int v) { glUniform1i(Loc(name), v); }
  void Set(const char* name, float v) { glUniform1f(Loc(name), v); }
  void Set(const char* name, const Vector2& v) { glUniform2f(Loc(name), v.x, v.y); }
  void Set(const char* name, const Vector3& v) { glUniform3f(Loc(name), v.x, v.y, v.z); }
  void Set(const char* name, const Vector4& v) { glUniform4f(Loc(name), v.x, v.y, v.z, v.w); }
  void Set(const char* name, const Matrix4& m) {
    glUniformMatrix4fv(Loc(name), 1, GL_FALSE, &m[0][0]);
  }

 private:
  GLuint id_ = 0;
  // Keyed by the name's address: callers pass string literals.
  std::unordered_map<const char*, GLint> locations_;
};

}  // namespace mc::detail
