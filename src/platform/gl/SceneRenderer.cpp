// The frame: gather the camera, lights and meshes from the scene, then run the
// passes in order.
#include "platform/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/gl/SceneRendererImpl.h"

namespace sr::gl {

SceneRenderer::SceneRenderer(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

SceneRenderer::~SceneRenderer() {
    engine_.removeSystem(this);
    if (impl_->ok) impl_->release();
}

bool SceneRenderer::ready() const { return !impl_->initTried || impl_->ok; }

void SceneRenderer::setViewport(int width, int height) {
    if (width <= 0 || height <= 0) {
        logLine("SceneRenderer: ignoring a viewport of " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    impl_->width = width;
    impl_->height = height;
}

void SceneRenderer::Impl::gatherView(Engine& engine, FrameStats& stats) {
    const Camera* cam = nullptr;
    for (Camera* c : engine.scene().componentsOfType<Camera>())
        if (c->live()) { cam = c; break; }
    Vec3 pos{0, 40, -120};
    Quat rot = Quat::lookRotation(Vec3{0, -40, 120});
    Camera fallback;
    if (cam) {
        pos = cam->object().placement().position();
        rot = cam->object().placement().rotation();
    } else {
        if (!warnedNoCamera) logLine("SceneRenderer: no live Camera in the scene; drawing from a default view");
        warnedNoCamera = true;
        stats.defaultView = true;
        cam = &fallback;
    }
    view.pos = pos;
    view.forward = rot * Vec3::forward();
    view.right = rot * Vec3::right();
    view.up = rot * Vec3::up();
    view.background = cam->background;
    view.fov = std::clamp(cam->fieldOfView, 1.0f, 170.0f);
    view.nearClip = std::max(0.01f, cam->nearClip);
    view.farClip = std::clamp(std::min(cam->farClip, quality.drawDistance), view.nearClip + 1.0f, 100000.0f);
    view.view = viewMatrix(pos, rot);
    view.proj = perspective(view.fov, static_cast<float>(width) / static_cast<float>(height), view.nearClip,
                            view.farClip);
    view.viewProj = view.proj * view.view;
    view.invViewProj = inverse(view.viewProj);
    stats.drawDistance = view.farClip;
}

void SceneRenderer::Impl::gatherLights(Engine& engine) {
    lights = LightState{};
    struct Near { const Light* l; float d; };
    std::vector<Near> points;
    for (const Light* l : engine.scene().componentsOfType<Light>()) {
        if (!l->live() || l->intensity <= 0.0f) continue;
        const Placement& p = l->object().placement();
        if (l->type == LightType::Directional) {
            if (lights.haveSun) continue;
            lights.haveSun = true;
            lights.sun = l;
            lights.sunDir = -(p.forward().normalized());
            lights.sunColor = Vec3{l->color.r, l->color.g, l->color.b} * l->intensity;
        } else {
            float d = distance(p.position(), view.pos) - std::max(0.0f, l->range);
            if (d < view.farClip) points.push_back({l, d});
        }
    }
    std::sort(points.begin(), points.end(), [](const Near& a, const Near& b) { return a.d < b.d; });
    for (const Near& n : points) {
        if (lights.pointCount == shaders::kMaxPointLights) break;
        int i = lights.pointCount++;
        Vec3 p = n.l->object().placement().position();
        float k = std::min(n.l->intensity, 3.0f);
        lights.pointPos[i * 3] = p.x, lights.pointPos[i * 3 + 1] = p.y, lights.pointPos[i * 3 + 2] = p.z;
        lights.pointColor[i * 3] = n.l->color.r * k;
        lights.pointColor[i * 3 + 1] = n.l->color.g * k;
        lights.pointColor[i * 3 + 2] = n.l->color.b * k;
        lights.pointRange[i] = std::max(0.05f, n.l->range);
    }
}

void SceneRenderer::Impl::gatherMeshes(Engine& engine) {
    items.clear();
    for (const MeshRenderer* r : engine.scene().componentsOfType<MeshRenderer>()) {
        if (!r->live() || !r->mesh) continue;
        const GpuMesh* g = meshes.get(r->mesh);
        if (!g) continue;
        const Placement& p = r->object().placement();
        Vec3 s = p.lossyScale();
        Quat q = p.rotation();
        MeshItem it;
        it.renderer = r;
        it.gpu = g;
        it.model = worldMatrix(p.position(), q, s);
        auto inv = [](float v) { return std::fabs(v) > 1e-6f ? 1.0f / v : 0.0f; };
        Vec3 cols[3] = {q * Vec3{inv(s.x), 0, 0}, q * Vec3{0, inv(s.y), 0}, q * Vec3{0, 0, inv(s.z)}};
        for (int c = 0; c < 3; ++c) {
            it.normalMat[c * 3] = cols[c].x;
            it.normalMat[c * 3 + 1] = cols[c].y;
            it.normalMat[c * 3 + 2] = cols[c].z;
        }
        it.mirrored = s.x * s.y * s.z < 0.0f;
        it.centre = it.model.transformPoint(g->centre);
        it.radius = g->radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        it.viewDistance = distance(it.centre, view.pos);
        items.push_back(it);
    }
}

void SceneRenderer::Impl::setFrameUniforms(GlProgram& p) {
    p.use();
    p.set("uCamPos", view.pos);
    p.set("uSunDir", lights.sunDir);
    p.set("uSunColor", lights.sunColor);
    p.set("uSunVisible", lights.haveSun ? 1.0f : 0.0f);
    Vec3 horizon{view.background.r, view.background.g, view.background.b};
    Vec3 zenith{horizon.x * 0.55f, horizon.y * 0.68f, horizon.z * 0.92f};
    p.set("uHorizon", horizon);
    p.set("uZenith", zenith);
    float amb = lights.haveSun ? 0.5f : 0.9f;
    p.set("uAmbientSky", (horizon * 0.6f + zenith * 0.4f) * amb);
    p.set("uAmbientGround", Vec3{0.42f, 0.38f, 0.32f} * (amb * 0.6f));
    p.set("uFogDensity", 1.0f / (0.42f * view.farClip));
    p.set("uTime", time);
    p.set("uShadowMode", shadow.mode);
    p.set("uShadowMatrix", shadow.matrix);
    p.set("uShadowTexel", shadow.size > 0 ? 1.0f / shadow.size : 1.0f);
    p.set("uShadowNormalOffset", shadow.normalOffset);
    p.set("uPointCount", lights.pointCount);
    if (lights.pointCount > 0) {
        glUniform3fv(p.loc("uPointPos[0]"), lights.pointCount, lights.pointPos);
        glUniform3fv(p.loc("uPointColor[0]"), lights.pointCount, lights.pointColor);
        glUniform1fv(p.loc("uPointRange[0]"), lights.pointCount, lights.pointRange);
    }
    p.set("uViewProj", view.viewProj);
}

void SceneRenderer::render() {
    Impl& m = *impl_;
    stats_ = FrameStats{};
    if (!m.initTried) m.ok = m.init();
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m.targetFbo);
    m.quality = qualitySettings(engine_.qualityLevel());
    m.time = static_cast<float>(std::fmod(engine_.clock().preciseNow(), 3600.0));
    if (m.ok) {
        m.gatherView(engine_, stats_);
        m.gatherLights(engine_);
        m.gatherMeshes(engine_);
        m.shadowPass(stats_);  // before the clear: it draws into its own target
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m.targetFbo));
    glViewport(0, 0, m.width, m.height);
    Color bg = m.ok ? m.view.background : Color{0.55f, 0.7f, 0.9f, 1};
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m.ok) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glActiveTexture(GL_TEXTURE0 + kUnitShadow);
        glBindTexture(GL_TEXTURE_2D, m.shadow.mode ? m.shadowTex : m.dummyShadowTex);
        m.meshPass(stats_, false);
        m.terrainPass(engine_, stats_);
        m.skyPass(stats_);
        m.meshPass(stats_, true);
        m.particlePass(engine_, stats_);
        if (++m.frameNo % 120 == 0) m.meshes.prune();
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glUseProgram(0);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace sr::gl
