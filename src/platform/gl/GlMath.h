#pragma once
// 4x4 matrices for the GL backend, column-major as GL takes them.
//
// Handedness: world coordinates stay as the game gives them (left-handed, y up,
// z forward) in every buffer and shader. Only the view matrix converts: it maps
// the camera's frame to GL eye space and mirrors z there (GL looks down -z).
// A mirror reverses winding: the game's outward faces (clockwise seen from
// outside in its world) stay clockwise on screen, so the renderer's front face
// is GL_CW. Normals are world normals and need no change.
#include <cmath>

#include "platform/Math.h"

namespace sr::gl {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[col * 4 + row]
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    const float* data() const { return m; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
                r.at(rr, c) = s;
            }
        return r;
    }
    // (x, y, z, 1) transformed; returns xyz and w.
    void transform(Vec3 p, float out[4]) const {
        for (int r = 0; r < 4; ++r) out[r] = at(r, 0) * p.x + at(r, 1) * p.y + at(r, 2) * p.z + at(r, 3);
    }
    Vec3 transformPoint(Vec3 p) const {
        float o[4];
        transform(p, o);
        return {o[0] / o[3], o[1] / o[3], o[2] / o[3]};
    }
};

// Object to world: translate * rotate * scale.
inline Mat4 worldMatrix(Vec3 pos, Quat rot, Vec3 scale) {
    Vec3 ax[3] = {rot * Vec3{scale.x, 0, 0}, rot * Vec3{0, scale.y, 0}, rot * Vec3{0, 0, scale.z}};
    Mat4 r;
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = ax[c].x;
        r.at(1, c) = ax[c].y;
        r.at(2, c) = ax[c].z;
    }
    r.at(0, 3) = pos.x;
    r.at(1, 3) = pos.y;
    r.at(2, 3) = pos.z;
    return r;
}

// World to GL eye space for a viewer at `pos` with rotation `rot` (looking along
// its +z): the inverse of its rigid pose, then z mirrored.
inline Mat4 viewMatrix(Vec3 pos, Quat rot) {
    Vec3 r = rot * Vec3::right(), u = rot * Vec3::up(), f = rot * Vec3::forward();
    Mat4 v;
    const Vec3 rows[3] = {r, u, -f};
    for (int i = 0; i < 3; ++i) {
        v.at(i, 0) = rows[i].x;
        v.at(i, 1) = rows[i].y;
        v.at(i, 2) = rows[i].z;
        v.at(i, 3) = -dot(rows[i], pos);
    }
    return v;
}

inline Mat4 perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    Mat4 p;
    p.at(0, 0) = f / aspect;
    p.at(1, 1) = f;
    p.at(2, 2) = (zFar + zNear) / (zNear - zFar);
    p.at(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    p.at(3, 2) = -1.0f;
    p.at(3, 3) = 0.0f;
    return p;
}

inline Mat4 ortho(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    o.at(0, 0) = 2.0f / (r - l);
    o.at(1, 1) = 2.0f / (t - b);
    o.at(2, 2) = -2.0f / (f - n);
    o.at(0, 3) = -(r + l) / (r - l);
    o.at(1, 3) = -(t + b) / (t - b);
    o.at(2, 3) = -(f + n) / (f - n);
    return o;
}

// General inverse (cofactors); identity for a singular matrix.
Mat4 inverse(const Mat4& a);

// The six planes of a view-projection's frustum, each (a, b, c, d) with
// a*x + b*y + c*z + d >= 0 inside, normalised so d is a distance in metres.
struct Frustum {
    float planes[6][4];
    explicit Frustum(const Mat4& viewProj);
    bool sphereVisible(Vec3 c, float radius) const;
    bool boxVisible(Vec3 lo, Vec3 hi) const;
};

}  // namespace sr::gl
