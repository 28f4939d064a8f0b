// Meshes (opaque, water, glow), terrain and the shadow depth pass.
#include "platform/gl/ShaderCommon.h"
#include "platform/gl/Shaders.h"

namespace sr::gl::shaders {

std::string meshVertex() {
    return std::string(kVersion) + R"GLSL(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vColor = aColor;
    gl_Position = uViewProj * w;
}
)GLSL";
}

std::string meshFragment() {
    return std::string(kVersion) + kCommon + R"GLSL(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform vec4 uEmission;   // rgb added after lighting, scaled by a (0 = off)
uniform int uKind;        // 0 opaque, 1 water, 2 glow
uniform float uRoughness;
out vec4 fragColor;

// Ripples: a few travelling sine waves tilt the normal.
vec3 waterNormal(vec3 n, vec2 p, float t) {
    vec2 slope = vec2(0.05 * cos(p.x * 0.9 + t * 1.3) + 0.035 * cos(dot(p, vec2(0.37, -0.55)) + t * 0.8),
                      0.05 * cos(p.y * 0.8 - t * 1.1) + 0.03 * cos(dot(p, vec2(1.7, 2.3)) + t * 2.1));
    slope += 0.015 * vec2(cos(dot(p, vec2(4.1, 1.3)) + t * 3.3), cos(dot(p, vec2(-2.2, 3.9)) + t * 2.9));
    return normalize(n + vec3(slope.x, 0.0, slope.y));
}

void main() {
    vec4 albedo = vColor * uColor;
    vec3 n = normalize(vNormal);
    vec3 c;
    float alpha = 1.0;
    if (uKind == 2) {
        c = albedo.rgb;
    } else if (uKind == 1) {
        n = waterNormal(n, vWorld.xz, uTime);
        vec3 v = normalize(uCamPos - vWorld);
        float fres = 0.06 + 0.94 * pow(1.0 - max(dot(n, v), 0.0), 5.0);
        vec3 body = lightSurface(albedo.rgb * 0.7, n, vWorld, 0.3);
        vec3 sky = skyColor(reflect(-v, n));
        c = mix(body, sky, clamp(0.3 + 0.7 * fres, 0.0, 1.0));
        c += uSunColor * uSunVisible * pow(max(dot(reflect(-v, n), uSunDir), 0.0), 200.0) * 1.5;
        float base = albedo.a < 0.99 ? albedo.a : 0.6;
        alpha = mix(base, 1.0, fres);
    } else {
        c = lightSurface(albedo.rgb, n, vWorld, uRoughness);
    }
    c += uEmission.rgb * uEmission.a;
    fragColor = vec4(applyFog(c, vWorld), alpha);
}
)GLSL";
}

std::string terrainVertex() {
    return std::string(kVersion) + R"GLSL(
layout(location = 0) in vec3 aPos;     // m from the terrain's corner
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform vec3 uOrigin;                  // the corner, world
uniform vec3 uSize;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;                          // 0..1 across the terrain
void main() {
    vWorld = aPos + uOrigin;
    vNormal = aNormal;
    vUv = aPos.xz / uSize.xz;
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)GLSL";
}

std::string terrainFragment() {
    return std::string(kVersion) + kCommon + R"GLSL(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2DArray uGround;   // one slice per ground look
uniform sampler2D uWeights0;      // layers 0..3
uniform sampler2D uWeights1;      // layers 4..7
uniform vec2 uWeightScale;        // maps 0..1 onto the weight map's texel centres
uniform vec2 uWeightOffset;
uniform int uLayers;
uniform int uLook[8];             // slice of each layer
uniform float uTile;              // m per texture repeat
out vec4 fragColor;
void main() {
    vec2 wuv = vUv * uWeightScale + uWeightOffset;
    vec4 w0 = texture(uWeights0, wuv);
    vec4 w1 = uLayers > 4 ? texture(uWeights1, wuv) : vec4(0.0);
    float w[8] = float[8](w0.x, w0.y, w0.z, w0.w, w1.x, w1.y, w1.z, w1.w);
    vec2 tuv = vWorld.xz / uTile;
    vec3 col = vec3(0.0);
    float total = 0.0;
    for (int i = 0; i < 8; ++i) {
        if (i >= uLayers) break;
        if (w[i] < 0.004) continue;
        vec4 t = texture(uGround, vec3(tuv, float(uLook[i])));
        // Height-weighted blend: the taller texture (stones, tufts) shows through first.
        float hw = w[i] * w[i] * (0.15 + t.a);
        col += t.rgb * hw;
        total += hw;
    }
    col = total > 0.0 ? col / total : texture(uGround, vec3(tuv, 0.0)).rgb;
    // Large-scale variation hides the repeat of the tiles.
    float macro = texture(uGround, vec3(vWorld.xz / 97.0, 0.0)).a;
    col *= 0.82 + 0.36 * macro;
    vec3 c = lightSurface(col, normalize(vNormal), vWorld, 0.92);
    fragColor = vec4(applyFog(c, vWorld), 1.0);
}
)GLSL";
}

std::string shadowVertex() {
    return std::string(kVersion) + R"GLSL(
layout(location = 0) in vec3 aPos;
uniform mat4 uLightViewProj;
uniform mat4 uModel;
void main() { gl_Position = uLightViewProj * (uModel * vec4(aPos, 1.0)); }
)GLSL";
}

std::string shadowFragment() {
    return std::string(kVersion) + "void main() {}\n";
}

}  // namespace sr::gl::shaders
