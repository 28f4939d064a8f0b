// The sun's shadow map: an orthographic depth view over the area around the
// camera, drawn from the shadow-casting opaque meshes.
#include <algorithm>
#include <cmath>

#include "platform/gl/SceneRendererImpl.h"

namespace sr::gl {

void SceneRenderer::Impl::shadowPass(FrameStats& stats) {
    shadow = ShadowState{};
    const Light* sun = lights.sun;
    if (!quality.shadows || !sun || sun->shadows == LightShadows::None) return;
    int size = std::min(shadowMapSize(static_cast<int>(sun->shadowResolution)), quality.maxShadowMap);
    if (size <= 0) return;
    bool soft = sun->shadows == LightShadows::Soft && quality.softShadows;
    shadow.mode = soft ? (quality.softSamples >= 4 ? 3 : 2) : 1;
    shadow.size = size;

    if (shadowTexSize != size) {
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        // 16 bits: over the light's depth range a step is a few millimetres,
        // far inside the comparison's bias, and the map (cleared and written
        // every frame, then read per pixel) is half the memory traffic of 24
        // (which llvmpipe keeps in 32): at level 4 its 2048 x 2048 is 8 MB
        // rather than 16, and on 15 cores the ground waits that much less for it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        shadowTexSize = size;
    }
    // Hard: one nearest comparison; soft: bilinear comparisons (each a 2x2 PCF).
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    GLint filter = shadow.mode == 1 ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindTexture(GL_TEXTURE_2D, 0);

    // The covered area: a sphere reaching from a little behind the camera to
    // the shadow distance ahead of it.
    const float reach = quality.shadowDistance;
    const float radius = reach * 0.6f;
    Vec3 ahead{view.forward.x, 0.0f, view.forward.z};
    ahead = ahead.lengthSquared() > 1e-6f ? ahead.normalized() : Vec3{0, 0, 1};
    Vec3 centre = view.pos + ahead * (reach * 0.45f);
    Vec3 lightFwd = -lights.sunDir;
    Quat rot = Quat::lookRotation(lightFwd, std::fabs(lightFwd.y) > 0.99f ? Vec3::forward() : Vec3::up());
    Mat4 lightView = viewMatrix({0, 0, 0}, rot);
    Vec3 r = rot * Vec3::right(), u = rot * Vec3::up();
    // Snap the area to whole texels so the map does not crawl as the camera moves.
    float texel = 2.0f * radius / static_cast<float>(size);
    float cx = std::floor(dot(r, centre) / texel) * texel, cy = std::floor(dot(u, centre) / texel) * texel;
    float depth = dot(lightFwd, centre);
    const float back = 200.0f;  // m towards the sun: casters above the area still count
    Mat4 proj = ortho(cx - radius, cx + radius, cy - radius, cy + radius, depth - back, depth + radius);
    shadow.lightViewProj = proj * lightView;
    Mat4 bias;
    for (int i = 0; i < 3; ++i) {
        bias.at(i, i) = 0.5f;
        bias.at(i, 3) = 0.5f;
    }
    shadow.matrix = bias * shadow.lightViewProj;
    shadow.normalOffset = 1.5f * texel;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, size, size);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glDisable(GL_CULL_FACE);
    shadowProg.use();
    shadowProg.set("uLightViewProj", shadow.lightViewProj);
    Frustum frustum(shadow.lightViewProj);
    for (const MeshItem& it : items) {
        const MeshRenderer& mr = *it.renderer;
        if (!mr.castShadows || mr.material.kind != SurfaceKind::Opaque) continue;
        if (!frustum.sphereVisible(it.centre, it.radius)) continue;
        // The first caster's draw compiles the pass's shader variant: a hidden
        // frame's one first-time job like any other, so the frame a track is
        // built in does not also pay for the meshes' (the map stays clear
        // meanwhile, and nothing of the scene shows).
        if (!mayDraw(&shadowProg)) break;
        shadowProg.set("uModel", it.model);
        glBindVertexArray(it.gpu->vao);
        glDrawElements(GL_TRIANGLES, it.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
        stats.triangles += it.gpu->indexCount / 3;
        stats.shadowTriangles += it.gpu->indexCount / 3;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    stats.shadowMapSize = size;
    stats.shadowTaps = shadow.mode == 1 ? 1 : (shadow.mode == 2 ? 4 : 16);
}

}  // namespace sr::gl
