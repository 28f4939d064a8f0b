#include "content/tracks/TrackMakers.h"

namespace content::tracks {

TrackCourse makeIceRiver() { return sketchCourse(1); }

}  // namespace content::tracks
