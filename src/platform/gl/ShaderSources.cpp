// Meshes (opaque, water, glow), terrain and the shadow depth pass.
#include "platform/gl/ShaderCommon.h"
#include "platform/gl/Shaders.h"

namespace sr::gl::shaders {

// The world position is worked out once and serves three uses: the varying for lighting, the fog
// and the clip position. The normal goes through its own 3x3 matrix and leaves here unnormalised,
// since interpolation would change its length anyway; the fragment stage normalises it.
std::string meshVertex() {
    // kVersion has to come first, as GLSL allows only comments and white space before #version.
    // kSky follows because main calls its fogAt. The fog amount is 1 - exp(-k * k): at 100 m with
    // a density of 0.01, k is 1 and the fog covers about 63%.
    return std::string(kVersion) + kSky + R"GLSL(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vFog;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vColor = aColor;
    vFog = fogAt(w.xyz);
    gl_Position = uViewProj * w;
}
)GLSL";
}

std::string meshFragment() {
    // kLighting must come after kSky, because lightSurface reads uCamPos, uSunDir and uSunColor,
    // which kSky declares. The in variables have to match the outputs of meshVertex by name and
    // type or the program will not link. Water passes false for specular since it adds its own
    // sharp sun glint from the reflected ray.
    return std::string(kVersion) + kSky + kLighting + R"GLSL(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vFog;
uniform vec4 uColor;
uniform vec4 uEmission;   // rgb added after lighting, scaled by a (0 = off)
uniform float uRoughness;
out vec4 fragColor;
#ifndef KIND
#define KIND 0            // 0 opaque, 1 water, 2 glow
#endif

// Ripples: a few travelling waves tilt the normal.
vec3 waterNormal(vec3 n, vec2 p, float t) {
    vec2 slope = vec2(0.05 * cos(p.x * 0.9 + t * 1.3) + 0.035 * cos(dot(p, vec2(0.37, -0.55)) + t * 0.8),
                      0.05 * cos(p.y * 0.8 - t * 1.1) + 0.03 * cos(dot(p, vec2(1.7, 2.3)) + t * 2.1));
    slope += 0.015 * vec2(cos(dot(p, vec2(4.1, 1.3)) + t * 3.3), cos(dot(p, vec2(-2.2, 3.9)) + t * 2.9));
    return normalize(n + vec3(slope.x, 0.0, slope.y));
}

void main() {
    vec4 albedo = vColor * uColor;
    vec3 n = normalize(vNormal);
    float alpha = 1.0;
#if KIND == 2
    vec3 c = albedo.rgb;
#elif KIND == 1
    // Translucent, mostly the sky's reflection at grazing angles (Schlick's Fresnel).
    n = waterNormal(n, vWorld.xz, uTime);
    vec3 v = normalize(uCamPos - vWorld);
    float f = 1.0 - max(dot(n, v), 0.0);
    float f2 = f * f;
    float fres = 0.06 + 0.94 * f2 * f2 * f;
    vec3 r = reflect(-v, n);
    vec3 body = lightSurface(albedo.rgb * 0.7, n, vWorld, 0.3, false);
    vec3 c = mix(body, skyColor(r), clamp(0.3 + 0.7 * fres, 0.0, 1.0));
    c += uSunColor * (uSunVisible * 1.5 * exp(300.0 * (max(dot(r, uSunDir), 0.0) - 1.0)));
    float base = albedo.a < 0.99 ? albedo.a : 0.6;
    alpha = mix(base, 1.0, fres);
#else
    vec3 c = lightSurface(albedo.rgb, n, vWorld, uRoughness, true);
#endif
    c += uEmission.rgb * uEmission.a;
    fragColor = vec4(mix(c, vFog.rgb, vFog.a), alpha);
}
)GLSL";
}

