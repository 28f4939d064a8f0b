#pragma once
// Names of the heavy work a frame did (a track built, a car placed, a best time
// stored), for a host's frame log: whoever does such work notes it here, and the
// host takes the notes once a frame. While no one listens nothing is kept, so a
// note costs a flag test.
#include <chrono>
#include <string>
#include <string_view>

namespace sr {

void noteWork(std::string_view what);
// Starts (or stops) keeping notes; stopping drops what was kept.
void listenForWorkNotes(bool on);
// The notes since the last take, joined with "; ", and clears them.
std::string takeWorkNotes();
bool listeningForWorkNotes();

// Notes `what` with the wall time its scope took ("track 2 build 41.3 ms").
class NotedWork {
public:
    explicit NotedWork(std::string what);
    ~NotedWork();
    NotedWork(const NotedWork&) = delete;
    NotedWork& operator=(const NotedWork&) = delete;

private:
    std::string what_;  // empty while no one listens
    std::chrono::steady_clock::time_point start_;
};

}  // namespace sr
