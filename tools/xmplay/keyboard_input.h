// The keys typed while a module plays, from standard input when it is a terminal: the terminal is
// switched to reading key by key without echo meanwhile, and given back as it was, with nothing
// typed left over for the shell, however the program ends, and while it is stopped (Ctrl-Z).
#pragma once

#include "key_commands.h"

#include <optional>
#include <string>

namespace xmplay {

class KeyboardInput {
  public:
    KeyboardInput();
    KeyboardInput(const KeyboardInput&) = delete;
    KeyboardInput& operator=(const KeyboardInput&) = delete;
    ~KeyboardInput();

    // Waits up to milliseconds for a key; without a terminal it only waits.
    std::optional<KeyPress> Wait(int milliseconds);

  private:
    bool active = false;
    std::string pending; // bytes read that make no whole key yet
};

} // namespace xmplay
