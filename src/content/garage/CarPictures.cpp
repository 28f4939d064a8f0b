// A small software rasteriser: the car's triangles projected onto its side plane
// (looking from +x), depth-tested on x, lit by one light from the front and above.
#include "content/garage/CarPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "content/cars/CarLooks.h"
#include "content/cars/CarSheets.h"
#include "platform/Ui.h"

namespace content::garage {

namespace {

constexpr int kWidth = 256, kHeight = 128;  // texels
// Kept free on all four sides, so the car is fitted into 244 x 116 texels.
constexpr float kMargin = 6.0f;             // texels around the car

// Borrows its mesh: the MeshRef it was taken from must outlive it.
struct Part {
    const sr::Mesh* mesh;
    sr::Vec3 offset;  // m, car frame
};

struct Canvas {
    // Four bytes a texel, row 0 at the top. Zero alpha leaves whatever no triangle covers
    // transparent.
    std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(static_cast<size_t>(kWidth) * kHeight * 4, 0);
    // Greater x is nearer the viewer, so each texel starts at the lowest float and the first
    // surface drawn there wins.
    std::vector<float> depth = std::vector<float>(static_cast<size_t>(kWidth) * kHeight, -std::numeric_limits<float>::max());
};

// Twice the signed area of triangle a, b, p; the sign tells on which side of the line a-b the
// point lies.
float edgeFn(sr::Vec2 a, sr::Vec2 b, sr::Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

void drawTriangle(Canvas& c, const sr::Vec2 (&s)[3], const float (&d)[3], sr::Color colour) {
    const float area = edgeFn(s[0], s[1], s[2]);
    // A triangle seen edge-on covers nothing, and its area is the divisor below.
    if (std::fabs(area) < 1e-6f) return;
    // The bounding box is clamped to the canvas, which keeps the buffer index below in range.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
    const int x1 = std::min(kWidth - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
    const int y1 = std::min(kHeight - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const sr::Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Dividing by the signed area makes the weights positive inside for either winding, so
            // back faces are drawn too and the depth test hides them.
            const float w0 = edgeFn(s[1], s[2], p) / area, w1 = edgeFn(s[2], s[0], p) / area, w2 = 1.0f - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            const float z = w0 * d[0] + w1 * d[1] + w2 * d[2];
            const size_t i = static_cast<size_t>(y) * kWidth + x;
            // At equal depth the triangle drawn first stays.
            if (z <= c.depth[i]) continue;
            c.depth[i] = z;
            std::uint8_t* px = &c.rgba[i * 4];
            px[0] = static_cast<std::uint8_t>(std::lround(255.0f * sr::clampf(colour.r, 0, 1)));
            px[1] = static_cast<std::uint8_t>(std::lround(255.0f * sr::clampf(colour.g, 0, 1)));
            px[2] = static_cast<std::uint8_t>(std::lround(255.0f * sr::clampf(colour.b, 0, 1)));
            px[3] = 255;
        }
}

std::vector<std::uint8_t> drawCar(const CarSheet& sheet) {
    const sr::MeshRef body = carBodyMesh(sheet);
    const sr::MeshRef front = carWheelMesh(sheet, true, false), rear = carWheelMesh(sheet, false, false);
    // Only the wheels on the +x side are drawn. Each centre sits one radius above groundY, so the
    // tyre just touches the ground.
    const std::vector<Part> parts = {
        {body.get(), {}},
        {front.get(), {0.5f * sheet.front.track, sheet.groundY + sheet.front.radius, sheet.front.z}},
        {rear.get(), {0.5f * sheet.rear.track, sheet.groundY + sheet.rear.radius, sheet.rear.z}}};

    // The side outline fixes one scale for both axes, so the car keeps its shape.
    float zMin = std::numeric_limits<float>::max(), zMax = -zMin, yMin = zMin, yMax = -zMin;
    for (const Part& part : parts)
        for (const sr::MeshVertex& v : part.mesh->vertices) {
            const sr::Vec3 p = v.position + part.offset;
            zMin = std::min(zMin, p.z), zMax = std::max(zMax, p.z);
            yMin = std::min(yMin, p.y), yMax = std::max(yMax, p.y);
        }
    // The tighter axis decides. A car 4 m long and 2 m high gets min(244 / 4, 116 / 2) = 58 texels
    // per metre; it is then 232 wide, and left becomes 12. The 0.01 keeps a flat outline from
    // dividing by zero.
    const float scale = std::min((kWidth - 2 * kMargin) / std::max(zMax - zMin, 0.01f),
                                 (kHeight - 2 * kMargin) / std::max(yMax - yMin, 0.01f));
    const float left = (kWidth - (zMax - zMin) * scale) * 0.5f, bottom = kMargin;

    const sr::Vec3 light = sr::Vec3{0.55f, 0.65f, 0.5f}.normalized();
    Canvas canvas;
    for (const Part& part : parts) {
        const sr::Mesh& m = *part.mesh;
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            sr::Vec2 screen[3];
            float depth[3];
            sr::Color colour{0, 0, 0, 1};
            for (int k = 0; k < 3; ++k) {
                const sr::MeshVertex& v = m.vertices[m.indices[t + k]];
                const sr::Vec3 p = v.position + part.offset;
                // Front of the car to the right; rows counted from the top.
                screen[k] = {left + (p.z - zMin) * scale, kHeight - (bottom + (p.y - yMin) * scale)};
                depth[k] = p.x;
                // Ranges from 0.4 for a normal turned away from the light to 1 for one facing it.
                const float lit = 0.4f + 0.6f * std::max(0.0f, sr::dot(v.normal, light));
                // Each corner adds a third of its lit colour, giving the triangle one flat
                // average.
                colour = {colour.r + v.color.r * lit / 3, colour.g + v.color.g * lit / 3, colour.b + v.color.b * lit / 3, 1};
            }
            drawTriangle(canvas, screen, depth, colour);
        }
    }
    // The move is needed: returning a member of a local would otherwise copy the pixels.
    return std::move(canvas.rgba);
}

}  // namespace

std::string carPictureName(int n) { return "carPicture" + std::to_string(n); }

void defineCarPictures() {
    // A car without a sheet is skipped and its picture name stays undefined here.
    for (int n = 1; n <= 6; ++n)
        if (const CarSheet* sheet = carSheet(n)) sr::UiPictures::define(carPictureName(n), kWidth, kHeight, drawCar(*sheet));
}

}  // namespace content::garage
