#pragma once
// The scenery behind the stage frame: a starry night sky over a neon grid floor.

#include "canvas.h"

namespace artgen {

void PaintBackdrop(Canvas& canvas);

} // namespace artgen
