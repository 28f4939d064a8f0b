// The sky behind everything and the particle quads.
#include "platform/gl/ShaderCommon.h"
#include "platform/gl/Shaders.h"

namespace sr::gl::shaders {

// The sky is drawn last, at the far plane, wherever nothing else was. Its
// colour changes slowly across the screen, so it is worked out per vertex of a
// grid over the screen and the fragment only passes it on (a square root and
// an exp per pixel cost llvmpipe far more). Only around the sun, where the disc
// and the core of its glow are too sharp for the grid, does a small quad work
// the colour out per pixel.
std::string skyVertex() {
    return std::string(kVersion) + kSky + R"GLSL(
uniform mat4 uInvViewProj;
const int kColumns = 32, kRows = 18;
out vec3 vColor;
void main() {
    // Six vertices (two triangles) per grid cell, row by row.
    int cell = gl_VertexID / 6, corner = gl_VertexID % 6;
    int cx = cell % kColumns + ((corner == 1 || corner == 2 || corner == 4) ? 1 : 0);
    int cy = cell / kColumns + ((corner == 2 || corner == 4 || corner == 5) ? 1 : 0);
    vec2 p = vec2(float(cx) / float(kColumns), float(cy) / float(kRows)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vColor = skyColor(normalize(far.xyz / far.w - uCamPos));
    gl_Position = vec4(p, 1.0, 1.0);
}
)GLSL";
}

std::string skyFragment() {
    return std::string(kVersion) + R"GLSL(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)GLSL";
}

std::string sunVertex() {
    return std::string(kVersion) + kSky + R"GLSL(
uniform mat4 uViewProj;
out vec3 vDir;
void main() {
    // A quad some 6 degrees either side of the sun, on the far plane.
    vec2 c = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    vec3 r = normalize(cross(uSunDir, abs(uSunDir.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0)));
    vec3 u = cross(r, uSunDir);
    vDir = uSunDir + (r * c.x + u * c.y) * 0.1;
    vec4 clip = uViewProj * vec4(uCamPos + vDir * 10.0, 1.0);
    gl_Position = clip.xyww;
}
)GLSL";
}

std::string sunFragment() {
    return std::string(kVersion) + kSky + R"GLSL(
in vec3 vDir;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDir);
    vec3 c = skyColor(dir);
    float s = dot(dir, uSunDir);
    c = mix(c, vec3(1.0, 0.98, 0.92) * max(uSunColor, vec3(0.8)), uSunVisible * smoothstep(0.99955, 0.9998, s));
    fragColor = vec4(c, 1.0);
}
)GLSL";
}

std::string upscaleVertex() {
    return std::string(kVersion) + R"GLSL(
out vec2 vUv;
void main() {
    // Two triangles covering the target (0 1 2, 3 4 5): llvmpipe recognises the
    // pair as a rectangle and fills it on its fast path.
    int k = gl_VertexID;
    vec2 p = vec2((k == 1 || k == 2 || k == 4) ? 1.0 : -1.0, (k == 2 || k == 4 || k == 5) ? 1.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)GLSL";
}

std::string upscaleFragment() {
    return std::string(kVersion) + R"GLSL(
uniform sampler2D uScene;
in vec2 vUv;
out vec4 fragColor;
// The texel as it is, alpha too (the scene keeps an opaque 1 there: its
// blends leave the buffer's alpha alone). A bare fetch is what llvmpipe fills
// on its linear path; Mesa 22's linear path swaps red and blue when the shader
// builds the colour from .rgb and a constant.
void main() { fragColor = texture(uScene, vUv); }
)GLSL";
}