// Terrain lighting is smooth across a triangle (the ground's normals vary
// slowly), so everything but the shadow lookup and the layer blend is worked out
// per vertex: the ambient and sun light already scaled by the large-scale
// brightness and by the share the fog leaves, and the fog's own colour. The
// fragment is then its texture fetches and a multiply-add.
std::string terrainVertex() {
    // SHADOW_MODE and POINT_LIGHTS must agree with the terrain fragment's, since they decide which
    // varyings exist on each side. With shadows on, the sun term travels apart in vSun, because
    // only the fragment knows how much of it is blocked; without them it is folded into vLight.
    // Example of keep: a texture alpha of 0.5 gives macro 1.0, and fog of 0.25 leaves keep at
    // 0.75. The fragment then adds vFogColor, a quarter of the fog's colour, and gets the same
    // result as a mix by 0.25.
    return std::string(kVersion) + kSky + R"GLSL(
#ifndef SHADOW_MODE
#define SHADOW_MODE 0
#endif
#ifndef POINT_LIGHTS
#define POINT_LIGHTS 0
#endif
layout(location = 0) in vec3 aPos;     // m from the terrain's corner
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform vec3 uOrigin;                  // the corner, world
uniform vec3 uSize;
uniform sampler2DArray uGround;
uniform vec2 uWeightScale;             // maps 0..1 onto the weight map's texel centres
uniform vec2 uWeightOffset;
uniform float uTile;                   // m per texture repeat
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform mat4 uShadowMatrix;            // world -> shadow texture [0,1]^3
uniform float uShadowNormalOffset;     // m
out vec4 vUv;                          // xy: ground texture, zw: weight map
out vec3 vLight;                       // ambient (+ sun without shadows) x brightness x what fog leaves
out vec3 vFogColor;                    // the fog's colour x its amount
#if SHADOW_MODE > 0
out float vSun;                        // sun diffuse x brightness x what fog leaves (x uSunColor)
out vec3 vShadow;                      // the point in the shadow map
#endif
#if POINT_LIGHTS > 0
out vec3 vWorld;
out vec3 vNormal;
out float vKeep;                       // brightness x what fog leaves
#endif
void main() {
    vec3 world = aPos + uOrigin;
    vec3 n = normalize(aNormal);
    vUv = vec4(world.xz / uTile, aPos.xz / uSize.xz * uWeightScale + uWeightOffset);
    vec4 fog = fogAt(world);
    // Large-scale brightness variation hides the repeat of the tiles; per vertex it is free.
    float macro = 0.82 + 0.36 * textureLod(uGround, vec3(world.xz / 97.0, 0.0), 3.0).a;
    float keep = macro * (1.0 - fog.a);
    float ndl = max(dot(n, uSunDir), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
#if SHADOW_MODE > 0
    vLight = ambient * keep;
    vSun = ndl * keep;
    vShadow = (uShadowMatrix * vec4(world + n * uShadowNormalOffset, 1.0)).xyz;
#else
    vLight = (ambient + uSunColor * ndl) * keep;
#endif
#if POINT_LIGHTS > 0
    vWorld = world;
    vNormal = n;
    vKeep = keep;
#endif
    vFogColor = fog.rgb * fog.a;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)GLSL";
}

// A single layer needs no weights. Otherwise the full blend shares by squared weight times height:
// weights 0.75 and 0.25 with alphas 0.25 and 0.85 give 0.225 and 0.0625, so about 78% and 22%.
// TWO_LAYERS needs at least three ranked slots: the -1 start values pass through third and are
// pushed out only by the third RANK. Shares of 0.30, 0.10 and 0.04 leave third at 0.04, so the top
// two count as 0.26 and 0.06. Where the weights sum to nothing, one layer's colour is used instead
// of dividing by zero.
std::string terrainFragment() {
    // From kLighting this uses shadowAt, which exists only with SHADOW_MODE above 0, and
    // pointLight; lightSurface is not called, as the vertex stage has done that work. Point lights
    // are multiplied by vKeep so that they get the same brightness variation and fog loss as
    // vLight. The fog is therefore simply added at the end; mixing it in again would count it
    // twice.
    return std::string(kVersion) + kSky + kLighting + R"GLSL(
in vec4 vUv;
in vec3 vLight;
in vec3 vFogColor;
#if SHADOW_MODE > 0
in float vSun;
in vec3 vShadow;
#endif
#if POINT_LIGHTS > 0
in vec3 vWorld;
in vec3 vNormal;
in float vKeep;
#endif
uniform sampler2DArray uGround;   // one slice per ground look
uniform sampler2D uWeights0;      // layers 0..3
uniform sampler2D uWeights1;      // layers 4..7 (LAYERS8 only)
// The layers present in this chunk (most chunks have one to three), LAYER_COUNT
// of them: for each, its texture slice and which weight channel is its (one-hot
// over the four, or eight with LAYERS8). Unrolled: llvmpipe runs a loop over
// uniform arrays several times slower than straight code.
#ifndef LAYER_COUNT
#define LAYER_COUNT 1
#endif
uniform vec4 uSlices0;            // slots 0..3
uniform vec4 uSlices1;            // slots 4..7
uniform vec4 uPick0[8];
uniform vec4 uPick1[8];
uniform vec4 uLift0;              // TWO_LAYERS: 0.15 + each slot's mean height
uniform vec4 uLift1;
out vec4 fragColor;

#ifdef LAYERS8
#define WEIGHT(i) (dot(w0, uPick0[i]) + dot(w1, uPick1[i]))
#else
#define WEIGHT(i) dot(w0, uPick0[i])
#endif
// Height-weighted blend: the taller texture (stones, tufts) shows through first.
#define LAYER(i, slice) { \
    vec4 t = texture(uGround, vec3(tuv, slice)); \
    float w = WEIGHT(i); \
    float hw = w * w * (0.15 + t.a); \
    col += t.rgb * hw; \
    total += hw; \
    if (i == 0) first = t.rgb; }

// TWO_LAYERS: only the two layers that add most at the pixel are fetched,
// ranked by weight x weight x the layer's mean height (uLift, 0.15 + mean
// alpha), what the blend above gives it on average. Both are taken less the
// third's share, so a layer dropping out of the top two has faded to nothing
// there: no seam where the order changes. Each is then scaled by its texel's
// own height against its mean, as the full blend does.
#define RANK(i, slice, lift) { \
    float w = WEIGHT(i); \
    float c = w * w * lift; \
    bool over1 = c > top1.x, over2 = c > top2.x; \
    third = over2 ? top2.x : max(third, c); \
    top2 = over1 ? top1 : (over2 ? vec3(c, slice, lift) : top2); \
    top1 = over1 ? vec3(c, slice, lift) : top1; }

