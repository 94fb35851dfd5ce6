#include "tools/xmplay/keyboard_input.h"

#include <conio.h>
#include <io.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace xmplay {

namespace {

constexpr int PollMs = 10;

// The second code _getch gives for an arrow, after 0 or 0xE0.
constexpr int LeftArrow = 75;
constexpr int RightArrow = 77;

KeyPress Read() {
    int code = _getch();
    if (code == 0 || code == 0xE0) {
        int arrow = _getch();
        if (arrow == LeftArrow)
            return {.key = Key::Left};
        if (arrow == RightArrow)
            return {.key = Key::Right};
        return {};
    }
    if (code == 27)
        return {.key = Key::Escape};
    return {.key = Key::Character, .character = static_cast<char>(code)};
}

} // namespace

// The console reads key by key without echo for _getch; nothing is to be switched.
KeyboardInput::KeyboardInput() : active(_isatty(_fileno(stdin)) != 0) {}

KeyboardInput::~KeyboardInput() {
    while (active && _kbhit())
        _getch(); // nothing typed is left for the shell
}

std::optional<KeyPress> KeyboardInput::Wait(int milliseconds) {
    for (int waited = 0;; waited += PollMs) {
        if (active && _kbhit())
            return Read();
        if (waited >= milliseconds)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
    }
}

} // namespace xmplay
