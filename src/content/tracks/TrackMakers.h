#pragma once
// One maker per track, each in its own file.
#include "content/tracks/Tracks.h"

namespace content::tracks {

TrackCourse makeAbandonedRoad();    // 0
TrackCourse makeIceRiver();         // 1
TrackCourse makeOrcishTrack();      // 2
TrackCourse makeStonePit();         // 3
TrackCourse makeSynchrophasotron(); // 4
TrackCourse makeAsphalt();          // 5

}  // namespace content::tracks
