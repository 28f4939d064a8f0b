/*
 * Stores terrain heights and texture weights, answers height and normal queries on the
 * triangulated surface, and keeps results that registered preparers make ahead of use. Both
 * queries turn a world point into an offset from the terrain corner and share one triangle lookup,
 * so they agree on the surface. Edits to heights or weights bump a version, which together with
 * the size decides whether a waiting result still fits. Preparers and waiting results are
 * process-wide behind one mutex, which is released while a preparer runs.
 */
#include "platform/Terrain.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace sr {

AlphaMap::AlphaMap(int rows, int columns, int layers, float fill)
    : rows_(std::max(0, rows)), columns_(std::max(0, columns)), layers_(std::max(0, layers)) {
    // One zero dimension zeroes them all, so the counts agree with the empty array and the clamps
    // in at() never get an upper bound of -1.
    if (rows_ == 0 || columns_ == 0 || layers_ == 0) rows_ = columns_ = layers_ = 0;
    values_.assign(static_cast<size_t>(rows_) * columns_ * layers_, fill);
}

float AlphaMap::at(int row, int column, int layer) const {
    if (values_.empty() || layer < 0 || layer >= layers_) return 0.0f;
    // Clamp to the edge: positions just off the map read its border cells.
    row = std::clamp(row, 0, rows_ - 1);
    column = std::clamp(column, 0, columns_ - 1);
    // A cell's layers lie side by side: with 4 columns and 3 layers, (1, 2, 1) is (1 * 4 + 2) * 3
    // + 1 = 19.
    return values_[(static_cast<size_t>(row) * columns_ + column) * layers_ + layer];
}

void AlphaMap::set(int row, int column, int layer, float w) {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_ || layer < 0 || layer >= layers_) return;
    values_[(static_cast<size_t>(row) * columns_ + column) * layers_ + layer] = w;
}

void TerrainData::setHeightmapResolution(int n) {
    if (n < 2) {
        contentError("TerrainData", "heightmap", "resolution " + std::to_string(n) + " is below 2; using 2");
        n = 2;
    }
    res_ = n;
    // Earlier heights are discarded, so set the resolution before calling setHeights, which checks
    // its count against this array.
    heights_.assign(static_cast<size_t>(n) * n, 0.0f);
    ++version_;
}

void TerrainData::setHeights(const std::vector<float>& normalized) {
    if (normalized.size() != heights_.size()) {
        contentError("TerrainData", "heightmap",
                     std::to_string(normalized.size()) + " heights for a " + std::to_string(res_) + " x " +
                         std::to_string(res_) + " grid; heights left as they were");
        return;
    }
    for (size_t i = 0; i < normalized.size(); ++i) {
        float h = normalized[i];
        // Finiteness is tested first because clamp would let a NaN through. Infinities become 0
        // too, not the nearest bound.
        heights_[i] = std::isfinite(h) ? std::clamp(h, 0.0f, 1.0f) : 0.0f;
    }
    ++version_;
}

float TerrainData::getHeight(int x, int z) const {
    x = std::clamp(x, 0, res_ - 1);
    z = std::clamp(z, 0, res_ - 1);
    return heights_[static_cast<size_t>(z) * res_ + x];
}

AlphaMap TerrainData::getAlphamaps(int x, int y, int width, int height) const {
    // Width counts columns and height counts rows, hence the swapped order here.
    AlphaMap out(height, width, alpha_->layers());
    for (int r = 0; r < out.rows(); ++r)
        for (int c = 0; c < out.columns(); ++c)
            for (int l = 0; l < out.layers(); ++l) out.set(r, c, l, alpha_->at(y + r, x + c, l));
    return out;
}

namespace {

// The surface triangle under a point: its three corners in metres relative to the
// terrain corner. Cells split along the (x+1, z)-(x, z+1) diagonal.
struct Tri {
    Vec3 a, b, c;
    float height;  // of the surface at the point
};

// Finds the cell and triangle under a point. With size.x 100 and resolution 5 a cell is 25 m wide,
// so local.x = 60 gives gx 2.4, ix 2 and u 0.4. Clamping gx and gz makes points outside take the
// edge's height.
Tri surfaceAt(const TerrainData& d, Vec3 local) {
    int n = d.heightmapResolution();
    float cellX = d.size.x / static_cast<float>(n - 1);
    float cellZ = d.size.z / static_cast<float>(n - 1);
    float gx = cellX > 0.0f ? std::clamp(local.x / cellX, 0.0f, static_cast<float>(n - 1)) : 0.0f;
    float gz = cellZ > 0.0f ? std::clamp(local.z / cellZ, 0.0f, static_cast<float>(n - 1)) : 0.0f;
    // A point on the far edge stays in the last cell: at resolution 5, gx = 4 gives ix 3 and u 1,
    // so corner ix + 1 still exists.
    int ix = std::min(static_cast<int>(gx), n - 2);
    int iz = std::min(static_cast<int>(gz), n - 2);
    float u = gx - static_cast<float>(ix), v = gz - static_cast<float>(iz);
    auto corner = [&](int x, int z) {
        return Vec3{static_cast<float>(x) * cellX, d.getHeight(x, z) * d.size.y, static_cast<float>(z) * cellZ};
    };
    Vec3 p00 = corner(ix, iz), p10 = corner(ix + 1, iz), p01 = corner(ix, iz + 1), p11 = corner(ix + 1, iz + 1);
    Tri t;
    // The half nearer p00 interpolates from p00, the other from p11. With p00, p10, p01 at heights
    // 0, 2, 4 and u 0.25, v 0.5, the height is 0.5 + 2 = 2.5. On the diagonal both formulas agree,
    // so the surface has no step.
    if (u + v <= 1.0f) {
        t = {p00, p01, p10, p00.y + (p10.y - p00.y) * u + (p01.y - p00.y) * v};
    } else {
        t = {p11, p10, p01, p11.y + (p01.y - p11.y) * (1.0f - u) + (p10.y - p11.y) * (1.0f - v)};
    }
    return t;
}

}  // namespace

