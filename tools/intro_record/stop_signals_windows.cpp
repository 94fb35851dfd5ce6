#include "stop_signals.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<int> stopSignal{0};

// Windows' C runtime resets the handler before calling it, so a second Ctrl+C ends the program
// at once, as on Linux.
extern "C" void NoteStopSignal(int signal) {
    stopSignal.store(signal);
}

} // namespace

void CatchStopSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGBREAK})
        std::signal(signal, NoteStopSignal);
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
    default:
        return "SIGBREAK";
    }
}
