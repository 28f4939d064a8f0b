#include "platform/Threads.h"

#ifdef __linux__
#include <dirent.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>
#endif

namespace sr {

void runThisThreadBehindTheGame() {
#ifdef __linux__
    // On Linux a thread id names one thread to setpriority.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
}

int keepTheGameOnCores(int cores) {
#ifdef __linux__
    static std::mutex lock;
    static bool known = false;
    static cpu_set_t started;  // the cores the game was started on (a taskset, a container's share)
    static std::vector<int> startedList;
    std::lock_guard<std::mutex> hold(lock);
    if (!known) {
        CPU_ZERO(&started);
        if (sched_getaffinity(0, sizeof started, &started) != 0) return 0;
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &started)) startedList.push_back(c);
        known = true;
    }
    const int all = static_cast<int>(startedList.size());
    cpu_set_t keep = started;
    int kept = all;
    if (cores > 0 && cores < all) {
        // From the core this thread is on: the system put the game there.
        const int here = sched_getcpu();
        size_t first = 0;
        while (first < startedList.size() && startedList[first] < here) ++first;
        CPU_ZERO(&keep);
        for (int i = 0; i < cores; ++i) CPU_SET(startedList[(first + static_cast<size_t>(i)) % startedList.size()], &keep);
        kept = cores;
    }
    // Each thread has its own mask; a thread ending meanwhile is no matter.
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* e = readdir(tasks)) {
            const long tid = std::strtol(e->d_name, nullptr, 10);
            if (tid > 0) sched_setaffinity(static_cast<pid_t>(tid), sizeof keep, &keep);
        }
        closedir(tasks);
    } else {
        sched_setaffinity(0, sizeof keep, &keep);  // this thread at least, and what it starts
    }
    return kept;
#else
    (void)cores;
    return 0;
#endif
}

}  // namespace sr
