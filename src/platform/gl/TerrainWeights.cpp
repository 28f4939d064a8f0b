// A terrain's weight map on the GPU, and which layers each chunk needs.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/gl/TerrainMesh.h"

namespace sr::gl {

// Converts the weight map to two RGBA byte images, which is where the limit of eight layers comes
// from. Without a map it makes 1 x 1 images, the first with full weight in red, so drawing needs
// no special case.
void TerrainMesh::makeWeights(const TerrainData& data, TerrainMeshData& made) {
    const AlphaMap& map = data.alphamaps();
    int layers = map.empty() ? 1 : map.layers();
    if (layers > 8) {
        logLine("SceneRenderer: a terrain has " + std::to_string(layers) + " texture layers; the first 8 are drawn");
        layers = 8;
    }
    const int cols = map.empty() ? 1 : map.columns(), rows = map.empty() ? 1 : map.rows();
    made.layers = layers;
    made.weightColumns = cols;
    made.weightRows = rows;
    for (int t = 0; t < 2; ++t) {
        std::vector<uint8_t>& texels = made.weightTexels[t];
        texels.assign(static_cast<size_t>(cols) * rows * 4, 0);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                for (int k = 0; k < 4; ++k) {
                    int layer = t * 4 + k;
                    // No weight map: all of layer 0.
                    float w = map.empty() ? (layer == 0 ? 1.0f : 0.0f) : map.at(row, col, layer);
                    // Adding 0.5 rounds to the nearest byte: a weight of 0.5 becomes 128. The
                    // clamp keeps weights outside 0..1 from overflowing the byte.
                    texels[(static_cast<size_t>(row) * cols + col) * 4 + k] =
                        static_cast<uint8_t>(std::clamp(w, 0.0f, 1.0f) * 255.0f + 0.5f);
                }
    }
}

// Sets a bit for each layer with a noticeable weight near the chunk. Expects made.layers to be
// capped at 8 already, so that the mask fits its byte.
void TerrainMesh::findChunkLayers(const TerrainData& data, TerrainMeshData& made) {
    const AlphaMap& map = data.alphamaps();
    if (map.empty()) return;  // layer 0 everywhere, the default
    for (TerrainChunk& c : made.chunks) {
        // The weight-map cells under the chunk, one more each side for the
        // bilinear blend across its edge.
        auto span = [](float lo, float hi, float size, int n, int& a, int& b) {
            // For a chunk from 32 to 64 m on a 256 m side with 129 columns, the cells 16 to 32
            // widen to 15 to 33. The limits keep border chunks inside the map.
            a = std::max(0, static_cast<int>(std::floor(lo / size * (n - 1))) - 1);
            b = std::min(n - 1, static_cast<int>(std::ceil(hi / size * (n - 1))) + 1);
        };
        int c0, c1, r0, r1;
        span(c.lo.x, c.hi.x, data.size.x, map.columns(), c0, c1);
        span(c.lo.z, c.hi.z, data.size.z, map.rows(), r0, r1);
        uint8_t mask = 0;
        for (int r = r0; r <= r1; ++r)
            for (int col = c0; col <= c1; ++col)
                for (int k = 0; k < made.layers; ++k)
                    if (map.at(r, col, k) > 0.004f) mask |= static_cast<uint8_t>(1u << k);
        // A chunk where no weight passes the threshold, which is about one step of an 8-bit
        // weight, still gets layer 0, so its mask is never empty.
        c.layers = mask ? mask : 1;
    }
}

}  // namespace sr::gl
