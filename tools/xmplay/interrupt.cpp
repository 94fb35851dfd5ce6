#include "interrupt.h"

#include <atomic>
#include <csignal>

namespace xmplay {

namespace {

std::atomic<int> caughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

// SIGPIPE too: a write into a closed pipe then fails as a write, and the file is finished. Windows
// has only the first two.
#ifdef _WIN32
constexpr int CaughtSignals[] = {SIGINT, SIGTERM};
#else
constexpr int CaughtSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
#endif

extern "C" void OnInterrupt(int signal) {
    caughtSignal.store(signal);
}

} // namespace

void CatchInterrupts() {
    for (int signal : CaughtSignals)
        std::signal(signal, OnInterrupt);
}

bool Interrupted() {
    return caughtSignal.load() != 0;
}

int InterruptedStatus() {
    return 128 + caughtSignal.load();
}

} // namespace xmplay
