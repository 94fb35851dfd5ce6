/*
 * Keeps in one atomic which stop signal arrived, for the frame loop to poll through StopSignal,
 * and makes SIGPIPE and SIGXFSZ show as failed writes instead of ending the process.
 */
#include "stop_signals.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

extern "C" void NoteStopSignal(int signal) {
    // A later signal of another kind overwrites the earlier one; SA_RESETHAND lets only the first
    // of each kind reach here.
    stopSignal.store(signal);
}

} // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    // A second signal ends the program at once, should a stuck reader hold the recording up.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

int StopSignal() {
    return stopSignal.load();
}

const char* StopSignalName() {
    switch (StopSignal()) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    // Any other value, 0 before any signal included, reads as SIGQUIT.
    default:
        return "SIGQUIT";
    }
}
