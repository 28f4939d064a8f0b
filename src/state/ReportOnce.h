#pragma once
// A component's content faults, each logged once: a missing reference used on
// every checkpoint or sound gives one log line, not hundreds.
#include <set>
#include <string>
#include <string_view>

namespace sr {
class Component;
}

class ReportOnce {
public:
    explicit ReportOnce(const sr::Component& owner) : owner_(owner) {}
    ReportOnce(const ReportOnce&) = delete;
    ReportOnce& operator=(const ReportOnce&) = delete;

    // Logs sr::contentError(component, its object, what) the first time `what` is reported.
    void report(std::string_view what);
    // The same for a fault found on another object the component looked at.
    void report(std::string_view object, std::string_view what);

private:
    const sr::Component& owner_;
    std::set<std::string, std::less<>> reported_;
};
