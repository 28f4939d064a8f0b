// The sky (drawn where nothing else was; the sun over it) and the particles of every live
// particle system, as camera-facing soft quads sorted back to front.
#include <algorithm>
#include <numeric>

#include "platform/Scene.h"
#include "platform/gl/SceneRendererImpl.h"

namespace sr::gl {

// The cells need no vertex data: the draw gives only a count, 32 * 18 = 576 cells of 6 vertices,
// so 3456 vertices and 1152 triangles. The grid size here and the one in skyVertex() have to
// change together.
void SceneRenderer::Impl::skyPass(FrameStats& stats) {
    setFrameUniforms(skyProg);
    skyProg.set("uInvViewProj", view.invViewProj);
    glDepthFunc(GL_LEQUAL);  // the sky sits exactly on the far plane
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao);
    constexpr int kCells = 32 * 18;  // the grid of skyVertex()
    glDrawArrays(GL_TRIANGLES, 0, kCells * 6);
    ++stats.drawCalls;
    stats.triangles += kCells * 2;
    if (lights.haveSun) {  // clipped away when the sun is out of view
        setFrameUniforms(sunProg);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++stats.drawCalls;
        stats.triangles += 2;
    }
    glBindVertexArray(0);
    // Depth writes have to come back on, since glDepthMask also governs glClear: left off, a later
    // depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void SceneRenderer::Impl::particlePass(Engine& engine, FrameStats& stats) {
    struct Item { Particle p; float age; float dist; };
    std::vector<Item> all;
    const double now = engine.clock().preciseNow();
    for (const Particles* ps : engine.scene().componentsOfType<Particles>()) {
        if (!ps->live()) continue;
        // The floor of a millisecond keeps the division by life below from dividing by zero.
        float life = std::max(1e-3f, ps->startLifetime);
        for (const Particle& p : ps->particles()) {
            float d = distance(p.position, view.pos);
            if (d > view.farClip || p.size <= 0.0f || p.color.a <= 0.0f) continue;
            // Age is the share of the lifetime used up: born 2 s ago with a lifetime of 8 s gives
            // 0.25. The clamp holds particles that have outlived it at 1.
            float age = std::clamp(static_cast<float>((now - p.birth) / life), 0.0f, 1.0f);
            all.push_back({p, age, d});
        }
    }
    if (all.empty() || !mayDraw(&particleProg)) return;
    // Blending needs the farthest drawn first, so that nearer quads cover it. Systems are sorted
    // together, as their particles may interleave.
    std::sort(all.begin(), all.end(), [](const Item& a, const Item& b) { return a.dist > b.dist; });
    particleData.clear();
    particleData.reserve(all.size() * 9);
    for (const Item& it : all) {
        const Particle& p = it.p;
        // Nine floats an instance, in the order the attributes of particleVao have to read them:
        // position, size, colour, age.
        particleData.insert(particleData.end(), {p.position.x, p.position.y, p.position.z, p.size, p.color.r,
                                                 p.color.g, p.color.b, p.color.a, it.age});
    }
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    // Passing null first gives the buffer fresh storage, so the driver need not wait for a draw
    // still reading the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(float)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(particleData.size() * sizeof(float)),
                    particleData.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    setFrameUniforms(particleProg);
    particleProg.set("uCamRight", view.right);
    particleProg.set("uCamUp", view.up);
    particleProg.set("uLightTint", ambientSky * 0.9f + ambientGround * 0.4f + lights.sunColor * 0.6f);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);  // alpha stays 1 (see the stretch)
    // Quads are still tested against the scene's depth but write none, or their soft edges would
    // cut holes in one another.
    glDepthMask(GL_FALSE);
    glBindVertexArray(particleVao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(all.size()));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ++stats.drawCalls;
    stats.triangles += 2 * static_cast<long>(all.size());
    stats.particlesDrawn = static_cast<int>(all.size());
}

}  // namespace sr::gl
