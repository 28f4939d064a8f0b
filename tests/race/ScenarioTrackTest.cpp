// Track building: the catalogue's placements, grip and trail colour, the stored
// choice, the player's skid colour, and what a bad index or missing content does.
#include <gtest/gtest.h>

#include <cmath>

#include "menu/MenuScript.h"
#include "support/CarMoveFixture.h"
#include "support/RaceScene.h"
#include "support/TrackTemplates.h"

using racetest::LogCapture;
using racetest::RaceScene;

namespace {

// A race scene whose templates are assigned before begin(). It has no player car, so tests of the
// skid colour use CarScene instead.
struct TrackScene : RaceScene {
    TrackScene() {
        tracktest::assignTemplates(scenario);
        begin();
    }
    // Returns whatever carries the Terrain tag after the build, or nullptr if nothing does. With
    // an earlier track still in the scene the result could be that one, so destroy it first.
    sr::SceneObject* build(int k) {
        MenuScript::numTarrain = k;
        scenario.createTerrain();
        return scene.findWithTag("Terrain");
    }
};

// The catalogue as written down for the tracks, independent of the game's table.
struct Row {
    int k;
    // start and finish are offsets from the terrain's position, not world positions: the start
    // gate of track 0 stands at x = -80 + 95.48 = 15.48.
    sr::Vec3 terrain, start;
    float startAngle;
    sr::Vec3 finish;
    float finishAngle;
    sr::Color trail;
    // The value expected in Scenario::resist; it is negative only for track 1.
    float grip;
};
const Row kRows[] = {
    {0, {-80, 0, -55}, {95.48f, 0, 88.19f}, 0, {215.7f, 0.12f, 30.61f}, 90, {0.91f, 0.81f, 0.592f, 0.121f}, 0.0f},
    {1, {-33, 0, -36}, {51.87f, 0.24f, 73.53f}, 30, {464, 0.24f, 275.4f}, 20, {1, 1, 1, 0.1f}, -0.05f},
    {2, {-415, 0, -90}, {425.2f, 0, 115.6f}, 0, {478.1f, 0.12f, 34.4f}, 107.1f, {0.54f, 0.54f, 0.54f, 0.2f}, 0.15f},
    {3, {-225.8f, -15.1f, -269.5f}, {180.2f, 15.6f, 340}, -14.8f, {276.1f, 15.13f, 230}, 107.1f,
     {0.54f, 0.54f, 0.54f, 0.2f}, 0.1f},
    {4, {-50.9f, -0.2f, -454}, {56, 0.55f, 487}, 0, {41, 0.27f, 376}, 170.1f, {0.91f, 0.81f, 0.592f, 0.121f}, 0.1f},
    {5, {-779, 0, -213.9f}, {785, 0, 256}, 16.28f, {800, 0.12f, 143}, 204.3f, {1, 1, 1, 0.08f}, 0.11f},
};

void expectNear(sr::Vec3 a, sr::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// Checks one gate: its parent, its place, its turn about the vertical axis and the named volume
// under it. The ASSERTs leave only this function, which avoids using a null gate while the calling
// test goes on.
void expectGate(sr::SceneObject& terrain, const char* name, const char* volume, sr::Vec3 offset, float angle) {
    SCOPED_TRACE(name);
    sr::SceneObject* gate = terrain.child(name);
    ASSERT_NE(gate, nullptr) << "the gate hangs under the track instance";
    // Adding the plain offset is enough because the terrain is expected to have no rotation.
    expectNear(gate->placement().position(), terrain.placement().position() + offset);
    EXPECT_LT(sr::angleBetween(gate->placement().rotation(), sr::Quat::euler(0, angle, 0)), 0.01f);
    ASSERT_NE(gate->child(volume), nullptr);
}

}  // namespace

TEST(ScenarioTrack, EachTrackIsPlacedAndPublishedAsTheCatalogueSays) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.k);
        // A new scene for each row, so no earlier track is there to be found by tag or counted.
        TrackScene s;
        // A build must replace this value, not add to it: track 1 has to give -0.05, not 0.65.
        Scenario::resist = 0.7f;  // what an earlier build left
        sr::SceneObject* terrain = s.build(r.k);
        ASSERT_NE(terrain, nullptr);
        EXPECT_EQ(s.scene.findAllWithTag("Terrain").size(), 1u);
        expectNear(terrain->placement().position(), r.terrain);
        EXPECT_EQ(terrain->placement().rotation(), sr::Quat::identity());
        expectGate(*terrain, "StartGate (copy)", "Start", r.start, r.startAngle);
        expectGate(*terrain, "FinishGate (copy)", "Finish", r.finish, r.finishAngle);
        for (const char* p : {"Point1", "Point2", "Point3", "Point4", "Point5"}) EXPECT_NE(terrain->child(p), nullptr);

        EXPECT_EQ(Scenario::resist, r.grip);
        EXPECT_EQ(Scenario::plColor, r.trail);
        EXPECT_EQ(Scenario::numTexturResist, 2);
        EXPECT_EQ(s.engine.prefs().getInt("numberMap"), r.k);
        ASSERT_NE(Scenario::alphas, nullptr) << "the weight map is copied from the placed terrain";
        // Layer 2 is the one numTexturResist names above; the templates are expected to have full
        // weight there at this cell.
        EXPECT_EQ(Scenario::alphas->at(tracktest::kGripRow, tracktest::kGripColumn, 2), 1.0f);
    }
}

