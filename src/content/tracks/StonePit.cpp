#include "content/tracks/TrackMakers.h"

namespace content::tracks {

TrackCourse makeStonePit() { return sketchCourse(3); }

}  // namespace content::tracks
