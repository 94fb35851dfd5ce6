/*
 * Turns the bytes a terminal sends into key presses, and key presses into commands, and lays out
 * the help list of keys. TakeKey consumes from a buffer that the caller keeps across reads, so an
 * escape sequence split between reads waits there for its rest. CommandFor maps each press to an
 * Action. KeyList formats the same keys for a given width.
 */
#include "key_commands.h"

#include <algorithm>
#include <iterator>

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
    // ESC followed by '[' or 'O' starts a sequence; ESC followed by anything else is Esc on its
    // own, and the next byte stays for the next call.
    bool introducer = bytes.size() > 1 && (bytes[1] == '[' || bytes[1] == 'O');
    if (!introducer) {
        // A lone ESC may still be the start of a sequence: it waits unless the caller says no more
        // bytes are coming.
        if (bytes.size() == 1 && !complete)
            return std::nullopt;
        bytes.erase(0, 1);
        return KeyPress{.key = Key::Escape};
    }
    // The search for the final byte starts after the introducer. For "\033[1;5C" it stops at index
    // 5 ('C'), so six bytes are erased and Right is returned.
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
    // Any other sequence is dropped, and the bytes after it are tried as the next key.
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
    // The digits '1' to '9' give channels 0 to 8, and '0' gives 9.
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

std::string KeyList(int width) {
    struct KeyHelp {
        const char* keys;
        const char* does;
        bool pairedWithNext; // shares a line with the next where there is room
    };
    static constexpr KeyHelp Keys[] = {
        {"q, Esc", "quit", false},
        {"space", "pause / go on", false},
        {"left", "previous order", true},
        {"right", "next order", false},
        {"p", "previous module", true},
        {"n", "next module", false},
        {"1-9, 0", "mute / unmute channel 1-10", false},
        {"!", "unmute all channels", false},
        {"l", "looping on / off", false},
        {"h, ?", "this list", false},
    };
    // The widest line of two columns: the indent, then "left     previous order    right  next
    // order".
    constexpr int TwoColumns = 52;
    auto padded = [](const char* text, std::size_t size) {
        std::string padded = text;
        // Pads to size, but always leaves at least one space after text that is already that long.
        padded.resize(std::max(size, padded.size() + 1), ' ');
        return padded;
    };
    const bool wide = width >= TwoColumns;
    std::string list = wide ? "keys:  " : "keys:\n";
    for (std::size_t i = 0; i < std::size(Keys); ++i) {
        std::string line = (wide && i > 0 ? "       " : "") + padded(Keys[i].keys, 9);
        if (wide && Keys[i].pairedWithNext) {
            // A paired entry puts the next entry on the same line, and the loop then skips that
            // next entry.
            line += padded(Keys[i].does, 18) + padded(Keys[i + 1].keys, 7) + Keys[i + 1].does;
            ++i;
        } else {
            line += Keys[i].does;
        }
        if (static_cast<int>(line.size()) > width)
            line.resize(static_cast<std::size_t>(std::max(width, 0)));
        list += line + (i + 1 < std::size(Keys) ? "\n" : "");
    }
    return list;
}

} // namespace xmplay
