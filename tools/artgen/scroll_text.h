#pragma once
// The scroller's text (string 1): one line of codes 32-127, at most 511 characters.

#include <string>

namespace artgen {

constexpr size_t kMaxScrollTextLength = 511;

// Fails if the text breaks the limits above.
std::string ScrollText();

} // namespace artgen
