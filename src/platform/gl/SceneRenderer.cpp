// The frame: gather the camera, lights and meshes from the scene, then run the
// passes in order.
#include "platform/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "platform/gl/SceneRendererImpl.h"

namespace sr::gl {

const void* SceneRenderer::terrainMeshPreparerKey() { return Impl::terrainPreparerKey(); }

SceneRenderer::SceneRenderer(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    Impl::offerTerrainPreparer();
}

SceneRenderer::~SceneRenderer() {
    engine_.removeSystem(this);
    if (impl_->ok) impl_->release();
}

void SceneRenderer::finish() const { glFinish(); }

void SceneRenderer::prepare() {
    if (!impl_->initTried) impl_->ok = impl_->init();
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
    // Without a camera: from above and behind the world's middle, with Camera's defaults.
    Vec3 pos{0, 40, -120};
    Quat rot = Quat::lookRotation(Vec3{0, -40, 120});
    float fov = 60.0f, nearClip = 0.3f, farClip = 1000.0f;
    Color background{0.55f, 0.7f, 0.9f, 1.0f};
    if (cam) {
        pos = cam->object().placement().position();
        rot = cam->object().placement().rotation();
        fov = cam->fieldOfView, nearClip = cam->nearClip, farClip = cam->farClip;
        background = cam->background;
    } else {
        if (!warnedNoCamera) logLine("SceneRenderer: no live Camera in the scene; drawing from a default view");
        warnedNoCamera = true;
        stats.defaultView = true;
    }
    view.pos = pos;
    view.forward = rot * Vec3::forward();
    view.right = rot * Vec3::right();
    view.up = rot * Vec3::up();
    view.background = background;
    view.fov = std::clamp(fov, 1.0f, 170.0f);
    view.nearClip = std::max(0.01f, nearClip);
    view.farClip = std::clamp(std::min(farClip, quality.drawDistance), view.nearClip + 1.0f, 100000.0f);
    view.view = viewMatrix(pos, rot);
    view.proj = perspective(view.fov, static_cast<float>(width) / static_cast<float>(height), view.nearClip,
                            view.farClip);
    view.viewProj = view.proj * view.view;
    view.invViewProj = inverse(view.viewProj);
    stats.drawDistance = view.farClip;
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
        // Along each world axis: |rotation x scale| times the half size.
        const Vec3 h = g->halfSize;
        auto across = [&](int row) {
            return std::fabs(it.model.at(row, 0)) * h.x + std::fabs(it.model.at(row, 1)) * h.y +
                   std::fabs(it.model.at(row, 2)) * h.z;
        };
        it.reach = {across(0), across(1), across(2)};
        it.viewDistance = distance(it.centre, view.pos);
        items.push_back(it);
    }
}

void SceneRenderer::Impl::setFrameUniforms(GlProgram& p) {
    p.use();
    Vec3 horizon{view.background.r, view.background.g, view.background.b};
    Vec3 zenith{horizon.x * 0.55f, horizon.y * 0.68f, horizon.z * 0.92f};
    float amb = lights.haveSun ? 0.5f : 0.9f;  // without a sun the sky lights everything
    ambientSky = (horizon * 0.6f + zenith * 0.4f) * amb;
    ambientGround = Vec3{0.42f, 0.38f, 0.32f} * (amb * 0.6f);
    p.set("uCamPos", view.pos);
    p.set("uSunDir", lights.sunDir);
    p.set("uSunColor", lights.sunColor);
    p.set("uSunVisible", lights.haveSun ? 1.0f : 0.0f);
    p.set("uHorizon", horizon);
    p.set("uZenith", zenith);
    p.set("uAmbientSky", ambientSky);
    p.set("uAmbientGround", ambientGround);
    p.set("uFogDensity", 1.0f / (0.42f * view.farClip));
    p.set("uTime", time);
    p.set("uShadowMatrix", shadow.matrix);
    p.set("uShadowTexel", shadow.size > 0 ? 1.0f / shadow.size : 1.0f);
    p.set("uShadowNormalOffset", shadow.normalOffset);
    p.set("uViewProj", view.viewProj);
}

void SceneRenderer::setLitMeshWarmUp(bool on) { impl_->warmLitMeshes = on; }

void SceneRenderer::setSwapHook(std::function<bool()> swap) { swapHook_ = std::move(swap); }

void SceneRenderer::render() {
    Impl& m = *impl_;
    stats_ = FrameStats{};
    prepare();
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m.targetFbo);
    m.quality = qualitySettings(engine_.qualityLevel());
    m.time = static_cast<float>(std::fmod(engine_.clock().preciseNow(), 3600.0));
    // Under an opaque full-screen image (a fade at black) nothing of the scene
    // shows, but its draws are still made, each clipped to one pixel: what a
    // scene swapped in under the fade needs of the GL (its buffers, and on
    // llvmpipe a compile of each new shader variant at its first draw, 10-20 ms
    // apiece) is then ready before the first frame that shows it.
    stats_.hidden = m.ok && uiHidesScene(engine_.scene());
    m.firstTimeJobsLeft = stats_.hidden ? 1 : -1;
    m.firstTimeJobs = 0;
    if (stats_.hidden) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    }
    if (m.ok) {
        m.gatherView(engine_, stats_);
        m.gatherLights(engine_);
        m.gatherMeshes(engine_);
        m.shadowPass(stats_);  // before the clear: it draws into its own target
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m.targetFbo));
    int sw = m.width, sh = m.height;
    if (m.ok) m.sceneSize(sw, sh);
    const bool buffered = m.ok && m.bindSceneBuffer(sw, sh);
    if (!buffered) sw = m.width, sh = m.height;
    stats_.sceneWidth = sw;
    stats_.sceneHeight = sh;
    glViewport(0, 0, sw, sh);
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
        // The ground first: it covers most of the frame, and the props it hides
        // (behind a hill, a bank) then fail the depth test before they are shaded.
        //
        // With QualitySettings::handOverEarly, the flushes here, in the ground
        // pass and after the stretch, hand the work set up so far to the raster
        // threads. On llvmpipe a flush queues it and returns, so the threads
        // shade while this one goes on setting up triangles; without them one
        // scene holds everything up to the stretch, and a draw that samples a
        // texture still being drawn (the shadow map, the scene) waits for it
        // with the threads idle behind it. About a fifth of level 4's frame on
        // 15 cores.
        m.terrainPass(engine_, stats_);
        if (m.quality.handOverEarly) glFlush();
        m.meshPass(stats_, false);
        // From the second frame (the first is start-up's), one a frame.
        if (m.warmLitMeshes && !m.meshesWarmed && m.frameNo > 0) m.warmMeshVariants();
        m.skyPass(stats_);
        m.meshPass(stats_, true);
        m.particlePass(engine_, stats_);
        m.warmSunlitVariants(engine_);
        if (++m.frameNo % 120 == 0) m.meshes.prune();
    }
    swappedEarly_ = buffered && m.quality.handOverEarly && swapHook_ && swapHook_();
    if (buffered && !stats_.hidden) {
        m.presentScene(sw, sh);
    } else if (buffered) {  // nothing to show: the target as the stretch leaves it
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m.targetFbo));
        glViewport(0, 0, m.width, m.height);
    }
    stats_.firstTimeJobs = m.firstTimeJobs;
    glDisable(GL_SCISSOR_TEST);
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
