/*
 * Holds the scroller's text. Before returning it, ScrollText checks that it fits the length limit
 * and holds only characters a resource string can take as is.
 */
#include "tools/artgen/scroll_text.h"

#include <stdexcept>

namespace artgen {

namespace {

// No double quotes or backslashes, so the line can sit in a resource script's string table as is.
constexpr const char* kText =
    "Hello and welcome to the KAVRIN intro!    "
    "What you see: 54 shaded balls swirling on sine paths across a black stage, this wavy "
    "scroller and four credit strips after it.    "
    "What you hear: an XM module played by our own player, with its pattern engine, "
    "envelopes, volume ramps and a floating-point mixer at 44100 Hz.    "
    "Every picture was painted by code; all pixels and notes live inside the program.    "
    "Greetings to all who still make intros for fun!    "
    "Press ESC to leave...    and now, the credits!    ";

} // namespace

std::string ScrollText() {
    std::string text = kText;
    // An overlong text stops generation with an error instead of being cut.
    if (text.size() > kMaxScrollTextLength)
        throw std::runtime_error("scroll text longer than " + std::to_string(kMaxScrollTextLength) +
                                 " characters");
    for (char c : text) {
        // Control characters fail c < 32. Where char is signed, bytes above 127 read as negative
        // and fail it too.
        if (c < 32 || c == '"' || c == '\\')
            throw std::runtime_error(std::string("scroll text holds a character it must not: ") +
                                     c);
    }
    return text;
}

} // namespace artgen
