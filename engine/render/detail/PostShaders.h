#pragma once
// GLSL sources of the post pass (GlPostProcess), under the same preamble as Shaders.h. Each draws
// one triangle over the whole target; vUv runs 0..1 across it.
namespace mc::detail::shaders {

// The bloom's texture, sampled beside the scene's (unit 0) when the two are put together.
inline constexpr int kBloomUnit = 5;

inline constexpr const char* kPostVs = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// What shines past the threshold, at a quarter of the size each way: four filtered taps cover
// the 4x4 texels under each texel written.
inline constexpr const char* kBrightFs = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uThreshold;
layout(location = 0) out vec4 fragColor;
vec3 Bright(vec2 uv) {
  vec3 c = texture(uSource, uv).rgb;
  float peak = max(c.r, max(c.g, c.b));
  return c * (max(peak - uThreshold, 0.0) / max(peak, 0.0001));
}
void main() {
  vec3 s = Bright(vUv + uTexel * vec2(-1.0, -1.0)) + Bright(vUv + uTexel * vec2(1.0, -1.0)) +
           Bright(vUv + uTexel * vec2(-1.0, 1.0)) + Bright(vUv + uTexel * vec2(1.0, 1.0));
  fragColor = vec4(s * 0.25, 1.0);
}
)";

// One direction of a nine-texel Gaussian, in five filtered taps.
inline constexpr const char* kBlurFs = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 s = texture(uSource, vUv).rgb * 0.2270270;
  s += (texture(uSource, vUv + uStep * 1.3846154).rgb +
        texture(uSource, vUv - uStep * 1.3846154).rgb) * 0.3162162;
  s += (texture(uSource, vUv + uStep * 3.2307692).rgb +
        texture(uSource, vUv - uStep * 3.2307692).rgb) * 0.0702703;
  fragColor = vec4(s, 1.0);
}
)";

// The scene with its bloom added (BLOOM), through a filmic curve (Narkowicz's fit of ACES) to
// the screen. The scene's colours are chosen as they should look on screen: they go back to
// linear light for the curve and out again (a gamma of 2, squares and roots being cheap on a
// phone and on a software rasteriser), so the midtones keep their look while what is brighter
// than white rolls off instead of clipping. The curve scales each colour by what it does to the
// colour's brightest channel, so a red light stays red however bright (curving each channel on
// its own would turn it orange, and the enemies' red tracers like the robot's orange ones).
inline constexpr const char* kCompositeFs = R"(
in vec2 vUv;
uniform sampler2D uScene;
#ifdef BLOOM
uniform sampler2D uBloom;
uniform float uBloomStrength;
#endif
uniform float uExposure;
layout(location = 0) out vec4 fragColor;
float Aces(float x) {
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
  vec3 c = max(texture(uScene, vUv).rgb, vec3(0.0));
#ifdef BLOOM
  c += texture(uBloom, vUv).rgb * uBloomStrength;
#endif
  vec3 linear = c * c * uExposure;
  float peak = max(linear.r, max(linear.g, linear.b));
  fragColor = vec4(sqrt(linear * (Aces(peak) / max(peak, 0.00001))), 1.0);
}
)";

}  // namespace mc::detail::shaders
