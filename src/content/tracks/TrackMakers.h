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

// A flat stand-in: a straight road from the car through both gates. Only for a
// track whose content is not made yet.
TrackCourse sketchCourse(int k);

}  // namespace content::tracks