float Terrain::sampleHeight(Vec3 worldPos) const {
    if (!terrainData) return 0.0f;
    Vec3 local = worldPos - object().placement().position();
    return surfaceAt(*terrainData, local).height;
}

Vec3 Terrain::sampleNormal(Vec3 worldPos) const {
    if (!terrainData) return Vec3::up();
    Vec3 local = worldPos - object().placement().position();
    Tri t = surfaceAt(*terrainData, local);
    // For positive sizes the corner order in surfaceAt already gives an upward normal in both
    // halves; the flip covers a negative size.x or size.z.
    Vec3 n = cross(t.b - t.a, t.c - t.a).normalized();
    if (n.y < 0.0f) n = -n;
    return n.lengthSquared() > 0.0f ? n : Vec3::up();
}

namespace {

struct Prepared {
    // Weak, so a waiting result doesn't keep its terrain data alive.
    std::weak_ptr<const TerrainData> data;
    const void* key;
    uint64_t version;
    // Kept beside the version because size is a public field that can change without bumping it.
    Vec3 size;
    std::shared_ptr<void> result;
};

struct Preparer {
    const void* key;
    TerrainPreparer make;
    bool eachUse;
};

struct Preparations {
    std::mutex mutex;
    std::vector<Preparer> preparers;
    std::vector<Prepared> waiting;  // a handful at most: one per backend per prepared track

    // Call with the mutex held, as for has().
    void dropStale() {
        waiting.erase(std::remove_if(waiting.begin(), waiting.end(), [](const Prepared& p) { return p.data.expired(); }),
                      waiting.end());
    }
    // The callers reject null data first, so an expired entry, whose lock() is null, can't match.
    bool has(const std::shared_ptr<const TerrainData>& d, const void* key) const {
        for (const Prepared& p : waiting)
            if (p.key == key && p.data.lock() == d && p.version == d->version() && p.size == d->size) return true;
        return false;
    }
};

Preparations& preparations() {
    // Built on first use, so registration works even during static initialization.
    static Preparations p;
    return p;
}

}  // namespace

void addTerrainPreparer(const void* key, TerrainPreparer make, bool eachUse) {
    Preparations& p = preparations();
    std::lock_guard lock(p.mutex);
    for (const Preparer& q : p.preparers)
        if (q.key == key) return;
    p.preparers.push_back({key, std::move(make), eachUse});
}

void prepareTerrain(const std::shared_ptr<const TerrainData>& data, bool again) {
    if (!data) return;
    Preparations& p = preparations();
    // Copied under the lock, so the list may grow while these run.
    std::vector<Preparer> todo;
    {
        std::lock_guard lock(p.mutex);
        p.dropStale();
        for (const Preparer& q : p.preparers)
            if ((q.eachUse || !again) && !p.has(data, q.key)) todo.push_back(q);
    }
    for (const Preparer& q : todo) {
        // Made outside the lock: another thread may take or prepare meanwhile.
        std::shared_ptr<void> result = q.make(*data);
        // Nothing is stored for a null result, so a later prepare asks this preparer again.
        if (!result) continue;
        std::lock_guard lock(p.mutex);
        // Checked again because another thread may have stored the same result meanwhile; this one
        // is then dropped. Version and size are read after the make, so they describe the result
        // only if the data stayed unchanged.
        if (!p.has(data, q.key)) p.waiting.push_back({data, q.key, data->version(), data->size, std::move(result)});
    }
}

bool hasPreparedTerrain(const std::shared_ptr<const TerrainData>& data, const void* key) {
    if (!data) return false;
    Preparations& p = preparations();
    std::lock_guard lock(p.mutex);
    return p.has(data, key);
}

std::shared_ptr<void> takePreparedTerrain(const std::shared_ptr<const TerrainData>& data, const void* key) {
    if (!data) return nullptr;
    Preparations& p = preparations();
    std::lock_guard lock(p.mutex);
    p.dropStale();
    for (auto it = p.waiting.begin(); it != p.waiting.end(); ++it) {
        if (it->key != key || it->data.lock() != data) continue;
        if (it->version != data->version() || !(it->size == data->size)) {
            p.waiting.erase(it);  // made for the data as it was: of no use now
            return nullptr;
        }
        // Moved out before the erase, which destroys the entry; a second take can't get the same
        // result.
        std::shared_ptr<void> result = std::move(it->result);
        p.waiting.erase(it);
        return result;
    }
    return nullptr;
}

}  // namespace sr
