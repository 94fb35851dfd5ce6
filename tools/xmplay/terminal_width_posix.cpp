/*
 * Reads the terminal's width with TIOCGWINSZ, and records SIGWINCH in an atomic flag that
 * TerminalResized reads and clears.
 */
#include "terminal_width.h"

#include <sys/ioctl.h>

#include <atomic>
#include <csignal>

namespace xmplay {

namespace {

// Starts true, so the first TerminalResized call reports a resize and the width is read.
std::atomic<bool> resized{true};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void OnResize(int) {
    resized.store(true);
}

} // namespace

int TerminalColumns(std::FILE* stream) {
    winsize size{};
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

void FollowResizes() {
    struct sigaction action {};
    action.sa_handler = OnResize;
    action.sa_flags = SA_RESTART; // a resize interrupts no read or write
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, nullptr);
}

bool TerminalResized() {
    // The exchange reads and clears the flag in one step, so a resize that arrives between the two
    // is not lost.
    return resized.exchange(false);
}

} // namespace xmplay
