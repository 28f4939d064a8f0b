#include "content/ui/TuningUi.h"

namespace content {

// The tuning controls are not made yet; the area stays empty.
void buildTuningControls(sr::SceneObject&, sr::SceneObject&) {}

}  // namespace content
