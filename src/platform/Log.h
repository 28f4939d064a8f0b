#pragma once
// One line of the game's log. Lines go to stderr and to any sinks that tests
// or hosts attach (the test fixtures read them back).
#include <functional>
#include <string>
#include <string_view>

namespace sr {

void logLine(std::string_view line);

// A content fault (missing object, tag, operation, reference): one line naming
// who looked for what. The game goes on.
void contentError(std::string_view who, std::string_view object, std::string_view what);

using LogSink = std::function<void(std::string_view)>;
// Adds a sink; returns an id for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);
// Whether lines also go to stderr (tests and quiet runs turn this off).
void setLogToStderr(bool on);

}  // namespace sr
