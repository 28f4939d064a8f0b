#include "app/MemoryPolicy.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace app::memory {
namespace {

// Resident file-backed pages grow by about this much when LLVM compiles.
constexpr long kCompileGrowth = 4L << 20;  // bytes

long pageSize() {
    static const long size = sysconf(_SC_PAGESIZE);
    return size;
}

// Resident shared (file-backed) memory of the process, in bytes; -1 if unknown.
long residentShared() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    long size = 0, resident = 0, shared = 0;
    const bool ok = std::fscanf(f, "%ld %ld %ld", &size, &resident, &shared) == 3;
    std::fclose(f);
    return ok ? shared * pageSize() : -1;
}

// Drops the resident pages of LLVM's executable mappings from the process. Only
// read-only, executable, private mappings: their pages are the file's own and
// are read back from it on the next touch.
void dropCompilerCode() {
    FILE* f = std::fopen("/proc/self/maps", "r");
    if (!f) return;
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
        if (!std::strstr(line, "/libLLVM")) continue;
        unsigned long lo = 0, hi = 0;
        char perms[5] = {};
        if (std::sscanf(line, "%lx-%lx %4s", &lo, &hi, perms) != 3) continue;
        if (std::strcmp(perms, "r-xp") != 0) continue;
        madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_DONTNEED);
    }
    std::fclose(f);
}

long gSharedAfterRelease = -1;

// The compiler's code pages and the allocator's free pages handed back now.
void releaseNow() {
    dropCompilerCode();
    malloc_trim(0);
    gSharedAfterRelease = residentShared();
}

}  // namespace

void atStart() {
    // One arena for every thread. glibc gives each thread that allocates its own
    // (64 MB of address space each, a few MB resident): llvmpipe's rasterizer
    // threads, the sound workers and the ground-texture workers all make one, and
    // what they free stays in them. They allocate little and rarely at once.
    mallopt(M_ARENA_MAX, 1);
}

void afterFrame() {
    const long shared = residentShared();
    if (shared < 0) return;
    if (gSharedAfterRelease < 0) {
        gSharedAfterRelease = shared;  // the first frame: a baseline
        releaseNow();
        return;
    }
    if (shared - gSharedAfterRelease > kCompileGrowth) releaseNow();
    // Pages that leave by themselves (reclaimed under pressure) lower the mark.
    if (shared < gSharedAfterRelease) gSharedAfterRelease = shared;
}

}  // namespace app::memory