// The scene stretched over the target with its edges smoothed (a FXAA-like
// filter). Where the pixel's neighbourhood changes sharply (in any channel: an
// edge between two colours of one brightness counts as much as dark against
// light), it is blended with the scene along the edge, so a stair-stepped edge
// turns into a ramp, while texture inside a surface keeps its detail. The edge's
// direction comes from the gradients of all three channels together (their
// structure tensor), whose signs may disagree across a colour edge.
std::string smoothFragment() {
    return std::string(kVersion) + R"GLSL(
uniform sampler2D uScene;
uniform vec2 uTexel;           // one scene pixel, in texture coordinates
in vec2 vUv;
out vec4 fragColor;
void main() {
    // The pixel and its four corners (bilinear: each the mean of four pixels).
    vec3 m = texture(uScene, vUv).rgb;
    vec3 nw = texture(uScene, vUv + vec2(-0.5, -0.5) * uTexel).rgb;
    vec3 ne = texture(uScene, vUv + vec2(0.5, -0.5) * uTexel).rgb;
    vec3 sw = texture(uScene, vUv + vec2(-0.5, 0.5) * uTexel).rgb;
    vec3 se = texture(uScene, vUv + vec2(0.5, 0.5) * uTexel).rgb;
    vec3 lo = min(m, min(min(nw, ne), min(sw, se)));
    vec3 hi = max(m, max(max(nw, ne), max(sw, se)));
    vec3 gx = (ne + se) - (nw + sw);
    vec3 gy = (sw + se) - (nw + ne);
    // The tensor's main axis is the gradient; the edge runs across it.
    float a = dot(gx, gx), b = dot(gx, gy), c = dot(gy, gy);
    float root = sqrt((a - c) * (a - c) + 4.0 * b * b);
    vec2 g = a >= c ? vec2(a - c + root, 2.0 * b) : vec2(2.0 * b, c - a + root);
    vec2 e = vec2(-g.y, g.x) * inversesqrt(dot(g, g) + 1e-12);
    // Longer reach along edges near the axes, whose stair steps are longer.
    vec2 dir = clamp(e / (min(abs(e.x), abs(e.y)) + 0.125), -8.0, 8.0) * uTexel;
    vec3 near = 0.5 * (texture(uScene, vUv - dir * (1.0 / 6.0)).rgb + texture(uScene, vUv + dir * (1.0 / 6.0)).rgb);
    vec3 far = 0.5 * near + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb + texture(uScene, vUv + dir * 0.5).rgb);
    // The wide blend crossed into another surface where it leaves the pixel's own range.
    vec3 smoothed = any(lessThan(far, lo)) || any(greaterThan(far, hi)) ? near : far;
    vec3 range = hi - lo;
    float contrast = max(range.r, max(range.g, range.b));
    float edge = step(max(0.05, 0.15 * max(hi.r, max(hi.g, hi.b))), contrast);
    fragColor = vec4(mix(m, smoothed, edge), 1.0);
}
)GLSL";
}

std::string particleVertex() {
    return std::string(kVersion) + kSky + R"GLSL(
layout(location = 0) in vec4 aPosSize;  // world position, size (m)
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aAge;     // 0 at birth .. 1 at death
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uLightTint;                // what lights a puff: ambient and some sun
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec2 c = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    float size = aPosSize.w * (1.0 + 0.7 * aAge);  // dust spreads as it ages
    vec3 toCam = normalize(uCamPos - aPosSize.xyz);
    // Pulled half a size towards the camera so ground-level puffs are not cut by the ground.
    vec3 w = aPosSize.xyz + toCam * (0.5 * aPosSize.w) + (uCamRight * c.x + uCamUp * c.y) * (0.5 * size);
    vCorner = c;
    // Trail colours often come with a low alpha; the square root keeps them visible
    // while an opaque colour stays opaque. Fades in over the first 2% of its life, out slowly.
    float fade = smoothstep(0.0, 0.02, aAge) * (1.0 - aAge) * (1.0 - aAge);
    vec4 fog = fogAt(w);
    vColor = vec4(mix(aColor.rgb * uLightTint, fog.rgb, fog.a), sqrt(clamp(aColor.a, 0.0, 1.0)) * fade);
    gl_Position = uViewProj * vec4(w, 1.0);
}
)GLSL";
}

std::string particleFragment() {
    return std::string(kVersion) + R"GLSL(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r2 = dot(vCorner, vCorner);
    if (r2 >= 1.0) discard;
    float soft = (1.0 - r2) * (1.0 - r2);
    fragColor = vec4(vColor.rgb, vColor.a * soft);
}
)GLSL";
}

}  // namespace sr::gl::shaders
