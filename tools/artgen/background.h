#pragma once
// The 640 × 480 background: scenery, the title and the framed black stage.

#include "tools/artgen/canvas.h"

namespace artgen {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

Canvas MakeBackground();

} // namespace artgen
