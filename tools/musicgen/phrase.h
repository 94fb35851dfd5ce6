// Melodies written as text: "E-5:4 D-5:2s --- :2", one token per note or rest.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace musicgen {

// Playing marks after a token's length.
struct Articulation {
    bool vibrato = false; // v: vibrato after the attack
    bool slide = false;   // s: glide from the previous note
    bool fade = false;    // f: fade over the last rows
    bool bend = false;    // x: a small bend up and back
    bool stutter = false; // t: tremor
};

struct PhraseNote {
    int row = 0;
    int length = 0;   // rows
    uint8_t note = 0; // 0: rest
    Articulation marks;
};

// Tokens are NOTE:ROWS[marks] with NOTE as "C#5" or "---" for a rest. Throws on bad input.
std::vector<PhraseNote> ParsePhrase(std::string_view text);

} // namespace musicgen
