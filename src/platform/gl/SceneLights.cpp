// The lights of a frame: the sun (the first directional Light switched on) and
// the point and spot lights nearest the camera, and which of them reach a draw.
#include <algorithm>
#include <vector>

#include "platform/Scene.h"
#include "platform/gl/SceneRendererImpl.h"

namespace sr::gl {

// Reads view.pos and view.farClip, so gatherView must have run first in the frame.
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
            // Negated, so it points against the light's own forward direction.
            lights.sunDir = -(p.forward().normalized());
            lights.sunColor = Vec3{l->color.r, l->color.g, l->color.b} * l->intensity;
        } else {
            // Measured to the edge of the light's reach, negative with the camera inside it: range
            // 20 at 15 m gives -5 and ranks before range 5 at 8 m, which gives 3.
            float d = distance(p.position(), view.pos) - std::max(0.0f, l->range);
            if (d < view.farClip) points.push_back({l, d});
        }
    }
    std::sort(points.begin(), points.end(), [](const Near& a, const Near& b) { return a.d < b.d; });
    for (const Near& n : points) {
        if (static_cast<int>(lights.points.size()) == shaders::kMaxPointLights) break;
        // Caps point and spot lights only, so an intensity of 5 counts as 3; the sun keeps its
        // full value.
        float k = std::min(n.l->intensity, 3.0f);
        // The floor on range keeps the division in uploadLights finite, at most 1 / 0.05 = 20.
        lights.points.push_back({n.l->object().placement().position(), Vec3{n.l->color.r, n.l->color.g, n.l->color.b} * k,
                                 std::max(0.05f, n.l->range)});
    }
}

LightPick SceneRenderer::Impl::pickLights(Vec3 lo, Vec3 hi) const {
    LightPick pick;
    for (const PointLight& l : lights.points) {
        // The box's point nearest the light, or the light's own position when inside, which always
        // passes the range test.
        Vec3 q{std::clamp(l.pos.x, lo.x, hi.x), std::clamp(l.pos.y, lo.y, hi.y), std::clamp(l.pos.z, lo.z, hi.z)};
        if ((q - l.pos).lengthSquared() > l.range * l.range) continue;
        int n = pick.count++;
        pick.pos[n * 3] = l.pos.x, pick.pos[n * 3 + 1] = l.pos.y, pick.pos[n * 3 + 2] = l.pos.z;
        pick.color[n * 3] = l.color.x, pick.color[n * 3 + 1] = l.color.y, pick.color[n * 3 + 2] = l.color.z;
        pick.range[n] = l.range;
    }
    // uploadLights inverts the padding slots too, so their range must not be zero.
    for (int n = pick.count; n < pick.padded(); ++n) pick.range[n] = 1.0f;  // dark: colour 0
    return pick;
}

// The program must already be in use, as glUniform calls write to the current one; both passes see
// to that through setFrameUniforms.
void SceneRenderer::Impl::uploadLights(GlProgram& p, const LightPick& pick) {
    int n = pick.padded();
    if (n == 0) return;
    glUniform3fv(p.loc("uPointPos[0]"), n, pick.pos);
    glUniform3fv(p.loc("uPointColor[0]"), n, pick.color);
    float inv[shaders::kMaxPointLights];
    for (int i = 0; i < n; ++i) inv[i] = 1.0f / pick.range[i];
    glUniform1fv(p.loc("uPointInvRange[0]"), n, inv);
}

}  // namespace sr::gl
