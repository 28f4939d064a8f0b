/*
 * Sends each line to stderr, if enabled, and then to the sinks in the order they were added. One
 * mutex guards the sinks, the id counter and the stderr switch.
 */
#include "platform/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace sr {
namespace {
std::mutex gMutex;
// Call with gMutex held.
std::map<int, LogSink>& sinks() {
    static std::map<int, LogSink> s;
    return s;
}
int gNextId = 1;
bool gStderr = true;
}  // namespace

void logLine(std::string_view line) {
    std::map<int, LogSink> copy;
    {
        std::lock_guard lock(gMutex);
        if (gStderr) {
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fputc('\n', stderr);
        }
        copy = sinks();
    }
    // Sinks run on a copy with the mutex released, so one may itself log or remove a sink without
    // deadlock.
    for (auto& [id, sink] : copy) sink(line);
}

void contentError(std::string_view who, std::string_view object, std::string_view what) {
    std::string line = "content error: ";
    line += who;
    line += " on \"";
    line += object;
    line += "\": ";
    line += what;
    logLine(line);
}

int addLogSink(LogSink sink) {
    std::lock_guard lock(gMutex);
    int id = gNextId++;
    sinks()[id] = std::move(sink);
    return id;
}

void removeLogSink(int id) {
    std::lock_guard lock(gMutex);
    sinks().erase(id);
}

void setLogToStderr(bool on) {
    std::lock_guard lock(gMutex);
    gStderr = on;
}

}  // namespace sr
