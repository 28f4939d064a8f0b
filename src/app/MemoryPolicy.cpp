#include "app/MemoryPolicy.h"

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace app::memory {
namespace {

// A frame whose file-backed pages grew by more than this compiled something.
constexpr long kCompileGrowth = 4L << 20;  // bytes
// How far file-backed pages may grow over their lowest level before the watch
// drops the compiler's code: a small part of one compile (LLVM's passes touch
// 20-45 MB of its code). A frame bringing its own code back in after a release
// trips it too, at the cost of reading /proc/self/maps: nothing of LLVM's is
// resident then, and the level reached is the new lowest.
constexpr long kWatchGrowth = 3L << 20;  // bytes
// LLVM reads its code in at some 5 MB a millisecond while it compiles.
constexpr auto kWatchPeriod = std::chrono::milliseconds(1);

long pageSize() {
    static const long size = sysconf(_SC_PAGESIZE);
    return size;
}

// Resident shared (file-backed) memory of the process read from `fd` (an open
// /proc/self/statm), in bytes; -1 if unknown. No allocation: the watch thread
// calls it while other threads allocate.
long residentShared(int fd) {
    char text[128];
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return -1;
    text[n] = '\0';
    long size = 0, resident = 0, shared = 0;
    return std::sscanf(text, "%ld %ld %ld", &size, &resident, &shared) == 3 ? shared * pageSize() : -1;
}

int openStatm() { return open("/proc/self/statm", O_RDONLY | O_CLOEXEC); }

// Drops the resident pages of executable, private file mappings: LLVM's
// alone, or (`everyLibrary`) every library's and the game's own. Code pages are
// the file's own (x86-64 libraries carry no text relocations) and are read back
// from it on the next touch, also while another thread runs that code: its
// next instruction on a dropped page faults it back in.
void dropCode(bool everyLibrary) {
    FILE* f = std::fopen("/proc/self/maps", "r");
    if (!f) return;
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
        if (!std::strchr(line, '/')) continue;  // a file's mapping has a path
        if (!everyLibrary && !std::strstr(line, "/libLLVM")) continue;
        unsigned long lo = 0, hi = 0;
        char perms[5] = {};
        if (std::sscanf(line, "%lx-%lx %4s", &lo, &hi, perms) != 3) continue;
        if (std::strcmp(perms, "r-xp") != 0) continue;
        madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_DONTNEED);
    }
    std::fclose(f);
}

void dropCompilerCode() { dropCode(false); }

// Drops the resident pages of every read-only (not executable), private file
// mapping that holds no private (copy-on-write) page: libraries' constant data,
// fonts. Those pages are the files' own, read back on the next touch. Mappings
// with private pages (relocated tables) are left alone: dropping those would
// undo what was written to them. Telling them apart takes /proc/self/smaps,
// whose reading walks every mapping's pages (some 8 ms): the watch thread does
// it, off the frame.
void dropCleanReadOnlyData() {
    FILE* f = std::fopen("/proc/self/smaps", "r");
    if (!f) return;
    char line[1024];
    unsigned long lo = 0, hi = 0;
    bool candidate = false;
    while (std::fgets(line, sizeof line, f)) {
        unsigned long a = 0, b = 0;
        char perms[5] = {};
        int pathAt = 0;
        if (std::sscanf(line, "%lx-%lx %4s %*s %*s %*s %n", &a, &b, perms, &pathAt) == 3 && pathAt > 0) {
            lo = a;
            hi = b;
            // Private, read-only, and a file's (a path, not [vvar] and the like).
            candidate = std::strcmp(perms, "r--p") == 0 && line[pathAt] == '/';
            continue;
        }
        long kb = 0;
        if (candidate && std::sscanf(line, "Anonymous: %ld", &kb) == 1) {
            if (kb == 0) madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_DONTNEED);
            candidate = false;
        }
    }
    std::fclose(f);
}