TEST(ScenarioTrack, TheIceRiverThenTheRoadTheIceGripDoesNotStay) {
    TrackScene s;
    EXPECT_EQ(s.trackDropdown.value(), 0) << "a fresh store selects the first track";
    s.build(1);
    EXPECT_FLOAT_EQ(Scenario::resist, -0.05f);
    EXPECT_EQ(Scenario::plColor, (sr::Color{1, 1, 1, 0.1f}));
    EXPECT_EQ(s.engine.prefs().getInt("numberMap"), 1);

    s.scene.destroy(s.scene.findWithTag("Terrain"));  // as the garage does before a build
    s.build(0);
    EXPECT_EQ(Scenario::resist, 0.0f);
    EXPECT_EQ(s.engine.prefs().getInt("numberMap"), 0);
    EXPECT_EQ(s.scene.findAllWithTag("Terrain").size(), 1u);
}

// The values set below differ from what a build of tracks 0 to 5 would publish, so even a partly
// done build would show.
TEST(ScenarioTrack, AnIndexOutsideTheSixBuildsNothingAndChangesNothing) {
    // The nearest numbers on either side of the valid range 0 to 5.
    for (int k : {-1, 6}) {
        SCOPED_TRACE(k);
        TrackScene s;
        LogCapture log;
        // Written after the scene has begun, so it only serves to show whether the failed build
        // overwrites the stored choice.
        s.engine.prefs().setInt("numberMap", 4);
        Scenario::resist = 0.25f;
        Scenario::plColor = sr::Color::red();
        Scenario::numTexturResist = 3;
        auto weights = std::make_shared<const sr::AlphaMap>(2, 2, 4);
        Scenario::alphas = weights;
        const size_t objects = s.scene.objects().size();

        EXPECT_EQ(s.build(k), nullptr);
        EXPECT_EQ(s.scene.objects().size(), objects);
        EXPECT_EQ(Scenario::resist, 0.25f);
        EXPECT_EQ(Scenario::plColor, sr::Color::red());
        EXPECT_EQ(Scenario::numTexturResist, 3);
        // Comparing shared pointers compares addresses, so even an equal copy of the map would
        // fail here.
        EXPECT_EQ(Scenario::alphas, weights);
        EXPECT_EQ(s.engine.prefs().getInt("numberMap"), 4);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.count("numTarrain " + std::to_string(k)), 1);
    }
}

TEST(ScenarioTrack, MissingTrackContentBuildsNothing) {
    struct Case {
        const char* missing;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*drop)(Scenario&);
    };
    const Case cases[] = {
        {"map2", [](Scenario& r) { r.map2 = {}; }},
        {"startGate", [](Scenario& r) { r.startGate = {}; }},
        {"finishGate", [](Scenario& r) { r.finishGate = {}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        TrackScene s;
        // Dropped after begin(), so only createTerrain() meets the gap. Track 2 is a valid number,
        // which leaves the missing template as the one reason to stop.
        c.drop(s.scenario);
        LogCapture log;
        const size_t objects = s.scene.objects().size();
        EXPECT_EQ(s.build(2), nullptr);
        // An unchanged count means that no terrain or gate is left behind when a later piece, such
        // as finishGate, is the missing one.
        EXPECT_EQ(s.scene.objects().size(), objects);
        // A finished build sets this to 2.
        EXPECT_EQ(Scenario::numTexturResist, 0);
        EXPECT_FALSE(s.engine.prefs().hasKey("numberMap")) << "a track that was not built is not recorded";
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.count(std::string(c.missing) + " is not assigned"), 1);
    }
}

TEST(ScenarioTrack, WithoutAPlayerCarTheBuildSkipsTheSkidColour) {
    TrackScene s;
    LogCapture log;
    ASSERT_NE(s.build(3), nullptr);
    EXPECT_EQ(s.engine.prefs().getInt("numberMap"), 3);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// The order matters: the colour is written to emitters that already exist, so the car has to be
// created before createTerrain() runs. Both sides must get track 5's colour, with its alpha of
// 0.08.
TEST(ScenarioTrack, ThePlayerCarTakesTheTrackTrailColour) {
    cartest::CarScene s;
    tracktest::assignTemplates(s.scenario);
    s.step();  // the car is created with its skid emitters
    ASSERT_NE(s.probe().sledLeft(), nullptr);
    MenuScript::numTarrain = 5;
    s.scenario.createTerrain();
    EXPECT_EQ(s.probe().sledLeft()->startColor, (sr::Color{1, 1, 1, 0.08f}));
    EXPECT_EQ(s.probe().sledRight()->startColor, (sr::Color{1, 1, 1, 0.08f}));
}
