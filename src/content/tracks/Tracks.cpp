#include "content/tracks/Tracks.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

#include "content/tracks/TrackKit.h"
#include "content/tracks/TrackMakers.h"
#include "platform/Log.h"
#include "platform/Threads.h"
#include "platform/WorkNotes.h"
#include "race/Scenario.h"
#include "race/TrackCatalogue.h"

namespace content::tracks {

namespace {

// A build made ahead is asked for as the garage is built, and the garage's
// first frames are its dearest: on two cores a build running beside them made
// them up to half as long again. So a worker holds back this long first, unless
// the game comes to need its work sooner.
constexpr auto kHeadStart = std::chrono::milliseconds(600);

class HeadStart {
public:
    void hold() {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, kHeadStart, [this] { return go_; });
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            go_ = true;
        }
        cv_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool go_ = false;
};

// One track's content: made, or being made on a worker.
struct Slot {
    std::unique_ptr<TrackCourse> made;
    std::future<std::unique_ptr<TrackCourse>> pending;
    std::future<void> terrainPrepared;  // the backends' share, for a course made before
    std::shared_ptr<HeadStart> headStart;  // the latest worker's
};

std::array<Slot, kTrackCount>& slots() {
    static std::array<Slot, kTrackCount> s;
    return s;
}

}  // namespace

TrackCourse makeTrackCourse(int k) {
    if (!isTrackIndex(k)) {
        sr::contentError("Tracks", std::to_string(k), "is not a track; track 0 stands in");
        k = 0;
    }
    TrackCourse (*const makers[kTrackCount])() = {makeAbandonedRoad, makeIceRiver, makeOrcishTrack,
                                                  makeStonePit, makeSynchrophasotron, makeAsphalt};
    return makers[k]();
}

void prepareTrack(int k) {
    if (!isTrackIndex(k)) return;
    Slot& slot = slots()[static_cast<size_t>(k)];
    if (slot.pending.valid()) return;
    try {
        if (!slot.made) {
            auto head = std::make_shared<HeadStart>();
            slot.headStart = head;
            slot.pending = std::async(std::launch::async, [k, head] {
                head->hold();
                sr::runThisThreadBehindTheGame();
                auto course = std::make_unique<TrackCourse>(makeTrackCourse(k));
                sr::prepareTerrain(course->terrain);
                return course;
            });
        } else if (!slot.terrainPrepared.valid() ||
                   slot.terrainPrepared.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            // The content is kept, but a build takes the backends' share: made again
            // for the next build (a no-op while the last one is still waiting).
            std::shared_ptr<const sr::TerrainData> data = slot.made->terrain;
            auto head = std::make_shared<HeadStart>();
            slot.headStart = head;
            slot.terrainPrepared = std::async(std::launch::async, [data, head] {
                head->hold();
                sr::runThisThreadBehindTheGame();
                sr::prepareTerrain(data, true);
            });
        }
    } catch (const std::system_error& e) {
        // No thread to be had: the build makes the content itself, as it always could.
        sr::logLine(std::string("tracks: no worker to make track ") + std::to_string(k) + " ahead (" + e.what() +
                    "); it is made when built");
    }
}

void finishPreparingTracks() {
    for (Slot& slot : slots()) {
        if (slot.headStart) slot.headStart->release();
        if (slot.pending.valid()) slot.pending.wait();
        if (slot.terrainPrepared.valid()) slot.terrainPrepared.wait();
    }
}

const TrackCourse& trackCourse(int k) {
    if (!isTrackIndex(k)) {
        sr::contentError("Tracks", std::to_string(k), "is not a track; track 0 stands in");
        k = 0;
    }
    Slot& slot = slots()[static_cast<size_t>(k)];
    if (slot.headStart) slot.headStart->release();  // needed now: no more holding back
    if (!slot.made && slot.pending.valid()) {
        sr::NotedWork note("track " + std::to_string(k) + " content waited for");
        slot.made = slot.pending.get();  // what the worker threw is thrown here, as in place
    }
    if (!slot.made) {
        sr::NotedWork note("track " + std::to_string(k) + " content made");
        slot.made = std::make_unique<TrackCourse>(makeTrackCourse(k));
    }
    return *slot.made;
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
    race.prepareTrack = [](int k) { prepareTrack(k); };
    for (int k = 0; k < kTrackCount; ++k) {
        // The content is made when the track is first built (or prepared), not at start.
        *maps[k] = {"Map" + std::to_string(k),
                    [k](sr::Scene& s) -> sr::SceneObject& { return trackCourse(k).map.build(s); }};
    }
    race.startGate = startGateTemplate();
    race.finishGate = finishGateTemplate();
}

}  // namespace content::tracks
