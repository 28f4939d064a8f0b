#pragma once
// A copy of a terrain's texture weights: rows x columns x layers of floats, how
// much of each surface layer covers each cell. Rows run along world z, columns
// along world x (the terrain's own layout). Copied once per track build and
// shared read-only with the cars, so it outlives the track it came from.
#include <cstddef>
#include <vector>

struct WeightMap {
    int rows = 0;
    int cols = 0;
    int layers = 0;
    std::vector<float> weights;  // row-major: ((row * cols) + col) * layers + layer

    WeightMap() = default;
    WeightMap(int rows_, int cols_, int layers_)
        : rows(rows_ > 0 ? rows_ : 0), cols(cols_ > 0 ? cols_ : 0), layers(layers_ > 0 ? layers_ : 0),
          weights(static_cast<std::size_t>(rows) * cols * layers, 0.0f) {}

    bool contains(int row, int col, int layer) const {
        return row >= 0 && row < rows && col >= 0 && col < cols && layer >= 0 && layer < layers;
    }
    // Weight of one layer in one cell; the caller checks contains() first.
    float at(int row, int col, int layer) const { return weights[index(row, col, layer)]; }
    float& at(int row, int col, int layer) { return weights[index(row, col, layer)]; }

private:
    std::size_t index(int row, int col, int layer) const {
        return (static_cast<std::size_t>(row) * cols + col) * layers + layer;
    }
};
