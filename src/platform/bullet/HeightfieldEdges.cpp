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

// One shared edge as one of its two triangles, A, sees it: A's vertices
// (i0, i1), in the order Bullet takes them (0-1, 1-2, 2-0), are the other
// triangle B's vertices (j0, j1).
struct Neighbour {
    int i0, i1;
    int j0, j1;
};

// The cell's first triangle is (x,z) (x,z+1) (x+1,z), its second (x+1,z) (x,z+1)
// (x+1,z+1), in the order the heightfield hands them to collision callbacks.
constexpr Neighbour kWest{0, 1, 0, 2};  // the first's, with the second of the cell to the left
constexpr Neighbour kDiagonal0{1, 2, 1, 0};  // the first's, with the second of its cell
constexpr Neighbour kSouth{2, 0, 2, 1};  // the first's, with the second of the cell below
constexpr Neighbour kDiagonal1{0, 1, 2, 1};  // the second's, with the first of its cell
constexpr Neighbour kNorth{1, 2, 0, 2};  // the second's, with the first of the cell above
constexpr Neighbour kEast{2, 0, 1, 0};   // the second's, with the first of the cell to the right

// +1 if listing B as (b[j1], b[j0], the third vertex), as Bullet does for the
// neighbour's normal, keeps B's winding; else -1.
constexpr btScalar windingKept(const Neighbour& n) { return (n.j0 - n.j1 + 3) % 3 == 1 ? 1 : -1; }

void store(btTriangleInfo& info, const Neighbour& n, btScalar angle, bool convex, bool swapNormal) {
    const int flags = (convex ? 1 : 0) | (swapNormal ? 8 : 0);  // TRI_INFO_V0V1_CONVEX, _SWAP_NORMALB
    switch (n.i0 + n.i1) {
        case 1:
            info.m_edgeV0V1Angle = angle;
            info.m_flags |= flags;  // the V0V1 bits
            break;
        case 3:
            info.m_edgeV1V2Angle = angle;
            info.m_flags |= flags << 1;  // TRI_INFO_V1V2_CONVEX, _SWAP_NORMALB
            break;
        default:
            info.m_edgeV2V0Angle = angle;
            info.m_flags |= flags << 2;  // TRI_INFO_V2V0_CONVEX, _SWAP_NORMALB
            break;
    }
}

static_assert(TRI_INFO_V0V1_CONVEX == 1 && TRI_INFO_V1V2_CONVEX == 2 && TRI_INFO_V2V0_CONVEX == 4);
static_assert(TRI_INFO_V0V1_SWAP_NORMALB == 8 && TRI_INFO_V1V2_SWAP_NORMALB == 16 &&
              TRI_INFO_V2V0_SWAP_NORMALB == 32);

// A triangle of the walk: its vertices, unit normal (its own winding) and entry.
struct Face {
    const btVector3* v;
    const btVector3& n;
    btTriangleInfo& info;
};

// The edge between A (seeing it as `na`) and B (seeing it as `nb`), stored on
// both. For each side, the angle is how far the other face folds away from its
// plane about the edge: 0 for (nearly) flat, negative where the edge is convex
// (the other face falls away behind this one's front), positive where concave.
// The swap flag says that turning this face's normal about the edge by that
// angle, as the contact code does, lands on the opposite of the other's normal
// as Bullet lists it.
void sharedEdge(const Face& A, const Neighbour& na, const Face& B, const Neighbour& nb,
                const btTriangleInfoMap& map) {
    const btVector3* a = A.v;
    const btVector3* b = B.v;
    btVector3 e = a[na.i1] - a[na.i0];
    e.normalize();
    // In each face's plane, square to the edge, pointing into the face (toward its
    // third vertex). Unit already: e lies in both planes, square to both normals.
    btVector3 uA = e.cross(A.n);
    if (uA.dot(a[3 - na.i0 - na.i1] - a[na.i0]) < 0) uA = -uA;
    btVector3 uB = e.cross(B.n);
    if (uB.dot(b[3 - nb.i0 - nb.i1] - b[nb.i0]) < 0) uB = -uB;

    const btScalar s2 = uA.cross(uB).length2();
    const bool planar = s2 < map.m_planarEpsilon;
    // uA and uB open at theta; the faces fold by pi - theta from flat.
    btScalar s = 0, c = -1, fold = 0;
    if (!planar) {
        s = btSqrt(s2);
        c = uA.dot(uB);
        fold = SIMD_PI - btAtan2(s, c);
    }
    // Each side turns about its edge taken against its own winding: -e for A,
    // and for B -e or e as B runs the edge the other way or the same way. Turning
    // n (square to the axis -d) by t gives n cos t - (d x n) sin t.
    auto side = [&](const Face& self, const Neighbour& n, const btVector3& d, const btVector3& uOther,
                    const Face& other) {
        const btVector3 otherN = other.n * windingKept(n);
        bool convex = false;
        btScalar angle = 0, cosT = 1, sinT = 0;
        if (!planar) {
            convex = self.n.dot(uOther) < 0;
            angle = convex ? -fold : fold;
            cosT = -c;
            sinT = convex ? -s : s;
        }
        const btScalar turned = self.n.dot(otherN) * cosT - d.cross(self.n).dot(otherN) * sinT;
        store(self.info, n, angle, convex, turned < 0);
    };
    side(A, na, e, uB, B);
    side(B, nb, nb.j0 == na.i0 ? e : -e, uA, A);
}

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

