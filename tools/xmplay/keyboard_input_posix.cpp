#include "tools/xmplay/keyboard_input.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace xmplay {

namespace {

// The rest of an arrow's sequence follows its ESC at once; a lone ESC is Esc after this long.
constexpr int SequenceGapMs = 30;

termios saved{};

// Whether a byte arrives within milliseconds.
bool Readable(int milliseconds) {
    pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
    return poll(&input, 1, milliseconds) > 0;
}

} // namespace

KeyboardInput::KeyboardInput() {
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0)
        return;
    termios raw = saved;
    // Key by key and silent; Ctrl-C still interrupts.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    active = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
}

KeyboardInput::~KeyboardInput() {
    if (!active)
        return;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved); // drops what was typed and not read
}

std::optional<KeyPress> KeyboardInput::Wait(int milliseconds) {
    if (!active) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return std::nullopt;
    }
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
