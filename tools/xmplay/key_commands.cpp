#include "key_commands.h"

namespace xmplay {

namespace {

constexpr char Esc = '\033';

// A sequence ends at its first byte from '@' to '~'.
bool EndsSequence(char byte) {
    return byte >= '@' && byte <= '~';
}

} // namespace

std::optional<KeyPress> TakeKey(std::string& bytes, bool complete) {
    if (bytes.empty())
        return std::nullopt;
    if (bytes[0] != Esc) {
        char character = bytes[0];
        bytes.erase(0, 1);
        return KeyPress{.key = Key::Character, .character = character};
    }
    bool introducer = bytes.size() > 1 && (bytes[1] == '[' || bytes[1] == 'O');
    if (!introducer) {
        if (bytes.size() == 1 && !complete)
            return std::nullopt;
        bytes.erase(0, 1);
        return KeyPress{.key = Key::Escape};
    }
    std::size_t end = 2;
    while (end < bytes.size() && !EndsSequence(bytes[end]))
        ++end;
    if (end == bytes.size()) {
        if (!complete)
            return std::nullopt;
        bytes.clear(); // a sequence cut short
        return std::nullopt;
    }
    char final = bytes[end];
    bytes.erase(0, end + 1);
    if (final == 'C')
        return KeyPress{.key = Key::Right};
    if (final == 'D')
        return KeyPress{.key = Key::Left};
    return TakeKey(bytes, complete);
}

Command CommandFor(const KeyPress& press) {
    switch (press.key) {
    case Key::Escape:
        return {Action::Quit};
    case Key::Left:
        return {Action::PreviousOrder};
    case Key::Right:
        return {Action::NextOrder};
    case Key::Character:
        break;
    }
    char c = press.character;
    if (c >= '1' && c <= '9')
        return {Action::ToggleChannel, c - '1'};
    if (c == '0')
        return {Action::ToggleChannel, 9};
    switch (c) {
    case 'q':
        return {Action::Quit};
    case ' ':
        return {Action::Pause};
    case 'n':
        return {Action::NextModule};
    case 'p':
        return {Action::PreviousModule};
    case '!':
        return {Action::UnmuteAll};
    case 'l':
        return {Action::ToggleLooping};
    case 'h':
    case '?':
        return {Action::ShowKeys};
    default:
        return {};
    }
}

std::string KeyList() {
    return "keys:  q, Esc   quit\n"
           "       space    pause / go on\n"
           "       left     previous order    right  next order\n"
           "       p        previous module   n      next module\n"
           "       1-9, 0   mute / unmute channel 1-10\n"
           "       !        unmute all channels\n"
           "       l        looping on / off\n"
           "       h, ?     this list";
}

} // namespace xmplay
