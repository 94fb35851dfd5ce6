#include "one_core.h"

#include <sched.h>

void KeepToThisCore() {
    const int core = sched_getcpu();
    if (core < 0)
        return; // the system cannot say: leave the choice to it
    cpu_set_t cores;
    CPU_ZERO(&cores);
    CPU_SET(core, &cores);
    sched_setaffinity(0, sizeof cores, &cores);
}
