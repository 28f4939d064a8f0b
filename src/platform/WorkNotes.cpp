/*
 * Keeps one process-wide string of work notes behind a mutex, with an atomic flag that lets
 * callers skip the lock while nobody listens. Scoped timers add their line when they are
 * destroyed, and taking the notes empties the string.
 */
#include "platform/WorkNotes.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace sr {
namespace {
std::atomic<bool> gListening{false};
std::mutex gMutex;
std::string gNotes;
}  // namespace

void noteWork(std::string_view what) {
    if (!gListening.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(gMutex);
    if (!gNotes.empty()) gNotes += "; ";
    gNotes += what;
}

void listenForWorkNotes(bool on) {
    std::lock_guard lock(gMutex);
    gListening = on;
    gNotes.clear();
}

std::string takeWorkNotes() {
    std::lock_guard lock(gMutex);
    std::string out;
    out.swap(gNotes);
    return out;
}

bool listeningForWorkNotes() { return gListening.load(std::memory_order_relaxed); }

NotedWork::NotedWork(std::string what) {
    if (!listeningForWorkNotes()) return;
    what_ = std::move(what);
    start_ = std::chrono::steady_clock::now();
}

NotedWork::~NotedWork() {
    // If listening was off at construction, what_ stayed empty and start_ was never set, so there
    // is no time to report.
    if (what_.empty()) return;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    char took[32];
    std::snprintf(took, sizeof took, " %.1f ms", ms);
    noteWork(what_ + took);
}

}  // namespace sr
