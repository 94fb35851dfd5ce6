#pragma once
// The black stage of the background and the chrome tube around it. The stage is a window where
// the balls fly, crossed by a band through the full width where the scroller rides; every pixel
// inside it is exact black, which the display keys out so the balls show through.

#include "tools/artgen/canvas.h"

namespace artgen {

// Where the balls are ever drawn (24 × 24 sprites with top-left corners in x 128-488, y 78-378)
// and where the scroller's letters ride (tops in y 196-284, 17 pixels high).
constexpr Rect BallArea{128, 78, 512, 402};
constexpr Rect ScrollerBand{0, 196, 640, 301};

// Signed distance in pixels from (x, y) to the stage's edge: negative inside.
float StageDistance(float x, float y);

// Paints the glow and the tube around the stage, then clears the stage to exact black.
void PaintStageFrame(Canvas& canvas);

} // namespace artgen
