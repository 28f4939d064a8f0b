#include "content/tracks/TrackMakers.h"

namespace content::tracks {

TrackCourse makeAsphalt() { return sketchCourse(5); }

}  // namespace content::tracks
