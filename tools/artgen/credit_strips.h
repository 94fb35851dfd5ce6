#pragma once
// The four credit strips that slide across the screen after the scroller, in the font's style.

#include "tools/artgen/canvas.h"

#include <string>
#include <vector>

namespace artgen {

constexpr int StripHeight = 18;

struct CreditStrip {
    int resource; // bitmap number
    int width;
    const char* text;
};

// In the order they cross the screen.
const std::vector<CreditStrip>& CreditStrips();

// The strip's text centred on black; fails if the text does not fit the width.
Canvas MakeCreditStrip(const CreditStrip& strip);

} // namespace artgen