void main() {
    vec2 tuv = vUv.xy;
#if LAYER_COUNT == 1
    // One layer: its weight is all there is.
    vec3 col = texture(uGround, vec3(tuv, uSlices0.x)).rgb;
#else
    vec4 w0 = texture(uWeights0, vUv.zw);
#ifdef LAYERS8
    vec4 w1 = texture(uWeights1, vUv.zw);
#endif
#ifdef TWO_LAYERS
    vec3 top1 = vec3(-1.0, 0.0, 1.0), top2 = vec3(-1.0, 0.0, 1.0);  // (share, slice, lift)
    float third = 0.0;
    RANK(0, uSlices0.x, uLift0.x)
    RANK(1, uSlices0.y, uLift0.y)
    RANK(2, uSlices0.z, uLift0.z)
#if LAYER_COUNT > 3
    RANK(3, uSlices0.w, uLift0.w)
#endif
#if LAYER_COUNT > 4
    RANK(4, uSlices1.x, uLift1.x)
#endif
#if LAYER_COUNT > 5
    RANK(5, uSlices1.y, uLift1.y)
#endif
#if LAYER_COUNT > 6
    RANK(6, uSlices1.z, uLift1.z)
#endif
#if LAYER_COUNT > 7
    RANK(7, uSlices1.w, uLift1.w)
#endif
    vec4 ta = texture(uGround, vec3(tuv, top1.y));
    vec4 tb = texture(uGround, vec3(tuv, top2.y));
    float ha = (top1.x - third) * (0.15 + ta.a) / top1.z, hb = (top2.x - third) * (0.15 + tb.a) / top2.z;
    vec3 col = ha + hb > 0.0 ? (ta.rgb * ha + tb.rgb * hb) / (ha + hb) : ta.rgb;
#else
    vec3 col = vec3(0.0), first = vec3(0.0);
    float total = 0.0;
    LAYER(0, uSlices0.x)
#if LAYER_COUNT > 1
    LAYER(1, uSlices0.y)
#endif
#if LAYER_COUNT > 2
    LAYER(2, uSlices0.z)
#endif
#if LAYER_COUNT > 3
    LAYER(3, uSlices0.w)
#endif
#if LAYER_COUNT > 4
    LAYER(4, uSlices1.x)
#endif
#if LAYER_COUNT > 5
    LAYER(5, uSlices1.y)
#endif
#if LAYER_COUNT > 6
    LAYER(6, uSlices1.z)
#endif
#if LAYER_COUNT > 7
    LAYER(7, uSlices1.w)
#endif
    col = total > 0.0 ? col / total : first;
#endif
#endif
#if SHADOW_MODE > 0
    vec3 light = vLight + uSunColor * (vSun * shadowAt(vShadow));
#else
    vec3 light = vLight;
#endif
#if POINT_LIGHTS > 0
    light += pointLight(normalize(vNormal), vWorld) * vKeep;
#endif
    fragColor = vec4(col * light + vFogColor, 1.0);
}
)GLSL";
}

// Depth is all this pass produces, so position is the only attribute, at location 0 as in the mesh
// and terrain shaders. uLightViewProj has to describe the same view as the uShadowMatrix used for
// lookups, which also maps clip space -1..1 onto 0..1; if they differ, shadows land away from
// their casters.
std::string shadowVertex() {
    // Neither shared block is needed, as nothing here is lit or fogged. The brackets make this two
    // matrix-by-vector products rather than a full matrix product for each vertex.
    return std::string(kVersion) + R"GLSL(
layout(location = 0) in vec3 aPos;
uniform mat4 uLightViewProj;
uniform mat4 uModel;
void main() { gl_Position = uLightViewProj * (uModel * vec4(aPos, 1.0)); }
)GLSL";
}

// An empty main is enough: with no gl_FragDepth written, the rasteriser's own depth is used.
// Nothing is discarded either, so a triangle drawn here casts a solid shadow whatever its colour's
// alpha.
std::string shadowFragment() {
    // The version line is still needed, so that this stage links with shadowVertex under the same
    // GLSL version.
    return std::string(kVersion) + "void main() {}\n";
}

}  // namespace sr::gl::shaders
