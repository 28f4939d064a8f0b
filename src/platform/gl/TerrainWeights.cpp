// A terrain's weight map on the GPU, and which layers each chunk needs.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/gl/TerrainMesh.h"

namespace sr::gl {

void TerrainMesh::uploadWeights(const TerrainData& data) {
    const AlphaMap& map = data.alphamaps();
    layers_ = map.empty() ? 1 : map.layers();
    if (layers_ > 8) {
        logLine("SceneRenderer: a terrain has " + std::to_string(layers_) +
                " texture layers; the first 8 are drawn");
        layers_ = 8;
    }
    wCols_ = map.empty() ? 1 : map.columns();
    wRows_ = map.empty() ? 1 : map.rows();
    for (int t = 0; t < 2; ++t) {
        std::vector<uint8_t> texels(static_cast<size_t>(wCols_) * wRows_ * 4, 0);
        for (int row = 0; row < wRows_; ++row)
            for (int col = 0; col < wCols_; ++col)
                for (int k = 0; k < 4; ++k) {
                    int layer = t * 4 + k;
                    // No weight map: all of layer 0.
                    float w = map.empty() ? (layer == 0 ? 1.0f : 0.0f) : map.at(row, col, layer);
                    texels[(static_cast<size_t>(row) * wCols_ + col) * 4 + k] =
                        static_cast<uint8_t>(std::clamp(w, 0.0f, 1.0f) * 255.0f + 0.5f);
                }
        glGenTextures(1, &weights_[t]);
        glBindTexture(GL_TEXTURE_2D, weights_[t]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, wCols_, wRows_, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void TerrainMesh::findChunkLayers(const TerrainData& data) {
    const AlphaMap& map = data.alphamaps();
    if (map.empty()) return;  // layer 0 everywhere, the default
    for (TerrainChunk& c : chunks_) {
        // The weight-map cells under the chunk, one more each side for the
        // bilinear blend across its edge.
        auto span = [](float lo, float hi, float size, int n, int& a, int& b) {
            a = std::max(0, static_cast<int>(std::floor(lo / size * (n - 1))) - 1);
            b = std::min(n - 1, static_cast<int>(std::ceil(hi / size * (n - 1))) + 1);
        };
        int c0, c1, r0, r1;
        span(c.lo.x, c.hi.x, data.size.x, map.columns(), c0, c1);
        span(c.lo.z, c.hi.z, data.size.z, map.rows(), r0, r1);
        uint8_t mask = 0;
        for (int r = r0; r <= r1; ++r)
            for (int col = c0; col <= c1; ++col)
                for (int k = 0; k < layers_; ++k)
                    if (map.at(r, col, k) > 0.004f) mask |= static_cast<uint8_t>(1u << k);
        c.layers = mask ? mask : 1;
    }
}

}  // namespace sr::gl
