// The keys of live play and what each asks for.
#pragma once

#include <optional>
#include <string>

namespace xmplay {

enum class Key { Character, Escape, Left, Right };

struct KeyPress {
    Key key = Key::Character;
    char character = 0; // for Key::Character
};

// Takes the first key off the bytes a terminal sent: a character, Esc, or an arrow's escape
// sequence (ESC [ C, ESC O D, ...). A lone ESC is Esc only when complete is true, as the rest
// of a sequence may still be on its way; nullopt when no whole key is there yet. Sequences of
// other keys are dropped.
std::optional<KeyPress> TakeKey(std::string& bytes, bool complete);

enum class Action {
    None,
    Quit,
    Pause,
    PreviousOrder,
    NextOrder,
    NextModule,
    PreviousModule,
    ToggleChannel,
    UnmuteAll,
    ToggleLooping,
    ShowKeys,
};

struct Command {
    Action action = Action::None;
    int channel = 0; // 0..9 for ToggleChannel
};

Command CommandFor(const KeyPress& press);

// The one-screen list of the keys, in lines of at most width characters: two columns where
// they fit, else one, else cut.
std::string KeyList(int width);

} // namespace xmplay
