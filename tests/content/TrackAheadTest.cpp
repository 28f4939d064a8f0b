// A track's content made ahead on a worker thread (as the garage has it made
// while the player chooses) is the content the build would make in place: the
// same terrain to the last height and weight, the same route, and a template
// that builds the same objects with the same meshes where they were.
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/tracks/Tracks.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Terrain.h"
#include "race/TrackCatalogue.h"

namespace {

using content::tracks::TrackCourse;

void expectSameTerrain(const sr::TerrainData& a, const sr::TerrainData& b) {
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.layerLooks, b.layerLooks);
    ASSERT_EQ(a.heightmapResolution(), b.heightmapResolution());
    EXPECT_TRUE(a.heights() == b.heights()) << "the heights differ";
    const sr::AlphaMap &wa = a.alphamaps(), &wb = b.alphamaps();
    ASSERT_EQ(wa.rows(), wb.rows());
    ASSERT_EQ(wa.columns(), wb.columns());
    ASSERT_EQ(wa.layers(), wb.layers());
    int differ = 0;
    for (int r = 0; r < wa.rows(); ++r)
        for (int c = 0; c < wa.columns(); ++c)
            for (int l = 0; l < wa.layers(); ++l) differ += wa.at(r, c, l) != wb.at(r, c, l);
    EXPECT_EQ(differ, 0) << "weights differ";
}

// Every object of a built track in order: its path of names, world position and
// drawn mesh, which must match those of the other build one for one.
struct Seen {
    std::string path;
    sr::Vec3 position;
    std::vector<sr::MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

void walk(const sr::SceneObject& o, const std::string& parent, std::vector<Seen>& out) {
    Seen s{parent + "/" + o.name(), o.placement().position(), {}, {}};
    if (auto* r = o.get<sr::MeshRenderer>(); r && r->mesh) {
        s.vertices = r->mesh->vertices;
        s.indices = r->mesh->indices;
    }
    out.push_back(std::move(s));
    for (const sr::SceneObject* c : o.children()) walk(*c, out.back().path, out);
}

std::vector<Seen> built(const TrackCourse& course) {
    sr::Engine engine;
    std::vector<Seen> seen;
    walk(course.map.build(engine.scene()), "", seen);
    return seen;
}

void expectSameCourse(const TrackCourse& inPlace, const TrackCourse& ahead) {
    ASSERT_TRUE(inPlace.terrain && ahead.terrain);
    EXPECT_NE(inPlace.terrain, ahead.terrain) << "two makes share nothing";
    expectSameTerrain(*inPlace.terrain, *ahead.terrain);
    EXPECT_EQ(inPlace.route, ahead.route);
    EXPECT_EQ(inPlace.lakeBottom, ahead.lakeBottom);
    const std::vector<Seen> a = built(inPlace), b = built(ahead);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_GT(a.size(), 10u) << "a track is more than its root";
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].path, b[i].path);
        EXPECT_EQ(a[i].position, b[i].position) << a[i].path;
        EXPECT_TRUE(a[i].indices == b[i].indices) << a[i].path;
        ASSERT_EQ(a[i].vertices.size(), b[i].vertices.size()) << a[i].path;
        for (size_t v = 0; v < a[i].vertices.size(); ++v) {
            const sr::MeshVertex &x = a[i].vertices[v], &y = b[i].vertices[v];
            ASSERT_TRUE(x.position == y.position && x.normal == y.normal && x.color == y.color)
                << a[i].path << " vertex " << v;
        }
    }
}

TEST(TrackMadeAhead, EachTracksContentMadeOnAWorkerIsWhatTheBuildMakesInPlace) {
    for (int k = 0; k < kTrackCount; ++k) {
        SCOPED_TRACE("track " + std::to_string(k));
        std::future<TrackCourse> ahead = std::async(std::launch::async, [k] { return content::tracks::makeTrackCourse(k); });
        const TrackCourse inPlace = content::tracks::makeTrackCourse(k);  // meanwhile: the two run at once
        expectSameCourse(inPlace, ahead.get());
    }
}

TEST(TrackMadeAhead, APreparedTrackIsTheOneItsBuildUses) {
    // Prepared twice (a repeat while it is being made changes nothing), then
    // taken: what the build gets is what a make in place gives.
    const int k = 2;
    content::tracks::prepareTrack(k);
    content::tracks::prepareTrack(k);
    content::tracks::prepareTrack(kTrackCount);  // not a track: ignored
    const TrackCourse& kept = content::tracks::trackCourse(k);
    EXPECT_EQ(&kept, &content::tracks::trackCourse(k)) << "made once and kept";
    expectSameCourse(content::tracks::makeTrackCourse(k), kept);
}

}  // namespace
