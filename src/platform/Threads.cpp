#include "platform/Threads.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace sr {

void runThisThreadBehindTheGame() {
#ifdef __linux__
    // On Linux a thread id names one thread to setpriority.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
}

}  // namespace sr
