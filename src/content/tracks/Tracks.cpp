#include "content/tracks/Tracks.h"

#include <array>
#include <memory>

#include "content/mesh/EdgeWalls.h"
#include "content/tracks/TrackKit.h"
#include "content/tracks/TrackMakers.h"
#include "platform/Log.h"
#include "race/Scenario.h"
#include "race/TrackCatalogue.h"

namespace content::tracks {

const TrackCourse& trackCourse(int k) {
    static std::array<std::unique_ptr<TrackCourse>, kTrackCount> made;
    if (!isTrackIndex(k)) {
        sr::contentError("Tracks", std::to_string(k), "is not a track; track 0 stands in");
        k = 0;
    }
    auto& slot = made[static_cast<size_t>(k)];
    if (!slot) {
        TrackCourse (*const makers[kTrackCount])() = {makeAbandonedRoad, makeIceRiver, makeOrcishTrack,
                                                      makeStonePit, makeSynchrophasotron, makeAsphalt};
        slot = std::make_unique<TrackCourse>(makers[k]());
    }
    return *slot;
}

sr::Vec3 terrainCorner(int k) { return kTracks[static_cast<size_t>(isTrackIndex(k) ? k : 0)].terrainPos; }

std::vector<sr::Vec3> worldRoute(int k) {
    std::vector<sr::Vec3> r = trackCourse(k).route;
    for (sr::Vec3& p : r) p += terrainCorner(k);
    return r;
}

sr::Vec3 carDropLocal(int k) {
    sr::Vec3 c = terrainCorner(k);
    return {kCarDrop.x - c.x, -c.y, kCarDrop.z - c.z};
}

void assignTrackTemplates(Scenario& race) {
    sr::Template* maps[kTrackCount] = {&race.map0, &race.map1, &race.map2, &race.map3, &race.map4, &race.map5};
    for (int k = 0; k < kTrackCount; ++k) {
        // The content is made when the track is first built, not at start.
        *maps[k] = {"Map" + std::to_string(k),
                    [k](sr::Scene& s) -> sr::SceneObject& { return trackCourse(k).map.build(s); }};
    }
    race.startGate = startGateTemplate();
    race.finishGate = finishGateTemplate();
}

TrackCourse sketchCourse(int k) {
    const TrackInfo& t = kTracks[static_cast<size_t>(k)];
    const sr::Vec3 car = carDropLocal(k);
    const float ground = car.y;
    std::vector<sr::Vec2> controls{{car.x, car.z}};
    for (sr::Vec2 p : through({t.startGatePos.x, t.startGatePos.z}, t.startGateAngle)) controls.push_back(p);
    for (sr::Vec2 p : through({t.finishGatePos.x, t.finishGatePos.z}, t.finishGateAngle)) controls.push_back(p);
    sr::Vec2 last = controls.back() + directionOf(t.finishGateAngle) * 30.0f;
    controls.push_back(last);
    auto line = std::make_shared<CentreLine>(controls);
    HeightFn height = [ground](float, float) { return ground; };

    float maxX = 0, maxZ = 0;
    for (sr::Vec2 p : line->points()) maxX = std::max(maxX, p.x), maxZ = std::max(maxZ, p.y);
    TerrainSpec spec;
    spec.size = {maxX + 60.0f, maxZ + 60.0f};
    spec.looks = {sr::GroundLook::Grass, sr::GroundLook::Dirt, sr::GroundLook::Road, sr::GroundLook::Rock};
    auto data = paintTerrain(spec, height, [line](float x, float z, float* w) {
        float d = line->nearest({x, z}).distance;
        w[2] = 1.0f - smoothstep(5.0f, 6.0f, d);
        w[0] = 1.0f - w[2];
    });

    const float sStart = line->nearest({t.startGatePos.x, t.startGatePos.z}).s;
    const float sFinish = line->nearest({t.finishGatePos.x, t.finishGatePos.z}).s;
    TrackCourse c;
    const std::string name = "Map" + std::to_string(k);
    c.map = {name, [name, data, line, height, sStart, sFinish](sr::Scene& s) -> sr::SceneObject& {
                 sr::SceneObject& root = s.create(name);
                 root.setTag("Terrain");
                 auto& terrain = root.add<sr::Terrain>();
                 terrain.terrainData = data;
                 terrain.friction = 0.8f;
                 buildEdgeWalls(terrain);
                 placeCheckpoints(root, *line, height, sStart, sFinish);
                 addSun(root, 50.0f, 35.0f, {1.0f, 0.96f, 0.88f, 1}, 1.1f);
                 return root;
             }};
    c.route = routeAlong(*line, height, 8.0f, std::min(line->length(), sFinish + 25.0f));
    return c;
}

}  // namespace content::tracks
