#pragma once
// Places a terrain for the race component the way a track build would, without
// building a track, and reads back what it took from it.
#include "platform/Terrain.h"
#include "race/Scenario.h"

struct ScenarioSurfaceProbe {
    // thisTerrain = terrain, then the weight-map copy.
    static void read(Scenario& s, sr::Terrain& terrain) {
        s.thisTerrain = &terrain;
        s.terrainDataTextur();
    }
    static sr::Vec3 size(const Scenario& s) { return s.size; }
    static sr::Vec3 corner(const Scenario& s) { return s.tPos; }
    static int width(const Scenario& s) { return s.width; }
    static int height(const Scenario& s) { return s.height; }
};
