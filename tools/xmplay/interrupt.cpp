/*
 * Keeps the number of the last caught signal in one lock-free atomic, which the handler sets and
 * the other functions read. CatchInterrupts installs the handler, Interrupted and
 * InterruptedStatus poll the atomic, and EndByInterrupt hands the number on to end the program.
 */
#include "interrupt.h"

#include "platform/end_by_signal.h"

#include <atomic>
#include <csignal>

namespace xmplay {

namespace {

std::atomic<int> caughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

extern "C" void OnInterrupt(int signal) {
    caughtSignal.store(signal);
}

#ifndef _WIN32
// SIGPIPE too: a write into a closed pipe then fails as a write, and the file is finished.
constexpr int CaughtSignals[] = {
    SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,   SIGUSR1,
    SIGUSR2,   SIGALRM, SIGPOLL, SIGPROF, SIGVTALRM, SIGXCPU,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

void Catch(int signal) {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    // SA_RESTART lets system calls cut short by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}
#endif

} // namespace

#ifdef _WIN32

void CatchInterrupts() {
    for (int signal : {SIGINT, SIGTERM})
        std::signal(signal, OnInterrupt);
}

#else

void CatchInterrupts() {
    for (int signal : CaughtSignals)
        Catch(signal);
    // Real-time signals also end a program by default, so each one is caught too.
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        Catch(signal);
    std::signal(SIGXFSZ, SIG_IGN);
}

#endif

bool Interrupted() {
    return caughtSignal.load() != 0;
}

int InterruptedStatus() {
    // For example, SIGINT (2) gives 130.
    return 128 + caughtSignal.load();
}

void EndByInterrupt() {
    platform::EndBySignal(caughtSignal.load());
}

} // namespace xmplay
