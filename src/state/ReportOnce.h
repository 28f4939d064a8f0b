#pragma once
// Remembers which content faults a component has already logged, so a missing
// reference used on every checkpoint or sound gives one log line, not hundreds.
#include <set>
#include <string>
#include <string_view>

#include "platform/Log.h"

class ReportOnce {
public:
    // Logs sr::contentError(who, object, what) the first time `what` is reported.
    void contentError(std::string_view who, std::string_view object, std::string_view what) {
        if (reported_.emplace(what).second) sr::contentError(who, object, what);
    }

private:
    std::set<std::string, std::less<>> reported_;
};
