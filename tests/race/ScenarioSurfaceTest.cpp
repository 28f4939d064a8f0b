// The cell of the terrain's weight map under a world point: rows run along z,
// columns along x, from the terrain's corner to its far corner, and a point off
// the terrain takes the nearest edge cell.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Terrain.h"
#include "support/RaceScene.h"

using racetest::RaceScene;

namespace {

// A terrain 100 m along x and 60 m along z with its corner at (-50, -15, -30),
// and a weight map deliberately not square: 9 rows along z, 5 columns along x.
// Each cell's grip weight names it: (row * 10 + column) / 100.
struct SurfaceScene : RaceScene {
    sr::Terrain& terrain = scene.create("terrain").add<sr::Terrain>();

    SurfaceScene() {
        auto data = std::make_shared<sr::TerrainData>();
        data->size = {100.0f, 10.0f, 60.0f};
        sr::AlphaMap paint(9, 5, 3);
        for (int row = 0; row < 9; ++row)
            for (int col = 0; col < 5; ++col) paint.set(row, col, 2, static_cast<float>(row * 10 + col) / 100.0f);
        data->setAlphamaps(paint);
        terrain.terrainData = data;
        terrain.object().placement().setPosition({-50.0f, -15.0f, -30.0f});
        begin();
        scenario.useTerrain(&terrain, 0.0f, sr::Color::white());
    }
    // The car's sampling: its world position with y = 0 in, the cell out.
    void sample(float x, float z) {
        Scenario::pos = {x, 0.0f, z};
        scenario.controlTextur();
    }
};

TEST(ScenarioSurface, CornersAxesAndEdgesMapToTheirCells) {
    SurfaceScene s;
    ASSERT_TRUE(Scenario::alphas);
    struct Row {
        const char* where;
        float x, z;
        int row, column;
    } rows[] = {
        {"the terrain's corner", -50.0f, -30.0f, 0, 0},
        {"the far corner", 50.0f, 30.0f, 8, 4},
        {"the far end of the x edge: x picks the column", 50.0f, -30.0f, 0, 4},
        {"the far end of the z edge: z picks the row", -50.0f, 30.0f, 8, 0},
        {"the middle: 0.5 x 8 and 0.5 x 4", 0.0f, 0.0f, 4, 2},
        {"three tenths in: 2.4 and 1.2 truncate", -20.0f, -12.0f, 2, 1},
        {"nine tenths in: 7.2 and 3.6 truncate", 40.0f, 24.0f, 7, 3},
        {"a metre short of the corner, less than a cell", -51.0f, -31.0f, 0, 0},
        {"far beyond the high x side, far before the low z side", 500.0f, -500.0f, 0, 4},
        {"far beyond both high sides", 200.0f, 200.0f, 8, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.where);
        s.sample(r.x, r.z);
        EXPECT_EQ(Scenario::xP, r.row);
        EXPECT_EQ(Scenario::zP, r.column);
        // The map taken holds the painted cell there: it is whole and in order.
        EXPECT_FLOAT_EQ(Scenario::alphas->at(Scenario::xP, Scenario::zP, 2), static_cast<float>(r.row * 10 + r.column) / 100.0f);
    }
}

TEST(ScenarioSurface, TheCopyIsTakenOnceAndLaterPaintDoesNotReachIt) {
    SurfaceScene s;
    sr::AlphaMap repainted(9, 5, 3, 1.0f);
    s.terrain.terrainData->setAlphamaps(repainted);
    s.sample(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(Scenario::alphas->at(Scenario::xP, Scenario::zP, 2), 0.42f);
}

}  // namespace
