#pragma once
// The ball sprite (24 × 24) and the shaded sphere it is made of, also used by the icon.

#include "tools/artgen/canvas.h"

namespace artgen {

constexpr int BallSize = 24;

struct SphereSample {
    float coverage; // 0 outside the disc, 1 inside
    Colour colour;  // the lit surface where the disc covers the point
};

// Shades the point (x, y) of a sphere of the given diameter seen from the front, lit from the top
// left, with a cool rim light from the bottom right.
SphereSample ShadeSphere(float x, float y, float diameter);

Canvas MakeBall();

} // namespace artgen
