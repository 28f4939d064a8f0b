#include "platform/bullet/HeightfieldEdges.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sr {

namespace {

// The key btAdjustInternalEdgeContacts looks a triangle up by: the part id the
// heightfield reports (2x for a cell's first triangle, 2x+1 for its second)
// above bit 21, the triangle index (the cell's row z) below. Done unsigned so a
// part id past 1023 wraps as Bullet's int shift does in practice.
int triangleKey(int partId, int index) {
    return static_cast<int>((static_cast<unsigned>(partId) << 21) | static_cast<unsigned>(index));
}

// Samples across for which every part id (up to 2 * 1023 + 1) fits the key.
constexpr int kMaxDirectWidth = 1025;

// What one triangle stores about one of its edges.
struct EdgeSide {
    btScalar angle = 0;
    bool convex = false;
    bool swapNormal = false;
};

// Triangle A's edge from a[i0] to a[i1] is triangle B's edge from b[j0] to b[j1];
// nA and nB are their unit normals, nB taken the way Bullet takes it: for the
// triangle (b[j1], b[j0], the third vertex).
//
// The stored angle is how far B folds away from A's plane about the edge: 0 for
// (nearly) flat, negative where the edge is convex (B falls away behind A's
// front face), positive where it is concave. The swap flag says that turning nA
// about the edge by that angle, as the contact code does, lands on -nB.
EdgeSide edgeSide(const btVector3* a, const btVector3& nA, int i0, int i1, const btVector3* b, const btVector3& nB,
                  int j0, int j1, const btTriangleInfoMap& map) {
    const int oA = 3 - i0 - i1, oB = 3 - j0 - j1;
    btVector3 e = a[i1] - a[i0];
    e.normalize();
    // In each face's plane, square to the edge, pointing into the face. Unit
    // already: e lies in both planes, square to both normals.
    btVector3 uA = e.cross(nA);
    if (uA.dot(a[oA] - a[i0]) < 0) uA = -uA;
    btVector3 uB = e.cross(nB);
    if (uB.dot(b[oB] - b[j0]) < 0) uB = -uB;

    EdgeSide side;
    btScalar sinTurn = 0, cosTurn = 1;  // of the stored angle
    btScalar s2 = uA.cross(uB).length2();
    if (!(s2 < map.m_planarEpsilon)) {
        // uA and uB open at theta; the faces fold by pi - theta from flat.
        btScalar s = btSqrt(s2), c = uA.dot(uB);
        btScalar fold = SIMD_PI - btAtan2(s, c);
        side.convex = nA.dot(uB) < 0;
        side.angle = side.convex ? -fold : fold;
        cosTurn = -c;  // cos(pi - theta)
        sinTurn = side.convex ? -s : s;
    }
    // The contact code turns about each edge taken against A's winding, which is
    // -e for all three. Turning nA (square to the axis) by t about -e gives
    // nA cos t - (e x nA) sin t.
    btScalar turned = nA.dot(nB) * cosTurn - e.cross(nA).dot(nB) * sinTurn;
    side.swapNormal = turned < 0;
    return side;
}

void store(btTriangleInfo& info, int i0, int i1, const EdgeSide& s) {
    switch (i0 + i1) {
        case 1:
            info.m_edgeV0V1Angle = s.angle;
            info.m_flags |= (s.convex ? TRI_INFO_V0V1_CONVEX : 0) | (s.swapNormal ? TRI_INFO_V0V1_SWAP_NORMALB : 0);
            break;
        case 3:
            info.m_edgeV1V2Angle = s.angle;
            info.m_flags |= (s.convex ? TRI_INFO_V1V2_CONVEX : 0) | (s.swapNormal ? TRI_INFO_V1V2_SWAP_NORMALB : 0);
            break;
        default:
            info.m_edgeV2V0Angle = s.angle;
            info.m_flags |= (s.convex ? TRI_INFO_V2V0_CONVEX : 0) | (s.swapNormal ? TRI_INFO_V2V0_SWAP_NORMALB : 0);
            break;
    }
}

// One shared edge of a triangle: A's vertices (i0, i1) are the neighbour's
// (j0, j1); the neighbour is triangle `k` of the cell at offset (dx, dz).
struct Neighbour {
    int i0, i1;
    int dx, dz, k;
    int j0, j1;
};

// The cell's first triangle is (x,z) (x,z+1) (x+1,z), its second (x+1,z) (x,z+1)
// (x+1,z+1), in the order the heightfield hands them to collision callbacks.
constexpr Neighbour kNeighbours[2][3] = {
    {
        {0, 1, -1, 0, 1, 0, 2},  // west side: the second triangle of the cell to the left
        {1, 2, 0, 0, 1, 1, 0},   // the diagonal
        {2, 0, 0, -1, 1, 2, 1},  // south side: the second triangle of the cell below
    },
    {
        {0, 1, 0, 0, 0, 2, 1},  // the diagonal
        {1, 2, 0, 1, 0, 0, 2},  // north side: the first triangle of the cell above
        {2, 0, 1, 0, 0, 1, 0},  // east side: the first triangle of the cell to the right
    },
};

// +1 if listing B as (b[j1], b[j0], the third vertex) keeps its winding, else -1.
constexpr btScalar windingKept(const Neighbour& n) { return (n.j0 - n.j1 + 3) % 3 == 1 ? 1 : -1; }

}  // namespace

