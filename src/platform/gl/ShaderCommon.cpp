// The shared blocks: the sky's colour in a direction and fog (both stages), and
// sun light with shadow-map lookups and point lights (fragment stage).
//
// Cost notes (llvmpipe runs fragment shaders on the CPU; an `if` there saves
// nothing, both sides run under a mask, and a loop over uniform arrays runs
// several times slower than the same code unrolled): so what is known per draw
// is a compile-time variant (SHADOW_MODE, SUN, the mesh KIND, LAYER_COUNT,
// LAYERS8, POINT_LIGHTS) with its loops unrolled; point lights are picked per draw
// (usually none reach it); fog is worked out per vertex, since it changes slowly
// across a triangle; pow() is avoided where a few multiplies do; terrain skips
// the specular term.
#include "platform/gl/ShaderCommon.h"

namespace sr::gl::shaders {

const char* const kVersion = "#version 330 core\n";

const char* const kSky = R"GLSL(
uniform vec3 uCamPos;        // m, world
uniform vec3 uSunDir;        // unit, towards the sun
uniform vec3 uSunColor;      // colour x intensity; 0 without a sun
uniform float uSunVisible;   // 1 with a directional light, 0 without
uniform vec3 uHorizon;       // sky at the horizon (the camera's background)
uniform vec3 uZenith;        // sky straight up
uniform float uFogDensity;   // 1/m
uniform float uTime;         // s, game time

vec3 skyColor(vec3 dir) {
    float up = dir.y;
    vec3 c = up >= 0.0 ? mix(uHorizon, uZenith, sqrt(up))
                       : mix(uHorizon, uHorizon * vec3(0.82, 0.8, 0.78), clamp(-up * 4.0, 0.0, 1.0));
    float s = max(dot(dir, uSunDir), 0.0);
    float s2 = s * s;
    c += uSunColor * uSunVisible * (s2 * s2 * s2 * 0.10 + exp(90.0 * (s - 1.0)) * 0.35);
    return c;
}

// Fog colour (rgb) and amount (a) at a world point.
vec4 fogAt(vec3 world) {
    vec3 d = world - uCamPos;
    float dist = length(d);
    float k = dist * uFogDensity;
    return vec4(skyColor(d / max(dist, 1e-3)), 1.0 - exp(-k * k));
}
)GLSL";

const char* const kLighting = R"GLSL(
#ifndef SHADOW_MODE
#define SHADOW_MODE 0        // 0 none, 1 hard, 2 soft (one bilinear comparison), 3 soft (four)
#endif
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;  // world -> shadow texture [0,1]^3
uniform float uShadowTexel;  // 1 / map size
uniform float uShadowNormalOffset;  // m

#ifndef SUN
#define SUN 1                // 0: the scene has no sun (a room lit by its lamps): no sun terms at all
#endif
#ifndef POINT_LIGHTS
#define POINT_LIGHTS 0       // point lights reaching the draw, padded with dark ones
#endif
#if POINT_LIGHTS > 0
uniform vec3 uPointPos[POINT_LIGHTS];
uniform vec3 uPointColor[POINT_LIGHTS];     // colour x intensity
uniform float uPointInvRange[POINT_LIGHTS];  // 1/m
#endif

#if SHADOW_MODE > 0
// The sun's light reaching a point of the map ([0,1]^3, see uShadowMatrix): 0 in shadow, 1 lit.
float shadowAt(vec3 p) {
    vec2 edge = abs(p.xy * 2.0 - 1.0);
    float reach = max(edge.x, edge.y);
    float z = min(p.z, 1.0) - 0.0004;  // beyond the far end of the map: lit (compares with 1)
#if SHADOW_MODE < 3
    float lit = texture(uShadowMap, vec3(p.xy, z));  // nearest (hard) or bilinear (2x2 PCF)
#else
    // Four bilinear comparisons half a texel apart: a smooth 3x3 footprint.
    float o = 0.5 * uShadowTexel;
    float lit = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-o, -o), z)) + texture(uShadowMap, vec3(p.xy + vec2(o, -o), z)) +
                        texture(uShadowMap, vec3(p.xy + vec2(-o, o), z)) + texture(uShadowMap, vec3(p.xy + vec2(o, o), z)));
#endif
    // Fade out towards the edge of the shadowed area instead of a hard border
    // (the map clamps to its edge texels, which the fade hides).
    return mix(lit, 1.0, smoothstep(0.8, 1.0, reach));
}
#endif

float sunShadow(vec3 world, vec3 n) {
#if SHADOW_MODE == 0
    return 1.0;
#else
    return shadowAt((uShadowMatrix * vec4(world + n * uShadowNormalOffset, 1.0)).xyz);
#endif
}

// The point lights' light on a surface (to multiply by its albedo): a
// quadratic fall-off to nothing at the light's range, times the cosine. One
// inverse square root a light and no division: on llvmpipe a square root and
// two divisions were most of a light's cost, and a room has eight.
vec3 pointLight(vec3 n, vec3 world) {
    vec3 c = vec3(0.0);
#define POINT(i) { \
        vec3 d = uPointPos[i] - world; \
        float d2 = max(dot(d, d), 1e-6); \
        float inv = inversesqrt(d2); \
        float a = clamp(1.0 - d2 * inv * uPointInvRange[i], 0.0, 1.0); \
        c += uPointColor[i] * (a * a * max(dot(n, d) * inv, 0.0)); }
#if POINT_LIGHTS > 0
    POINT(0)
#endif
#if POINT_LIGHTS > 1
    POINT(1)
#endif
#if POINT_LIGHTS > 2
    POINT(2)
    POINT(3)
#endif
#if POINT_LIGHTS > 4
    POINT(4)
    POINT(5)
#endif
#if POINT_LIGHTS > 6
    POINT(6)
    POINT(7)
#endif
    return c;
}

// Sun (diffuse, optional specular), hemisphere ambient and point lights.
vec3 lightSurface(vec3 albedo, vec3 n, vec3 world, float roughness, bool specular) {
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
#if SUN
    float ndl = max(dot(n, uSunDir), 0.0);
    float sh = sunShadow(world, n);
    vec3 c = albedo * (ambient + uSunColor * (ndl * sh));
    if (specular) {
        vec3 v = normalize(uCamPos - world);
        vec3 h = normalize(v + uSunDir);
        float gloss = 1.0 - clamp(roughness, 0.0, 1.0);
        c += uSunColor * (gloss * 0.6 * pow(max(dot(n, h), 0.0), mix(4.0, 96.0, gloss)) * ndl * sh);
    }
#else
    vec3 c = albedo * ambient;
#endif
#if POINT_LIGHTS > 0
    c += albedo * pointLight(n, world);
#endif
    return c;
}
)GLSL";

}  // namespace sr::gl::shaders
