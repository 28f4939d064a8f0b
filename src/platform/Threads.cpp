#include "platform/Threads.h"

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace sr {

void runThisThreadBehindTheGame() {
#ifdef __linux__
    sched_param param{};
    param.sched_priority = 0;  // the only one the idle class has
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) == 0) return;
    // On Linux a thread id names one thread to setpriority.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
}

}  // namespace sr
