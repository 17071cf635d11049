#pragma once
// GLSL sources. Written against "#version 330 core" using only what GLSL ES 3.00 also has;
// the preamble is swapped for "#version 300 es" plus precision lines on GLES. Variants of one
// source are built with defines (GlProgram).
//
// Texture units: 0 holds the sampler2D of the pass (picture, reflection), 1 the shadow map (a
// depth texture compared on lookup, for the sampler2DShadow), 2 the parts of the frame's mesh
// groups, 3 the UI's glyph atlas (its shaders are GlUiBatch's), 4 the materials' texture array
// (GlMaterialTextures). Each unit only ever holds its kind of texture, as WebGL 2 requires.
namespace mc::detail::shaders {

inline constexpr int kTextureUnit = 0;
inline constexpr int kShadowUnit = 1;
// The parts of the frame's mesh groups (a float texture read with texelFetch).
inline constexpr int kPartsUnit = 2;
inline constexpr int kAtlasUnit = 3;
// The authored models' base colours and normal maps, a layer each (a sampler2DArray).
inline constexpr int kMaterialUnit = 4;

// Built into a mesh shader with PARTS (and PARTS_WIDTH, the texture's width in texels): the
// model matrix, colour and params come from the group's part in the parts texture, six texels a
// part, the instance naming the first part (iParams.z) and the vertex its own (aPart).
inline constexpr const char* kPartsVs = R"(
#ifdef PARTS
layout(location = 9) in float aPart;
uniform highp sampler2D uParts;
vec4 PartTexel(int i) { return texelFetch(uParts, ivec2(i % PARTS_WIDTH, i / PARTS_WIDTH), 0); }
#define PART_BASE ((int(iParams.z + 0.5) + int(aPart + 0.5)) * 6)
#define MODEL_MATRIX mat4(PartTexel(PART_BASE), PartTexel(PART_BASE + 1), PartTexel(PART_BASE + 2), PartTexel(PART_BASE + 3))
#define INSTANCE_COLOR PartTexel(PART_BASE + 4)
#define INSTANCE_PARAMS PartTexel(PART_BASE + 5)
#else
#define MODEL_MATRIX mat4(iM0, iM1, iM2, iM3)
#define INSTANCE_COLOR iColor
#define INSTANCE_PARAMS iParams
#endif
)";

inline constexpr const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
layout(location = 8) in float aOcclusion;
layout(location = 10) in vec2 aUv;
layout(location = 11) in vec4 aTangent;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
// The same depth as the depth-only pass gives, so a depth pre-pass leaves no gaps.
invariant gl_Position;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec4 vParams;
out vec4 vShadow;
out float vOcclusion;
out vec2 vUv;
out vec4 vTangent;
void main() {
  mat4 m = MODEL_MATRIX;
  vec4 w = m * vec4(aPos, 1.0);
  vOcclusion = aOcclusion;
  vUv = aUv;
  vTangent = vec4(mat3(m) * aTangent.xyz, aTangent.w);
  vWorld = w.xyz;
  vNormal = mat3(m) * aNormal;
  vColor = INSTANCE_COLOR;
  vParams = INSTANCE_PARAMS;
  vShadow = uLightViewProj * w;
  gl_Position = uViewProj * w;
}
)";

