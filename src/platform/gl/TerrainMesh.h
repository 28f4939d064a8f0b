#pragma once
// A terrain on the GPU: its height grid cut into square chunks, each with index
// ranges for several levels of detail, and its weight map as textures.
//
// Every level of a chunk samples the grid every `step` heights (1, 2, 4 ...) and
// keeps the terrain's own triangle split (the diagonal from (x+1, z) to
// (x, z+1)), so the finest level is exactly the collision surface. Neighbouring
// chunks at different levels would leave slits along their seam; each level
// carries a skirt, a strip hanging down from the chunk's edge, that hides them.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/Terrain.h"

namespace sr::gl {

constexpr int kTerrainChunkCells = 32;  // height-grid cells per chunk side
constexpr int kMaxTerrainLods = 6;      // steps 1, 2, 4, 8, 16, 32

struct TerrainChunk {
    Vec3 lo, hi;        // m, bounds relative to the terrain's corner
    GLint baseVertex = 0;
    struct Range {
        size_t offset = 0;   // bytes into the index buffer
        GLsizei count = 0;   // indices
    };
    Range lods[kMaxTerrainLods];  // by level: step 1 << level
    int lodCount = 0;
    uint8_t layers = 1;  // bit i: weight-map layer i weighs something in this chunk
};

struct TerrainVertex {
    float pos[3];     // m from the terrain's corner
    float normal[3];
};

// What a TerrainMesh uploads, made on the CPU alone: any thread may make it
// (TerrainMesh::prepare), the GL thread uploads it.
struct TerrainMeshData {
    std::vector<TerrainVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<TerrainChunk> chunks;
    std::vector<uint8_t> weightTexels[2];  // rgba: layers 0..3, then 4..7
    int layers = 1, weightColumns = 1, weightRows = 1;
    Vec3 size;
};

class TerrainMesh {
public:
    TerrainMesh() = default;
    ~TerrainMesh();
    TerrainMesh(const TerrainMesh&) = delete;
    TerrainMesh& operator=(const TerrainMesh&) = delete;

    void build(const TerrainData& data) { upload(prepare(data)); }
    // The CPU half of a build, on any thread; upload is the GL half.
    static TerrainMeshData prepare(const TerrainData& data);
    void upload(TerrainMeshData made);  // its lists are freed as the driver takes its copies
    void bind() const { glBindVertexArray(vao_); }

    const std::vector<TerrainChunk>& chunks() const { return chunks_; }
    // Weight-map textures: layers 0..3 in the first (rgba), 4..7 in the second.
    GLuint weightTexture(int i) const { return weights_[i]; }
    int layerCount() const { return layers_; }
    Vec3 size() const { return size_; }
    // Weight-map texels per side (columns along x, rows along z), for texel-centre sampling.
    int weightColumns() const { return wCols_; }
    int weightRows() const { return wRows_; }

private:
    void release();
    static void makeWeights(const TerrainData& data, TerrainMeshData& made);
    static void findChunkLayers(const TerrainData& data, TerrainMeshData& made);
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLuint weights_[2] = {0, 0};
    int layers_ = 0, wCols_ = 1, wRows_ = 1;
    Vec3 size_;
    std::vector<TerrainChunk> chunks_;
};

}  // namespace sr::gl