// The watch: a thread that keeps the compiler's code from piling up inside a
// frame. llvmpipe compiles a frame's new shader variants one after another, and
// each compile brings more of LLVM in; left alone they add up to 40 MB or more
// by the frame's end, on top of whatever the frame has just loaded. The watch
// drops them as they pile up, so at most about kWatchGrowth is resident at once.
std::atomic<bool> gWatchDropped{false};  // since the last afterFrame
std::atomic<bool> gDropReadOnly{false};  // asked of the watch by a release

void watch(int fd) {
    // Woken every millisecond for a few microseconds of work: with a short slice
    // the scheduler runs it as it wakes, not once the compiling thread's slice is
    // used up (kernels without custom slices refuse the call; the watch still runs).
    struct {  // the kernel's struct sched_attr, its first version
        uint32_t size, policy;
        uint64_t flags;
        int32_t nice;
        uint32_t priority;
        uint64_t runtime, deadline, period;
    } attr{};
    attr.size = sizeof attr;
    attr.policy = SCHED_OTHER;
    attr.runtime = 100'000;  // ns
    syscall(SYS_sched_setattr, 0, &attr, 0);
    pthread_setname_np(pthread_self(), "memory watch");
    long floor = -1;
    for (;;) {
        std::this_thread::sleep_for(kWatchPeriod);
        if (gDropReadOnly.exchange(false, std::memory_order_relaxed)) dropCleanReadOnlyData();
        const long shared = residentShared(fd);
        if (shared < 0) continue;
        // The lowest level since the last drop: a release by afterFrame lowers it,
        // the frames that fault their code back in after it do not raise it.
        if (floor < 0 || shared < floor) floor = shared;
        if (shared - floor <= kWatchGrowth) continue;
        dropCompilerCode();
        floor = residentShared(fd);
        // Only a drop that let go of much tells a compile is on: after a release
        // the frame's own code coming back in can trip the watch too. While one
        // is, the other libraries' code goes as well (the next compile's first
        // milliseconds pile LLVM's code on top of whatever else is resident);
        // what the frame runs of it comes back in as it runs.
        if (shared - floor > kCompileGrowth) {
            dropCode(true);
            floor = residentShared(fd);
            gWatchDropped.store(true, std::memory_order_relaxed);
        }
    }
}

int gStatm = -1;
long gLastShared = -1;   // at the end of the last frame
bool gSettling = false;  // the frame after a release brings its code back in

// Every library's code and the allocator's free pages handed back now, the
// libraries' clean constant data by the watch in a moment. What the next frames
// run and read comes back in (some 8 MB); the rest (start-up code, what only
// loaded something, the compiler's passes) stays out.
void releaseNow() {
    dropCode(true);
    malloc_trim(0);
    gDropReadOnly.store(true, std::memory_order_relaxed);
}

}  // namespace

void atStart() {
    // One arena for every thread. glibc gives each thread that allocates its own
    // (64 MB of address space each, a few MB resident): llvmpipe's rasterizer
    // threads, the sound workers and the ground-texture workers all make one, and
    // what they free stays in them. They allocate little and rarely at once.
    mallopt(M_ARENA_MAX, 1);
}

void watchCompiler() {
    static std::once_flag once;
    std::call_once(once, [] {
        const int fd = openStatm();
        if (fd < 0) return;  // no /proc: nothing to watch with
        std::thread(watch, fd).detach();  // reads and drops only; ends with the process
    });
}

void afterFrame() {
    if (gStatm < 0) gStatm = openStatm();
    const long shared = gStatm < 0 ? -1 : residentShared(gStatm);
    if (shared < 0) return;
    const bool first = gLastShared < 0;
    const bool compiled = gWatchDropped.exchange(false, std::memory_order_relaxed) ||
                          (!gSettling && shared - gLastShared > kCompileGrowth);
    if (first || compiled) {
        releaseNow();
        gSettling = true;
        gLastShared = residentShared(gStatm);
        return;
    }
    if (gSettling) {
        // The frame after a release grew by its own code coming back in, which
        // hides whether it compiled too: the compiler's code goes regardless (it
        // is no frame's own, so nothing comes back in for it), and this frame's
        // level is the one the next frames are measured from.
        gSettling = false;
        dropCompilerCode();
        gLastShared = residentShared(gStatm);
        return;
    }
    gLastShared = shared;
}

}  // namespace app::memory
