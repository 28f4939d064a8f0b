#include "content/tracks/TrackMakers.h"

namespace content::tracks {

TrackCourse makeSynchrophasotron() { return sketchCourse(4); }

}  // namespace content::tracks