void HeightfieldEdgeMap::reserve(int entries) {
    if (size() != 0) return;  // growTables rehashes only a full table
    // Bullet's table masks hashes by its capacity: keep that a power of two.
    int capacity = 1;
    while (capacity < entries) capacity *= 2;
    if (capacity <= m_valueArray.capacity()) return;
    m_valueArray.reserve(capacity);
    m_keyArray.reserve(capacity);
    growTables(btHashInt(0));  // sizes the bucket and chain tables to the capacity
}

void generateHeightfieldEdgeInfo(btHeightfieldTerrainShape& shape, int width, int length, HeightfieldEdgeMap& map) {
    const btVector3& scale = shape.getLocalScaling();
    // Left to Bullet's own search: a grid so fine that neighbouring samples fall
    // within the map's equal-vertex distance (they would count as one vertex, and
    // the neighbours would no longer be the grid's), and one over 1025 samples
    // across, whose part ids outgrow their 11 bits of the key so that triangles
    // share entries, merged the way only Bullet's search merges them.
    btScalar step2 = std::min(scale.x() * scale.x(), scale.z() * scale.z());
    if (step2 < map.m_equalVertexThreshold || width > kMaxDirectWidth) {
        btGenerateInternalEdgeInfo(&shape, &map);
        return;
    }
    shape.setTriangleInfoMap(&map);
    if (width < 2 || length < 2) return;

    const int cellsX = width - 1, cellsZ = length - 1;
    map.reserve(2 * cellsX * cellsZ);
    std::vector<btVector3> grid(static_cast<size_t>(width) * length);
    for (int z = 0; z < length; ++z)
        for (int x = 0; x < width; ++x) shape.getVertex(x, z, grid[static_cast<size_t>(z) * width + x]);
    auto at = [&](int x, int z) -> const btVector3& { return grid[static_cast<size_t>(z) * width + x]; };
    auto triangle = [&](int x, int z, int k, btVector3* t) {
        if (k == 0) {
            t[0] = at(x, z), t[1] = at(x, z + 1), t[2] = at(x + 1, z);
        } else {
            t[0] = at(x + 1, z), t[1] = at(x, z + 1), t[2] = at(x + 1, z + 1);
        }
    };

    // Unit normals, and which triangles have no area (Bullet skips those).
    std::vector<btVector3> normal(static_cast<size_t>(cellsX) * cellsZ * 2);
    std::vector<char> noArea(normal.size());
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x)
            for (int k = 0; k < 2; ++k) {
                btVector3 t[3];
                triangle(x, z, k, t);
                size_t i = (static_cast<size_t>(z) * cellsX + x) * 2 + k;
                btVector3 n = (t[1] - t[0]).cross(t[2] - t[0]);
                noArea[i] = n.length2() <= map.m_zeroAreaThreshold;
                normal[i] = noArea[i] ? btVector3(0, 0, 0) : n.normalized();
            }

    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x)
            for (int k = 0; k < 2; ++k) {
                size_t ia = (static_cast<size_t>(z) * cellsX + x) * 2 + k;
                if (noArea[ia]) continue;
                btVector3 a[3];
                triangle(x, z, k, a);
                btTriangleInfo info;
                bool shared = false;
                for (const Neighbour& nb : kNeighbours[k]) {
                    int bx = x + nb.dx, bz = z + nb.dz;
                    if (bx < 0 || bz < 0 || bx >= cellsX || bz >= cellsZ) continue;
                    size_t ib = (static_cast<size_t>(bz) * cellsX + bx) * 2 + nb.k;
                    if (noArea[ib]) continue;
                    btVector3 b[3];
                    triangle(bx, bz, nb.k, b);
                    btVector3 nB = normal[ib] * windingKept(nb);
                    store(info, nb.i0, nb.i1, edgeSide(a, normal[ia], nb.i0, nb.i1, b, nB, nb.j0, nb.j1, map));
                    shared = true;
                }
                if (shared) map.insert(btHashInt(triangleKey(2 * x + k, z)), info);
            }
}

}  // namespace sr
