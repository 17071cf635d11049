#pragma once
// The web build's stand-in for libepoxy: the browser gives an OpenGL ES 3.0 (WebGL 2) context
// whose functions emscripten links directly, so no loader is needed. The renderer includes
// <epoxy/gl.h> and asks epoxy_is_desktop_gl() which shader preamble to use.
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() {
  return false;
}

// Desktop-only names the renderer mentions behind epoxy_is_desktop_gl() checks, never calls on
// WebGL (sample-count queries: the overdraw measure stays off there).
#ifndef GL_SAMPLES_PASSED
#define GL_SAMPLES_PASSED 0x8914
#endif
