/*
 * Logs each distinct fault text once per ReportOnce.
 */
#include "state/ReportOnce.h"

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

void ReportOnce::report(std::string_view what) { report(owner_.object().name(), what); }

void ReportOnce::report(std::string_view object, std::string_view what) {
    // Keyed by text alone: the same fault on a second object stays silent.
    if (reported_.emplace(what).second) sr::contentError(owner_.componentName(), object, what);
}
