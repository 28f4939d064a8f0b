#include "content/tracks/Tracks.h"

#include <array>
#include <memory>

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

}  // namespace content::tracks
