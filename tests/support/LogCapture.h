#pragma once
// Collects every log line while alive, for tests that check what the game says.
// Quiet by default: the lines then do not also go to stderr.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"

namespace testsupport {

class LogCapture {
public:
    explicit LogCapture(bool quiet = true) : quiet_(quiet) {
        id_ = sr::addLogSink([this](std::string_view l) { lines.emplace_back(l); });
        if (quiet_) sr::setLogToStderr(false);
    }
    ~LogCapture() {
        sr::removeLogSink(id_);
        if (quiet_) sr::setLogToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines that contain `part`.
    int count(std::string_view part) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    bool contains(std::string_view part) const { return count(part) > 0; }

    std::vector<std::string> lines;

private:
    bool quiet_;
    int id_ = 0;
};

}  // namespace testsupport
