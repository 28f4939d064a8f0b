#include "content/tracks/TrackMakers.h"

namespace content::tracks {

TrackCourse makeAbandonedRoad() { return sketchCourse(0); }

}  // namespace content::tracks
