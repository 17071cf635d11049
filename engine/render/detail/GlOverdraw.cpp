/*
 * Counts the samples that pass in an opaque pass and switches the pre-pass by their ratio to the
 * screen's pixels. Three queries are used in turn, so a count can arrive frames later without a
 * stall.
 */
#include "engine/render/detail/GlOverdraw.h"

namespace mc::detail {

GlOverdraw::GlOverdraw() {
  supported_ = epoxy_is_desktop_gl();
  if (supported_) glGenQueries(kQueries, queries_);
}

GlOverdraw::~GlOverdraw() {
  if (supported_) glDeleteQueries(kQueries, queries_);
}

void GlOverdraw::Begin() {
  // If the next query is still waiting for its result, this frame goes unmeasured.
  active_ = supported_ && !pending_[next_];
  if (active_) glBeginQuery(GL_SAMPLES_PASSED, queries_[next_]);
}

void GlOverdraw::End(int screenPixels) {
  if (active_) {
    glEndQuery(GL_SAMPLES_PASSED);
    pending_[next_] = true;
    pixels_[next_] = screenPixels;
    next_ = (next_ + 1) % kQueries;
    active_ = false;
  }
  // Take whatever counts have arrived, oldest first.
  for (int k = 0; k < kQueries; ++k) {
    int i = (next_ + k) % kQueries;
    if (!pending_[i]) continue;
    GLuint available = 0;
    glGetQueryObjectuiv(queries_[i], GL_QUERY_RESULT_AVAILABLE, &available);
    if (!available) break;
    GLuint samples = 0;
    glGetQueryObjectuiv(queries_[i], GL_QUERY_RESULT, &samples);
    pending_[i] = false;
    ratio_ = pixels_[i] > 0 ? static_cast<float>(samples) / static_cast<float>(pixels_[i]) : 0.f;
    // Two thresholds stop flickering: a ratio of 1.2 leaves the pre-pass as it is.
    if (!prepass_ && ratio_ > kOn) prepass_ = true;
    if (prepass_ && ratio_ < kOff) prepass_ = false;
  }
}

}  // namespace mc::detail
