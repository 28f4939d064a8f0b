#pragma once
// Terrain: a height grid and a texture-weight map over a rectangle of the world,
// and the component that places it and collides as a heightfield.
//
// Coordinates: the terrain object's placement position is the corner of the
// rectangle (its rotation and scale are not used). Height sample (x, z), x and z
// in 0..resolution-1, sits at position + (x * size.x / (res-1), h * size.y,
// z * size.z / (res-1)), h the normalized height 0..1. Each grid cell is split
// into two triangles along the diagonal from (x+1, z) to (x, z+1); collision,
// sampleHeight and the render mesh all use that split.
//
// The weight map: rows along world z, columns along world x, one float per
// texture layer: weights(row, column, layer), as getAlphamaps gives it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/Physics.h"

namespace sr {

// A block of texture weights: rows x columns x layers of floats.
class AlphaMap {
public:
    AlphaMap() = default;
    AlphaMap(int rows, int columns, int layers, float fill = 0.0f);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    int layers() const { return layers_; }
    bool empty() const { return values_.empty(); }

    // The weight at (row, column, layer). Never reads outside the array: a row or
    // column beyond the map is clamped to its edge (a car just off the terrain
    // takes the grip of the nearest edge cell); a layer the map does not have
    // weighs 0, as does anything read from an empty map.
    float at(int row, int column, int layer) const;
    float operator()(int row, int column, int layer) const { return at(row, column, layer); }
    // Writes inside the map only; anything outside is ignored.
    void set(int row, int column, int layer, float w);

private:
    int rows_ = 0, columns_ = 0, layers_ = 0;
    std::vector<float> values_;  // [(row * columns + column) * layers + layer]
};

// What a texture layer of the weight map looks like when drawn (the renderer
// generates each ground texture in code).
enum class GroundLook { Grass, Dirt, Road, Rock, Ice, Sand, Snow, Mud };

class TerrainData {
public:
    Vec3 size{100, 20, 100};  // m along x, y (full height), z
    // The look of each weight-map layer, by layer index; layers beyond it draw as Grass.
    std::vector<GroundLook> layerLooks;

    // Heights: resolution x resolution normalized values, [z * resolution + x].
    int heightmapResolution() const { return res_; }
    // Resizes to n x n (n >= 2) flat ground.
    void setHeightmapResolution(int n);
    // n*n values in 0..1; values outside are clamped. A wrong count is logged and ignored.
    void setHeights(const std::vector<float>& normalized);
    float getHeight(int x, int z) const;  // normalized, clamped indices
    const std::vector<float>& heights() const { return heights_; }

    // Weight map.
    int alphamapWidth() const { return alpha_->columns(); }
    int alphamapHeight() const { return alpha_->rows(); }
    int alphamapLayers() const { return alpha_->layers(); }
    void setAlphamaps(AlphaMap map) {
        alpha_ = std::make_shared<const AlphaMap>(std::move(map));
        ++version_;
    }
    // The block starting at column x, row y, `width` columns by `height` rows;
    // cells beyond the map take the nearest edge cell's weights.
    AlphaMap getAlphamaps(int x, int y, int width, int height) const;
    const AlphaMap& alphamaps() const { return *alpha_; }
    // The whole map as it stands, to keep without copying it (a track's is a few
    // MB): a later setAlphamaps replaces the terrain's, never this one.
    std::shared_ptr<const AlphaMap> sharedAlphamaps() const { return alpha_; }

    // Changes with every edit, so colliders know when to rebuild.
    uint64_t version() const { return version_; }

private:
    int res_ = 2;
    std::vector<float> heights_ = std::vector<float>(4, 0.0f);
    std::shared_ptr<const AlphaMap> alpha_ = std::make_shared<const AlphaMap>();
    uint64_t version_ = 0;
};

// What a backend makes of a terrain's data before its first use (the renderer's
// mesh, the collider's edge data) can be made ahead, off the game's thread, once
// the data is finished: each backend registers a preparer (once per process,
// under a key of its own), whoever finishes a terrain's data calls
// prepareTerrain, and at first use the backend takes the result instead of
// making it in that frame. A result is only handed out for the data as it was
// prepared (the same version and size); without one the backend makes its own.
// `eachUse`: the backend takes a result at every use of the data (a collider
// for each terrain built on it), not only at the first (a mesh kept while the
// data lives).
using TerrainPreparer = std::function<std::shared_ptr<void>(const TerrainData&)>;
void addTerrainPreparer(const void* key, TerrainPreparer make, bool eachUse);
// Runs every registered preparer that has no result waiting for `data`; `again`
// (the data was prepared and used before) only those that make one for each use.
// Any thread; nothing may change the data meanwhile.
void prepareTerrain(const std::shared_ptr<const TerrainData>& data, bool again = false);
// The result the preparer under `key` made for `data` as it stands, handed over
// once (the next use makes its own, or takes a later prepare's); null if none.
std::shared_ptr<void> takePreparedTerrain(const std::shared_ptr<const TerrainData>& data, const void* key);
// Whether a result of the preparer under `key` waits for `data` as it stands.
bool hasPreparedTerrain(const std::shared_ptr<const TerrainData>& data, const void* key);

// The terrain on a scene object: a static heightfield collider.
class Terrain : public Collider {
public:
    std::string_view componentName() const override { return "Terrain"; }

    std::shared_ptr<TerrainData> terrainData;

    // Surface height at the world (x, z) of `worldPos`, relative to the terrain
    // object's height (add placement().position().y for a world height). Outside
    // the rectangle: the nearest edge's height.
    float sampleHeight(Vec3 worldPos) const;
    // Upward normal of the surface triangle under (x, z).
    Vec3 sampleNormal(Vec3 worldPos) const;
};

}  // namespace sr