// Lit by the sun (with the shadow map) and the sky, fogged by distance, the surface's detail from
// the material's layers in the texture array (params.w: base colour layer + 1, plus 256 x the
// normal map's layer + 1; 0 plain). WATER adds the planar
// reflection: the mirrored scene, sampled where the pixel lies on screen, shifted by ripples,
// and mixed in more at grazing angles, with a glint of the sun.
inline constexpr const char* kMeshFs = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec4 vParams;
in vec4 vShadow;
in float vOcclusion;
in vec2 vUv;
in vec4 vTangent;
uniform sampler2DArray uMaterials;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uSkyTop;
uniform vec3 uSkyGround;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform vec3 uCamPos;
uniform vec2 uShadow;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
#ifdef WATER
uniform sampler2D uReflection;
uniform vec2 uViewport;
// x strength looking down, y strength along the surface, z distortion, w wave length.
uniform vec4 uWater;
// x wave phase (metres travelled), y 1 when the reflection texture holds this frame's picture.
uniform vec2 uWaterState;
#endif
layout(location = 0) out vec4 fragColor;
float ShadowAt(vec3 n) {
  if (uShadow.x < 0.5) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0015 + 0.003 * (1.0 - clamp(dot(n, -uSunDir), 0.0, 1.0));
  float s = 0.0;
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z - bias));
  return mix(1.0, s * 0.25, uShadow.y);
}
uniform float uGlow;
// The normal bent by the normal map in `layer` (tangent space: x along growing u, y along
// growing v, z out of the surface).
vec3 MappedNormal(vec3 n, float layer) {
  vec3 t = vTangent.xyz - n * dot(n, vTangent.xyz);
  if (dot(t, t) < 1e-10) return n;
  t = normalize(t);
  vec3 b = cross(n, t) * (vTangent.w < 0.0 ? -1.0 : 1.0);
  vec3 m = texture(uMaterials, vec3(vUv, layer)).xyz * 2.0 - 1.0;
  return normalize(t * m.x + b * m.y + n * max(m.z, 0.05));
}
void main() {
  float fog = 0.0;
  if (uFog.z > 0.5) {
    float d = length(vWorld - uCamPos);
    fog = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  }
  // Wholly in the fog: nothing of the lighting would show.
  if (fog >= 1.0) {
    fragColor = vec4(uFogColor, vColor.a);
    return;
  }
  vec3 n = normalize(vNormal);
  vec3 c = vColor.rgb;
  int layers = int(vParams.w + 0.5);
  int baseLayer = layers % 256 - 1;
  int normalLayer = layers / 256 - 1;
  if (baseLayer >= 0) c *= texture(uMaterials, vec3(vUv, float(baseLayer))).rgb;
  if (normalLayer >= 0) n = MappedNormal(n, float(normalLayer));
  vec3 lit;
  float alpha = vColor.a;
  if (vParams.y > 0.5) {
    lit = c;
  } else {
    float ndl = max(dot(n, -uSunDir), 0.0);
    // Faces turned from the sun get nothing from it, shadowed or not.
    float shade = ndl > 0.0 ? ShadowAt(n) : 0.0;
    vec3 hemi = mix(uSkyGround, uSkyTop, n.y * 0.5 + 0.5);
    vec3 ambient = uAmbient * (0.65 + 0.35 * hemi / max(max(uSkyTop.r, uSkyTop.g), 0.01));
    // Baked occlusion darkens the sky's light in creases fully, the sun's by half.
    float ao = vOcclusion;
    lit = c * (ambient * ao + uSunColor * ndl * shade * (0.5 + 0.5 * ao)) + c * vParams.x;
    if (vParams.z > 0.0) {
      // Gloss: the sun's highlight (sharper the glossier) and a sheen of sky on the faces
      // turning away, so that bevels and rounded parts catch the light.
      vec3 toCam = normalize(uCamPos - vWorld);
      vec3 h = normalize(toCam - uSunDir);
      float g = vParams.z;
      float specular = pow(max(dot(n, h), 0.0), mix(12.0, 90.0, g)) * g * shade;
      float sheen = pow(1.0 - max(dot(n, toCam), 0.0), 4.0) * 0.3 * g;
      lit += uSunColor * specular * 0.6 + uSkyTop * sheen;
    }
#ifdef WATER
    // Two crossing swells; their slope bends the normal for the ripples and the glint.
    float k = 6.2831853 / max(uWater.w, 0.05);
    vec2 q = vWorld.xz * k;
    float ph = uWaterState.x * k;
    vec2 slope = vec2(cos(q.x + ph) + 0.5 * cos(q.x * 0.6 + q.y * 0.8 - ph * 1.3),
                      cos(q.y * 1.1 - ph * 0.9) + 0.5 * cos(q.y * 0.7 - q.x * 0.7 + ph * 1.1));
    vec3 wn = normalize(n + vec3(slope.x, 0.0, slope.y) * 0.08);
    vec3 toEye = uCamPos - vWorld;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 0.001);
    // Ripples keep their size in the world: on screen they shrink with distance, and far off
    // they would only shimmer.
    slope *= clamp(12.0 / max(dist, 0.001), 0.0, 1.0);
    float facing = clamp(dot(v, n), 0.0, 1.0);
    float grazing = pow(1.0 - facing, 4.0);
    float strength = mix(uWater.x, uWater.y, grazing);
    if (uWaterState.y > 0.5) {
      vec2 uv = gl_FragCoord.xy / uViewport + slope * uWater.z;
      vec3 mirrored = texture(uReflection, clamp(uv, vec2(0.001), vec2(0.999))).rgb;
      lit = mix(lit, mirrored, strength);
      alpha = mix(alpha, 1.0, strength);
    }
    vec3 r = reflect(-v, wn);
    float glint = pow(max(dot(r, -uSunDir), 0.0), 120.0) * shade;
    lit += uSunColor * glint * 0.6;
#endif
  }
  fragColor = vec4(mix(lit, uFogColor, fog), alpha);
  // Into an HDR target (uGlow 1) lights shine past white, which is what blooms.
  fragColor.rgb += vColor.rgb * vParams.x * uGlow * (1.0 - fog);
}
)";

inline constexpr const char* kDepthVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProj;
invariant gl_Position;
void main() {
  mat4 m = MODEL_MATRIX;
  vec4 w = m * vec4(aPos, 1.0);
  gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kDepthFs = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

inline constexpr const char* kSkyVs = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
  vDir = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane, behind everything
}
)";

inline constexpr const char* kSkyFs = R"(
in vec3 vDir;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
layout(location = 0) out vec4 fragColor;
void main() {
  float y = normalize(vDir).y;
  vec3 c = y > 0.0 ? mix(uSkyHorizon, uSkyTop, pow(y, 0.55)) : mix(uSkyHorizon, uSkyGround, pow(-y, 0.4));
  fragColor = vec4(c, 1.0);
}
)";

// Billboards and ribbons: soft round spots (particles) or soft-edged strips (trails, whose v
// stays at 0.5 so only the distance across fades).
inline constexpr const char* kParticleVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kParticleFs = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  float d = length(vUv * 2.0 - 1.0);
  float a = vColor.a * clamp((1.0 - d) * 2.5, 0.0, 1.0);
  if (a <= 0.003) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

}  // namespace mc::detail::shaders
