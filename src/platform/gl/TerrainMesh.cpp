/*
 * Turns a terrain's height grid into chunked vertex and index lists on the CPU, then moves them
 * into GL buffers and weight textures. The CPU half works on a plain data struct and makes no GL
 * calls; the upload half needs the GL context and first drops what the object held before. All
 * detail levels of a chunk index the same vertices, so a coarser level costs indices alone.
 * Indices count from zero within each chunk, so a draw has to add the chunk's baseVertex.
 */
#include "platform/gl/TerrainMesh.h"

#include <algorithm>
#include <cmath>


namespace sr::gl {
namespace {

// Sample positions along one side of a chunk for a step: 0, step, 2 step ... and
// always the last one, so partial chunks and coarse levels close their edges.
std::vector<int> samples(int cells, int step) {
    // With 10 cells and a step of 4 this gives 0, 4, 8, 10: the last interval is shorter. A step
    // of at least the cell count leaves just 0 and the last sample.
    std::vector<int> s;
    for (int i = 0; i < cells; i += step) s.push_back(i);
    s.push_back(cells);
    return s;
}

}  // namespace

// Needs the GL context current if anything was uploaded; an object that was never uploaded holds
// zero names and makes no GL call here.
TerrainMesh::~TerrainMesh() { release(); }

// Names are zeroed after deletion, so a second call does nothing. Both upload and the destructor
// rely on that.
void TerrainMesh::release() {
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    for (GLuint& t : weights_)
        if (t) glDeleteTextures(1, &t), t = 0;
    vao_ = vbo_ = ibo_ = 0;
    chunks_.clear();
}

// Works in three steps: count the vertices and indices, fill them chunk by chunk, then derive the
// weight texels and each chunk's layer mask. It touches no member state, which is what lets it run
// off the GL thread.
TerrainMeshData TerrainMesh::prepare(const TerrainData& data) {
    TerrainMeshData made;
    // At least two samples per side, or the cell sizes below would divide by zero.
    const int res = std::max(2, data.heightmapResolution());
    made.size = data.size;
    const float dx = data.size.x / (res - 1), dz = data.size.z / (res - 1);
    auto h = [&](int x, int z) { return data.getHeight(x, z) * data.size.y; };  // clamped indices
    // The skirt drop grows with the grid spacing: 1 m cells give 4 m, while cells under half a
    // metre stay at the 2 m minimum.
    const float skirt = std::max(2.0f, 4.0f * std::max(dx, dz));

    // Rounds the cell count up to whole chunks: 65 samples are 64 cells and give 63 / 32 + 1 = 2
    // chunks, 66 samples give 3, the last one a single cell wide.
    const int chunksX = (res - 2) / kTerrainChunkCells + 1, chunksZ = chunksX;
    // Counted first: grown by doubling, the lists would hold up to twice their
    // size, and three times during the last copy, next to the GL buffers.
    size_t vertexCount = 0, indexCount = 0;
    for (int cz = 0; cz < chunksZ; ++cz)
        for (int cx = 0; cx < chunksX; ++cx) {
            const int nx = std::min(kTerrainChunkCells, res - 1 - cx * kTerrainChunkCells);
            const int nz = std::min(kTerrainChunkCells, res - 1 - cz * kTerrainChunkCells);
            // The grid, then one dropped copy of each of the four edges. A full chunk has 33 x 33
            // + 4 x 33 = 1221 vertices.
            vertexCount += static_cast<size_t>(nx + 1) * (nz + 1) + 2 * (nx + 1) + 2 * (nz + 1);
            for (int level = 0; level < kMaxTerrainLods; ++level) {
                const int step = 1 << level;
                // The same stop test as in the filling loop below; the two must stay alike for the
                // reserved size to match.
                if (level > 0 && step > std::max(nx, nz)) break;
                const size_t a = samples(nx, step).size() - 1, b = samples(nz, step).size() - 1;
                // Six indices per grid cell and twelve per skirt quad, with two edges of a quads
                // and two of b. Level 0 of a full chunk takes 6 x (1024 + 128 + 128) = 7680.
                indexCount += 6 * (a * b + 4 * a + 4 * b);
            }
        }
    std::vector<TerrainVertex>& verts = made.vertices;
    std::vector<uint32_t>& indices = made.indices;
    verts.reserve(vertexCount);
    indices.reserve(indexCount);
    for (int cz = 0; cz < chunksZ; ++cz)
        for (int cx = 0; cx < chunksX; ++cx) {
            const int x0 = cx * kTerrainChunkCells, z0 = cz * kTerrainChunkCells;
            const int nx = std::min(kTerrainChunkCells, res - 1 - x0), nz = std::min(kTerrainChunkCells, res - 1 - z0);
            TerrainChunk chunk;
            chunk.baseVertex = static_cast<GLint>(verts.size());
            float lo = 1e30f, hi = -1e30f;
            auto vertex = [&](int x, int z, float drop) {
                // Central differences read past the chunk's edge into its neighbour, so both
                // chunks compute the same normal for a shared border sample and the lighting shows
                // no seam.
                float hx = (h(x - 1, z) - h(x + 1, z)) / (2 * dx), hz = (h(x, z - 1) - h(x, z + 1)) / (2 * dz);
                Vec3 n = Vec3{hx, 1.0f, hz}.normalized();
                float y = h(x, z);
                // The lower bound includes the skirt's bottom, so culling by these bounds does not
                // lose a visible skirt.
                lo = std::min(lo, y - drop);
                hi = std::max(hi, y);
                verts.push_back({{x * dx, y - drop, z * dz}, {n.x, n.y, n.z}});
            };
            for (int j = 0; j <= nz; ++j)
                for (int i = 0; i <= nx; ++i) vertex(x0 + i, z0 + j, 0.0f);
            const uint32_t grid = static_cast<uint32_t>((nx + 1) * (nz + 1));
            // These four runs must keep this order, because the skirt index helpers below find a
            // vertex by its offset after the grid.
            for (int i = 0; i <= nx; ++i) vertex(x0 + i, z0, skirt);       // skirt under the z0 edge
            for (int i = 0; i <= nx; ++i) vertex(x0 + i, z0 + nz, skirt);  // ... the far z edge
            for (int j = 0; j <= nz; ++j) vertex(x0, z0 + j, skirt);       // ... the x0 edge
            for (int j = 0; j <= nz; ++j) vertex(x0 + nx, z0 + j, skirt);  // ... the far x edge
            auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (nx + 1) + i); };
            auto skirtZ0 = [&](int i) { return grid + i; };
            auto skirtZ1 = [&](int i) { return grid + (nx + 1) + i; };
            auto skirtX0 = [&](int j) { return grid + 2 * (nx + 1) + j; };
            auto skirtX1 = [&](int j) { return grid + 2 * (nx + 1) + (nz + 1) + j; };
            chunk.lo = {x0 * dx, lo, z0 * dz};
            chunk.hi = {(x0 + nx) * dx, hi, (z0 + nz) * dz};

