#pragma once
// The ground textures of terrain layers, generated in code: one tileable RGBA
// image per GroundLook. rgb is the albedo; a is a height used to blend layers
// (stones and tufts poke through a neighbour's thin edge before it takes over).
#include <cstdint>
#include <vector>

#include "platform/Terrain.h"

namespace sr::gl {

constexpr int kGroundLookCount = 8;        // GroundLook values
constexpr float kGroundTileMetres = 8.0f;  // world metres one texture repeat covers

struct GroundImage {
    int size = 0;                // texels per side (a power of two)
    std::vector<uint8_t> rgba;   // size * size * 4, rows along v
};

GroundImage makeGroundImage(GroundLook look, int size = 256);

// Starts making every look's image at `size` on worker threads, so that a window
// opened meanwhile finds them made (about 100 ms of work on one core). Once per
// process; later calls do nothing.
void startMakingGroundImages(int size = 256);
// A look's image: the one started ahead (waited for, then given away), else made now.
GroundImage takeGroundImage(GroundLook look, int size = 256);

}  // namespace sr::gl
