/*
 * Inverts 4x4 matrices and tests bounds against the view volume. A Frustum is built once from a
 * view-projection matrix, and its planes then answer sphere and box queries without further
 * set-up. Both queries stop at the first plane that has the whole shape behind it. They err
 * towards visible: a shape near a corner may lie outside the volume yet behind no single plane,
 * and it still passes.
 */
#include "platform/gl/GlMath.h"

namespace sr::gl {

// Each entry of inv is a signed 3x3 cofactor, already placed in its transposed position, so
// dividing by the determinant finishes the job.
Mat4 inverse(const Mat4& a) {
    const float* m = a.m;
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // The first column of a times the first row of inv gives the determinant, reusing cofactors
    // already worked out.
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    Mat4 r;
    // r is still the identity here. The limit is absolute, so a uniform scale of 1e-7, with a
    // determinant of 1e-21, counts as singular too.
    if (std::fabs(det) < 1e-20f) return r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

Frustum::Frustum(const Mat4& vp) {
    // Gribb-Hartmann: rows of the clip matrix combined give the planes.
    auto row = [&](int r, int i) { return vp.at(r, i); };
    // Pairs run over x, y and z: p = 0 gives w + x >= 0 (left), p = 1 gives w - x >= 0 (right),
    // then bottom, top, near and far. The near plane w + z relies on GL's clip depth of -w to w.
    for (int p = 0; p < 6; ++p) {
        int axis = p / 2;
        float sign = (p % 2 == 0) ? 1.0f : -1.0f;
        float len2 = 0;
        for (int i = 0; i < 4; ++i) {
            planes[p][i] = row(3, i) + sign * row(axis, i);
            // Only a, b and c make up the normal's length, but d is scaled along with them: (0, 0,
            // 2, 6) becomes (0, 0, 1, 3), a plane 3 m from the origin.
            if (i < 3) len2 += planes[p][i] * planes[p][i];
        }
        float inv = len2 > 0 ? 1.0f / std::sqrt(len2) : 1.0f;
        for (float& v : planes[p]) v *= inv;
    }
}

// The plane sum is the centre's signed distance, negative outside. A centre 3 m behind a plane is
// hidden with radius 2 but kept with radius 4.
bool Frustum::sphereVisible(Vec3 c, float radius) const {
    for (const auto& p : planes)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
    return true;
}

// Expects lo <= hi on each axis. If even the corner furthest inwards is behind a plane, the whole
// box is: for the plane (1, 0, 0, -5), a box reaching x = 4 gives -1 and is hidden, while one
// reaching x = 6 gives 1 and passes.
bool Frustum::boxVisible(Vec3 lo, Vec3 hi) const {
    for (const auto& p : planes) {
        // The box corner furthest along the plane's normal.
        Vec3 v{p[0] >= 0 ? hi.x : lo.x, p[1] >= 0 ? hi.y : lo.y, p[2] >= 0 ? hi.z : lo.z};
        if (p[0] * v.x + p[1] * v.y + p[2] * v.z + p[3] < 0) return false;
    }
    return true;
}

}  // namespace sr::gl
