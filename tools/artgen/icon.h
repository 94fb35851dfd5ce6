#pragma once
// The window's icon: the intro's ball at 32 × 32 and 16 × 16, with soft edges in its alpha.

#include "ico_writer.h"

namespace artgen {

std::vector<RgbaImage> MakeIconImages();

} // namespace artgen
