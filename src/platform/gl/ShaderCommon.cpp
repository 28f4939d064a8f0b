// The shared block: frame uniforms, the sky's colour in a direction, sun light
// with shadow-map lookups, point lights and fog.
#include "platform/gl/ShaderCommon.h"

namespace sr::gl::shaders {

const char* const kVersion = "#version 330 core\n";

const char* const kCommon = R"GLSL(
uniform vec3 uCamPos;        // m, world
uniform vec3 uSunDir;        // unit, towards the sun
uniform vec3 uSunColor;      // colour x intensity; 0 without a sun
uniform float uSunVisible;   // 1 with a directional light, 0 without
uniform vec3 uHorizon;       // sky at the horizon (the camera's background)
uniform vec3 uZenith;        // sky straight up
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uFogDensity;   // 1/m
uniform float uTime;         // s, game time

uniform int uShadowMode;     // 0 none, 1 hard, 2 soft 2x2, 3 soft 3x3
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;  // world -> shadow texture [0,1]^3
uniform float uShadowTexel;  // 1 / map size
uniform float uShadowNormalOffset;  // m

uniform int uPointCount;
uniform vec3 uPointPos[8];
uniform vec3 uPointColor[8];  // colour x intensity
uniform float uPointRange[8];

vec3 skyColor(vec3 dir) {
    float up = dir.y;
    vec3 c = up >= 0.0 ? mix(uHorizon, uZenith, pow(clamp(up, 0.0, 1.0), 0.55))
                       : mix(uHorizon, uHorizon * vec3(0.82, 0.8, 0.78), clamp(-up * 4.0, 0.0, 1.0));
    float s = max(dot(dir, uSunDir), 0.0);
    c += uSunColor * uSunVisible * (pow(s, 6.0) * 0.10 + pow(s, 90.0) * 0.35);
    return c;
}

float sunShadow(vec3 world, vec3 n) {
    if (uShadowMode == 0) return 1.0;
    vec4 s = uShadowMatrix * vec4(world + n * uShadowNormalOffset, 1.0);
    vec3 p = s.xyz / s.w;
    vec2 edge = abs(p.xy * 2.0 - 1.0);
    float reach = max(edge.x, edge.y);
    if (reach >= 1.0 || p.z >= 1.0) return 1.0;
    float z = p.z - 0.0004;
    float lit;
    if (uShadowMode == 1) {
        lit = texture(uShadowMap, vec3(p.xy, z));
    } else if (uShadowMode == 2) {
        float o = 0.5 * uShadowTexel;
        lit = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-o, -o), z)) + texture(uShadowMap, vec3(p.xy + vec2(o, -o), z)) +
                      texture(uShadowMap, vec3(p.xy + vec2(-o, o), z)) + texture(uShadowMap, vec3(p.xy + vec2(o, o), z)));
    } else {
        lit = 0.0;
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) lit += texture(uShadowMap, vec3(p.xy + vec2(i, j) * uShadowTexel, z));
        lit /= 9.0;
    }
    // Fade out towards the edge of the shadowed area instead of a hard border.
    return mix(lit, 1.0, smoothstep(0.8, 1.0, reach));
}

vec3 lightSurface(vec3 albedo, vec3 n, vec3 world, float roughness) {
    vec3 v = normalize(uCamPos - world);
    float ndl = max(dot(n, uSunDir), 0.0);
    float sh = ndl > 0.0 ? sunShadow(world, n) : 1.0;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 c = albedo * (ambient + uSunColor * ndl * sh);
    vec3 h = normalize(v + uSunDir);
    float gloss = 1.0 - clamp(roughness, 0.0, 1.0);
    c += uSunColor * (gloss * 0.6 * pow(max(dot(n, h), 0.0), mix(4.0, 96.0, gloss)) * ndl * sh);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i] - world;
        float dist = length(d);
        float a = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
        c += albedo * uPointColor[i] * (a * a * max(dot(n, d / max(dist, 1e-3)), 0.0));
    }
    return c;
}

vec3 applyFog(vec3 c, vec3 world) {
    vec3 d = world - uCamPos;
    float dist = length(d);
    float f = 1.0 - exp(-pow(dist * uFogDensity, 2.0));
    return mix(c, skyColor(d / max(dist, 1e-3)), f);
}
)GLSL";

}  // namespace sr::gl::shaders
