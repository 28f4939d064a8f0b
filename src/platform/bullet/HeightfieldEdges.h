#pragma once
// Internal-edge data for a heightfield, made straight from its grid.
//
// Bullet's btGenerateInternalEdgeInfo finds each triangle's neighbours with an
// AABB query over the whole heightfield, one query per triangle, which costs
// about half a second on a 513 x 513 grid. On a regular grid the neighbours are
// known: the other half of the cell across the diagonal and the cells on either
// side. This walks the cells once and stores the same entries (keys, edge
// angles, convex and swapped-normal flags) that btAdjustInternalEdgeContacts
// reads at contact time.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>


namespace sr {

// A triangle info map filled in bulk. A heightfield's map has an entry for
// nearly every triangle: growing a half-million-entry table one doubling at a
// time (each a copy and a rehash), and looking every new key up first (a cache
// miss each), would cost more than working the entries out.
struct HeightfieldEdgeMap : btTriangleInfoMap {
    // Room for `entries` without growing; only while the map is empty.
    void reserve(int entries);
    // Adds an entry for a key the map does not hold (not checked), as insert would.
    void insertNew(int key, const btTriangleInfo& info);
};

// Fills `map` for `shape`, a `width` x `length` grid of height samples (the
// numbers given to its constructor; the shape does not tell them), and attaches
// it to the shape, as btGenerateInternalEdgeInfo does; what the map held before
// is dropped. The shape must have no map yet and must split its cells the default way, from (x+1, z) to (x, z+1): no
// flipQuadEdges, diamond or zigzag subdivision, nor flipped winding. The map's
// thresholds are read as Bullet reads them.
void generateHeightfieldEdgeInfo(btHeightfieldTerrainShape& shape, int width, int length, HeightfieldEdgeMap& map);

}  // namespace sr
