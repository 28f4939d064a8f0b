// The cars' looks: the mesh builders wind every face outward (the renderer culls
// the rest), wheels show their hub on the outside, and each car stays within
// its triangle budget.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/mesh/Shapes.h"
#include "content/cars/CarLooks.h"
#include "content/cars/CarSheets.h"

using namespace content;
using sr::Vec3;

namespace {

// Faces of a convex solid about `centre` whose normal or winding points inwards.
int inwardFaces(const sr::Mesh& m, Vec3 centre) {
    int bad = 0;
    // Testing i + 2 against the size skips an incomplete last triangle, and an empty mesh yields
    // zero bad faces without any subtraction that could wrap.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const sr::MeshVertex& a = m.vertices[m.indices[i]];
        const sr::MeshVertex& b = m.vertices[m.indices[i + 1]];
        const sr::MeshVertex& c = m.vertices[m.indices[i + 2]];
        // The corner order sets the sign: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), and swapping
        // the last two gives (0,0,-1). A triangle with no area gives zero, which the <= below
        // counts as bad.
        Vec3 wound = cross(b.position - a.position, c.position - a.position);
        // From the centre to the middle of the face. This points outward only while the solid is
        // convex and the centre lies inside it.
        Vec3 out = (a.position + b.position + c.position) / 3.0f - centre;
        // A face failing both tests counts once. Only the first corner's normal is compared, which
        // is enough for flat faces but says nothing about the other two.
        bad += dot(wound, out) <= 0.0f || dot(a.normal, wound) <= 0.0f;
    }
    return bad;
}

}  // namespace

TEST(CarLooks, EveryShapeIsWoundOutwardAndItsNormalsAgree) {
    const Vec3 c{0.3f, -0.2f, 1.0f};
    const sr::Quat turned = sr::Quat::euler(20.0f, 35.0f, -10.0f);
    const sr::Color col = sr::Color::white();
    struct Case {
        const char* name;
        std::function<void(sr::Mesh&)> build;
    } cases[] = {
        {"box", [&](sr::Mesh& m) { shapes::addBox(m, c, {1.0f, 0.4f, 2.0f}, col, turned); }},
        {"tapered box", [&](sr::Mesh& m) { shapes::addTaperedBox(m, c, {1.0f, 0.5f, 1.5f}, {0.6f, 0.8f}, {0.05f, -0.1f}, col, turned); }},
        {"wedge", [&](sr::Mesh& m) { shapes::addWedge(m, c, {0.8f, 0.6f, 1.2f}, 0.3f, col, turned); }},
        {"cylinder", [&](sr::Mesh& m) { shapes::addCylinder(m, c, 0.4f, 0.3f, 12, col, turned); }},
        {"rod", [&](sr::Mesh& m) { shapes::addRod(m, c - Vec3{0.2f, 0.5f, 0.1f}, c + Vec3{0.2f, 0.5f, 0.1f}, 0.05f, 6, col); }},
        {"mirrored box", [&](sr::Mesh& m) {
             // Scaling x by -1 reverses the winding of every triangle: one that faced +z keeps its
             // +z normal but is now wound towards -z. The merge has to turn the corner order back
             // for this case to pass.
             sr::Mesh part;
             shapes::addBox(part, {}, {1.0f, 0.4f, 2.0f}, col);
             shapes::merge(m, part, {c, turned, {-1.0f, 1.0f, 1.0f}});
         }},
    };
    for (const Case& k : cases) {
        sr::Mesh m;
        k.build(m);
        // An empty mesh has no inward faces and would pass the next check, so it is ruled out
        // first.
        ASSERT_GT(shapes::triangleCount(m), 0u) << k.name;
        EXPECT_EQ(inwardFaces(m, c), 0) << k.name;
    }
}

TEST(CarLooks, EachWheelShowsItsHubOnTheOutsideOfTheCar) {
    const CarSheet& s = *carSheet(6);
    for (bool left : {true, false}) {
        const sr::Mesh& m = *carWheelMesh(s, true, left);
        // The tyre is symmetric; the hub cap, bolts and spoke stand on the outer face.
        float side = 0.0f;
        // Only the sign of the sum matters. The symmetric tyre cancels out, leaving the hub's
        // vertices to pull it towards negative x on a left wheel.
        for (const sr::MeshVertex& v : m.vertices) side += v.position.x;
        EXPECT_EQ(side < 0.0f, left) << (left ? "left" : "right") << " wheel";
    }
}

TEST(CarLooks, EveryCarStaysUnderThreeThousandTriangles) {
    for (int n = 1; n <= 6; ++n) {
        const CarSheet& s = *carSheet(n);
        // The lamp mesh counts twice and the loops below add four wheels: a body of 2000, lamps of
        // 50 and wheels of 200 would make 2900.
        size_t total = shapes::triangleCount(*carBodyMesh(s)) + 2 * shapes::triangleCount(*brakeLampMesh());
        for (bool front : {true, false})
            for (bool left : {true, false}) total += shapes::triangleCount(*carWheelMesh(s, front, left));
        EXPECT_LT(total, 3000u) << "car " << n;
        // The body has its own lower limit because a missing one would slip easily under the
        // budget.
        EXPECT_GT(shapes::triangleCount(*carBodyMesh(s)), 300u) << "car " << n << " has a body worth the name";
    }
}
