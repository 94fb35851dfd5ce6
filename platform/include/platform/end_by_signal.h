// Ends a program by the signal it caught, once it has cleaned up: the signal's default action is
// put back and the signal raised again, so that the shell sees the program died of it (a loop
// that runs the program then stops too). No core file is written: the program stopped cleanly.
// Windows' C runtime ends a program by a signal with an exit code of its own: there it does
// nothing, and the program returns its status.
#pragma once

#include <csignal>
#include <cstdio>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace platform {

// Returns when signal is 0 (none was caught).
inline void EndBySignal(int signal) {
#ifdef _WIN32
    (void)signal;
#else
    if (signal == 0)
        return;
    std::fflush(nullptr);
    rlimit noCore{};
    setrlimit(RLIMIT_CORE, &noCore);
    std::signal(signal, SIG_DFL);
    sigset_t only{};
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
#endif
}

} // namespace platform
