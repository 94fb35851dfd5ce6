#pragma once
// The colours and letter styles every picture of the intro shares.

#include "chrome_text.h"

namespace artgen {

// The 17 × 17 letters of the scroller, the credit strips and the icon.
ChromeStyle LetterStyle();

// The large title on the background.
ChromeStyle TitleStyle();

} // namespace artgen
