#pragma once
// GLSL sources. Written against "#version 330 core" using only what GLSL ES 3.00 also has;
// the preamble is swapped for "#version 300 es" plus precision lines on GLES.
namespace mc::detail::shaders {

inline constexpr const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec4 vParams;
out vec4 vShadow;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(m) * aNormal;
  vColor = iColor;
  vParams = iParams;
  vShadow = uLightViewProj * w;
  gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kMeshFs = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec4 vParams;
in vec4 vShadow;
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
void main() {
  vec3 n = normalize(vNormal);
  vec3 c = vColor.rgb;
  vec3 lit;
  if (vParams.y > 0.5) {
    lit = c;
  } else {
    float ndl = max(dot(n, -uSunDir), 0.0);
    vec3 hemi = mix(uSkyGround, uSkyTop, n.y * 0.5 + 0.5);
    vec3 ambient = uAmbient * (0.65 + 0.35 * hemi / max(max(uSkyTop.r, uSkyTop.g), 0.01));
    lit = c * (ambient + uSunColor * ndl * ShadowAt(n)) + c * vParams.x;
  }
  if (uFog.z > 0.5) {
    float d = length(vWorld - uCamPos);
    float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    lit = mix(lit, uFogColor, f);
  }
  fragColor = vec4(lit, vColor.a);
}
)";

inline constexpr const char* kDepthVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
uniform mat4 uViewProj;
void main() {
  gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0));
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

inline constexpr const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vPix;
out vec2 vUv;
void main() {
  vPix = aPos;
  vUv = aUv;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// uMode: 0 solid, 1 rounded rectangle, 2 circle, 3 text (coverage from the atlas), 4 picture
// (an RGBA texture, tinted).
// uRadial: x fill amount, y 1 for counter-clockwise, z 1 when radial fill is on.
inline constexpr const char* kUiFs = R"(
in vec2 vPix;
in vec2 vUv;
uniform vec4 uColor;
uniform int uMode;
uniform vec4 uRect;
uniform float uRadius;
uniform vec3 uRadial;
uniform sampler2D uTex;
layout(location = 0) out vec4 fragColor;
void main() {
  float a = uColor.a;
  vec3 rgb = uColor.rgb;
  vec2 hs = uRect.zw * 0.5;
  vec2 c = uRect.xy + hs;
  vec2 q = vPix - c;
  if (uMode == 1) {
    float r = min(uRadius, min(hs.x, hs.y));
    vec2 e = abs(q) - (hs - vec2(r));
    float d = length(max(e, vec2(0.0))) + min(max(e.x, e.y), 0.0) - r;
    a *= clamp(0.5 - d, 0.0, 1.0);
  } else if (uMode == 2) {
    float r = min(hs.x, hs.y);
    a *= clamp(r - length(q) + 0.5, 0.0, 1.0);
  } else if (uMode == 3) {
    a *= texture(uTex, vUv).r;
  } else if (uMode == 4) {
    vec4 t = texture(uTex, vUv);
    rgb *= t.rgb;
    a *= t.a;
  }
  if (uRadial.z > 0.5) {
    float ang = atan(q.x, q.y);
    if (ang < 0.0) ang += 6.2831853;
    float t = ang / 6.2831853;
    if (uRadial.y > 0.5) t = 1.0 - t;
    if (t > uRadial.x) discard;
  }
  if (a <= 0.002) discard;
  fragColor = vec4(rgb, a);
}
)";

}  // namespace mc::detail::shaders
