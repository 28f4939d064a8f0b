// Scenario: the terrain's texture weights, taken once per track, and the cell under the car.
#include <memory>

#include "race/Scenario.h"

namespace {

// trunc(unit * (cells - 1)), kept inside 0..cells-1. A car beyond the terrain maps
// to the nearest edge cell; a terrain that was never read (zero size: NaN or
// infinite ratios) maps to cell 0. Clamping the float first also keeps the
// conversion to int defined.
int cellIndex(float unit, int cells) {
    float last = static_cast<float>(cells > 1 ? cells - 1 : 0);
    float f = unit * last;
    if (!(f > 0.0f)) return 0;  // negative, NaN
    if (f > last) return static_cast<int>(last);
    return static_cast<int>(f);  // truncation toward zero
}

}  // namespace

void Scenario::terrainDataTextur() {
    terrainData = thisTerrain ? thisTerrain->terrainData : nullptr;
    if (!terrainData) {
        // Without weights the car keeps its friction rather than using another track's map.
        faults_.report("the placed terrain has no terrain data; no surface grip");
        alphas.reset();
        size = {};
        width = height = 0;
        return;
    }
    size = terrainData->size;
    width = terrainData->alphamapWidth();
    height = terrainData->alphamapHeight();
    tPos = thisTerrain->object().placement().position();
    // The terrain's own map, shared: nothing changes a map once set (painting again
    // sets another), so this stays the weights the track was built with.
    alphas = terrainData->sharedAlphamaps();
}

void Scenario::controlTextur() {
    pos = pos - tPos;
    pos.x = pos.x / size.x;
    pos.z = pos.z / size.z;
    // Rows run along z and there are `height` of them; columns along x, `width`.
    // (On the square maps every track has this is the same as scaling both by width.)
    xP = cellIndex(pos.z, height);
    zP = cellIndex(pos.x, width);
}

void Scenario::useTerrain(sr::Terrain* terrain, float gripOffset, sr::Color trailColor) {
    plColor = trailColor;
    numTexturResist = 2;
    resist = gripOffset;
    thisTerrain = terrain;
    terrainDataTextur();
}