            for (int level = 0; level < kMaxTerrainLods; ++level) {
                const int step = 1 << level;
                if (level > 0 && step > std::max(nx, nz)) break;
                std::vector<int> xs = samples(nx, step), zs = samples(nz, step);
                TerrainChunk::Range& r = chunk.lods[level];
                // A byte offset, as glDrawElements calls expect, while count below is in indices.
                r.offset = indices.size() * sizeof(uint32_t);
                for (size_t b = 0; b + 1 < zs.size(); ++b)
                    for (size_t a = 0; a + 1 < xs.size(); ++a) {
                        uint32_t p00 = at(xs[a], zs[b]), p10 = at(xs[a + 1], zs[b]);
                        uint32_t p01 = at(xs[a], zs[b + 1]), p11 = at(xs[a + 1], zs[b + 1]);
                        // Both triangles share the p10 to p01 diagonal, the split that the
                        // collision surface uses at step 1.
                        indices.insert(indices.end(), {p00, p01, p10, p10, p01, p11});
                    }
                // Skirts: a quad between each edge segment and its dropped copy.
                // A crack at a seam between detail levels may be seen from either
                // chunk's side, and the ground is drawn with back faces culled, so
                // each quad is there in both windings.
                auto skirtQuad = [&](uint32_t a0, uint32_t a1, uint32_t d0, uint32_t d1) {
                    indices.insert(indices.end(), {a0, a1, d0, d0, a1, d1, a0, d0, a1, a1, d0, d1});
                };
                for (size_t a = 0; a + 1 < xs.size(); ++a) {
                    int i0 = xs[a], i1 = xs[a + 1];
                    skirtQuad(at(i0, 0), at(i1, 0), skirtZ0(i0), skirtZ0(i1));
                    skirtQuad(at(i0, nz), at(i1, nz), skirtZ1(i0), skirtZ1(i1));
                }
                for (size_t b = 0; b + 1 < zs.size(); ++b) {
                    int j0 = zs[b], j1 = zs[b + 1];
                    skirtQuad(at(0, j0), at(0, j1), skirtX0(j0), skirtX0(j1));
                    skirtQuad(at(nx, j0), at(nx, j1), skirtX1(j0), skirtX1(j1));
                }
                r.count = static_cast<GLsizei>(indices.size() * sizeof(uint32_t) - r.offset) / sizeof(uint32_t);
                chunk.lodCount = level + 1;
            }
            made.chunks.push_back(chunk);
        }
    // The layer search reads the capped layer count that makeWeights stores and the chunk bounds
    // filled in above, so it comes last.
    makeWeights(data, made);
    findChunkLayers(data, made);
    return made;
}

// Takes the data by value so that it can empty the big lists as soon as GL has copied them.
void TerrainMesh::upload(TerrainMeshData made) {
    release();
    size_ = made.size;
    chunks_ = made.chunks;
    std::vector<TerrainVertex>& verts = made.vertices;
    std::vector<uint32_t>& indices = made.indices;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(TerrainVertex)), verts.data(),
                 GL_STATIC_DRAW);
    std::vector<TerrainVertex>().swap(verts);  // the driver holds its own copy now
    glGenBuffers(1, &ibo_);
    // The index buffer binding is recorded in the bound vertex array, so this has to happen before
    // the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    // Swapping with an empty vector gives the memory back at once; clear() would keep the
    // capacity.
    std::vector<uint32_t>().swap(indices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TerrainVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(TerrainVertex),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);

    layers_ = made.layers;
    wCols_ = made.weightColumns;
    wRows_ = made.weightRows;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Both textures are made even for four layers or fewer, so either can be bound after an
    // upload.
    for (int t = 0; t < 2; ++t) {
        glGenTextures(1, &weights_[t]);
        glBindTexture(GL_TEXTURE_2D, weights_[t]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, wCols_, wRows_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     made.weightTexels[t].data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace sr::gl
