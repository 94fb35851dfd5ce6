#include "keyboard_input.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

namespace xmplay {

namespace {

// The rest of an arrow's sequence follows its ESC at once; a lone ESC is Esc after this long.
constexpr int SequenceGapMs = 30;

// Signals that only a fault raises: the terminal is given back before they end the program.
constexpr int FaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};

// Written before the handlers below are installed, read by them.
termios saved{};
termios keyByKey{};
// Set when the program goes on after a stop (Ctrl-Z, then fg or bg).
std::atomic<bool> continued{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

struct sigaction previousStop {};
struct sigaction previousContinue {};
struct sigaction previousFaults[std::size(FaultSignals)] = {};

void GiveTerminalBack() {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

void Handle(int signal, void (*handler)(int), int flags, struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, previous);
}

extern "C" void OnFault(int signal) {
    GiveTerminalBack();
    raise(signal); // its default action is back (SA_RESETHAND)
}

// Ctrl-Z: the shell gets the terminal as it gave it, then the program stops as it would have.
extern "C" void OnStop(int) {
    int error = errno;
    GiveTerminalBack();
    Handle(SIGTSTP, SIG_DFL, 0, nullptr);
    raise(SIGTSTP);
    sigset_t stop{};
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    pthread_sigmask(SIG_UNBLOCK, &stop, nullptr); // stops here until continued
    Handle(SIGTSTP, OnStop, SA_RESTART, nullptr);
    errno = error;
}

extern "C" void OnContinue(int) {
    continued = true;
}

// Whether a byte arrives within milliseconds.
bool Readable(int milliseconds) {
    pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
    return poll(&input, 1, milliseconds) > 0;
}

} // namespace

KeyboardInput::KeyboardInput() {
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0)
        return;
    keyByKey = saved;
    // Key by key and silent; Ctrl-C and Ctrl-Z still work.
    keyByKey.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keyByKey.c_cc[VMIN] = 0;
    keyByKey.c_cc[VTIME] = 0;
    active = tcsetattr(STDIN_FILENO, TCSANOW, &keyByKey) == 0;
    if (!active)
        return;
    Handle(SIGTSTP, OnStop, SA_RESTART, &previousStop);
    Handle(SIGCONT, OnContinue, SA_RESTART, &previousContinue);
    for (std::size_t i = 0; i < std::size(FaultSignals); ++i)
        Handle(FaultSignals[i], OnFault, SA_RESETHAND | SA_NODEFER, &previousFaults[i]);
}

KeyboardInput::~KeyboardInput() {
    if (!active)
        return;
    sigaction(SIGTSTP, &previousStop, nullptr);
    sigaction(SIGCONT, &previousContinue, nullptr);
    for (std::size_t i = 0; i < std::size(FaultSignals); ++i)
        sigaction(FaultSignals[i], &previousFaults[i], nullptr);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved); // drops what was typed and not read
}

std::optional<KeyPress> KeyboardInput::Wait(int milliseconds) {
    if (!active) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return std::nullopt;
    }
    // Back from a stop: the terminal is read key by key again. In the background this stops the
    // program until it is brought to the foreground, as any program that uses the terminal.
    if (continued.exchange(false))
        tcsetattr(STDIN_FILENO, TCSANOW, &keyByKey);
    if (auto press = TakeKey(pending, false))
        return press;
    if (!Readable(pending.empty() ? milliseconds : SequenceGapMs))
        return TakeKey(pending, true);
    char bytes[32];
    ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0)
        pending.append(bytes, static_cast<std::size_t>(count));
    return TakeKey(pending, false);
}

} // namespace xmplay
