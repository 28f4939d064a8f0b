#include "content/tracks/TrackMakers.h"

namespace content::tracks {

TrackCourse makeOrcishTrack() { return sketchCourse(2); }

}  // namespace content::tracks