void HeightfieldEdgeMap::insertNew(int key, const btTriangleInfo& info) {
    const int count = size();
    if (count >= m_valueArray.capacity()) {  // no room reserved: the table must grow
        insert(btHashInt(key), info);
        return;
    }
    m_valueArray.push_back(info);
    m_keyArray.push_back(btHashInt(key));
    const int bucket = static_cast<int>(btHashInt(key).getHash() & static_cast<unsigned>(m_valueArray.capacity() - 1));
    m_next[count] = m_hashTable[bucket];
    m_hashTable[bucket] = count;
}

void generateHeightfieldEdgeInfo(btHeightfieldTerrainShape& shape, int width, int length, HeightfieldEdgeMap& map) {
    map.clear();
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

    auto index = [&](int x, int z, int k) { return (static_cast<size_t>(z) * cellsX + x) * 2 + k; };

    // Unit normals, and which triangles have no area (Bullet skips those).
    std::vector<btVector3> normal(static_cast<size_t>(cellsX) * cellsZ * 2);
    std::vector<char> noArea(normal.size());
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x)
            for (int k = 0; k < 2; ++k) {
                btVector3 t[3];
                triangle(x, z, k, t);
                const size_t i = index(x, z, k);
                btVector3 n = (t[1] - t[0]).cross(t[2] - t[0]);
                noArea[i] = n.length2() <= map.m_zeroAreaThreshold;
                normal[i] = noArea[i] ? btVector3(0, 0, 0) : n.normalized();
            }

    // One entry per triangle, in the order of `index`, worked out in place. Every
    // key is new: one per triangle, and the part ids fit their bits.
    map.reserve(2 * cellsX * cellsZ);
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x)
            for (int k = 0; k < 2; ++k) map.insertNew(triangleKey(2 * x + k, z), btTriangleInfo());
    auto info = [&](size_t i) -> btTriangleInfo& { return *map.getAtIndex(static_cast<int>(i)); };

    // Each cell's first triangle takes its three edges: the diagonal, and the west
    // and south sides it shares with the cells before it.
    std::vector<char> shared(normal.size(), 0);
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x) {
            const size_t i0 = index(x, z, 0);
            if (noArea[i0]) continue;
            btVector3 t0[3];
            triangle(x, z, 0, t0);
            const Face first{t0, normal[i0], info(i0)};
            auto join = [&](const Neighbour& mine, int bx, int bz, const Neighbour& theirs) {
                const size_t i1 = index(bx, bz, 1);
                if (noArea[i1]) return;
                btVector3 t1[3];
                triangle(bx, bz, 1, t1);
                sharedEdge(first, mine, Face{t1, normal[i1], info(i1)}, theirs, map);
                shared[i0] = shared[i1] = 1;
            };
            join(kDiagonal0, x, z, kDiagonal1);
            if (x > 0) join(kWest, x - 1, z, kEast);
            if (z > 0) join(kSouth, x, z - 1, kNorth);
        }

    // Bullet keeps no entry for a triangle without a shared edge (one with no
    // area, or whose neighbours all have none).
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x)
            for (int k = 0; k < 2; ++k)
                if (!shared[index(x, z, k)]) map.remove(btHashInt(triangleKey(2 * x + k, z)));
}

}  // namespace sr
