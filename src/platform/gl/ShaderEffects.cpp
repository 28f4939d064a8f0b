// The sky behind everything and the particle quads.
#include "platform/gl/ShaderCommon.h"
#include "platform/gl/Shaders.h"

namespace sr::gl::shaders {

std::string skyVertex() {
    return std::string(kVersion) + R"GLSL(
uniform mat4 uInvViewProj;
out vec4 vFar;  // the far-plane point, before its divide: interpolates exactly
void main() {
    // One triangle over the whole screen, at the far plane.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)GLSL";
}

std::string skyFragment() {
    return std::string(kVersion) + kSky + R"GLSL(
in vec4 vFar;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uCamPos);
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
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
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
void main() { fragColor = texture(uScene, vUv); }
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
