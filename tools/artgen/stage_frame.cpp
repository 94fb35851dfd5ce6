/*
 * Paints the neon frame around the stage from a signed distance field. StageDistance smoothly
 * joins a rounded window box and a wide horizontal band, and is negative inside them. Pixels
 * inside become black, and pixels within TubeWidth of the edge are shaded as a chrome tube whose
 * normal comes from the field's gradient. Beyond the tube, a pink glow fading over GlowWidth is
 * added to whatever the canvas holds.
 */
#include "tools/artgen/stage_frame.h"

#include "tools/artgen/chrome_text.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr float TubeWidth = 7.0f;
constexpr float GlowWidth = 16.0f;
constexpr float CornerRadius = 12.0f;
constexpr float JoinRadius = 14.0f; // rounds the inner corners where the band meets the window
constexpr Colour Glow{255, 70, 210};

struct Box {
    float left, top, right, bottom;
};

// The window leaves a margin around the balls; the band runs off both sides of the screen.
constexpr Box Window{116, 66, 524, 414};
constexpr Box Band{-60, 184, 700, 312};

// Rounded-rectangle distance: shrink the box by CornerRadius, measure to that core, then subtract
// the radius. The point (0, 240) against Window gives qx = 128, so the distance is 116, matching
// its left edge at 116.
float RoundedBoxDistance(Box box, float x, float y) {
    const float halfWidth = (box.right - box.left) / 2 - CornerRadius;
    const float halfHeight = (box.bottom - box.top) / 2 - CornerRadius;
    const float qx = std::fabs(x - (box.left + box.right) / 2) - halfWidth;
    const float qy = std::fabs(y - (box.top + box.bottom) / 2) - halfHeight;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - CornerRadius;
}

float SmoothUnion(float a, float b, float radius) {
    // Smooth minimum: when a and b are more than radius apart it returns the smaller. Near each
    // other it dips below both, which fills the inner corners. With a = b, h = 0.5 and the result
    // is a − 3.5 for JoinRadius 14.
    const float h = std::clamp(0.5f + 0.5f * (b - a) / radius, 0.0f, 1.0f);
    return b + (a - b) * h - radius * h * (1.0f - h);
}

// The tube reflects a soft sky above and the pink floor below.
const std::vector<GradientStop> TubeReflection = {
    {0.0f, {235, 245, 255}},
    {0.45f, {120, 170, 240}},
    {0.6f, {190, 140, 235}},
    {1.0f, {255, 120, 200}},
};

Colour TubeColour(float across, float normalX, float normalY) {
    // across runs from −1 to 1 over the tube, giving a semicircular cross-section. The normal
    // tilts along the field gradient at the sides and points straight out at the middle.
    const float height = std::sqrt(std::max(0.0f, 1.0f - across * across));
    const float nx = normalX * across, ny = normalY * across, nz = height;
    // Reflected view ray: its vertical part picks the colour from the chrome gradient.
    const float reflectedY = 2.0f * nz * ny;
    Colour colour = SampleGradient(TubeReflection, 0.5f + 0.55f * reflectedY);
    const float lx = -0.45f, ly = -0.6f, lz = 0.66f;
    const float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
    colour = Scale(colour, 0.45f + 0.6f * diffuse);
    // A narrow highlight from a fixed half-vector, sharpened by the power of 30.
    const float specular = std::pow(std::max(0.0f, nx * 0.3f + ny * 0.4f + nz * 0.87f), 30.0f);
    return Mix(colour, {255, 255, 255}, std::min(1.0f, specular));
}

void Gradient(float x, float y, float* gx, float* gy) {
    // Central differences half a pixel to each side, normalised to unit length; left at zero where
    // the field is flat.
    constexpr float Step = 0.5f;
    *gx = StageDistance(x + Step, y) - StageDistance(x - Step, y);
    *gy = StageDistance(x, y + Step) - StageDistance(x, y - Step);
    const float length = std::hypot(*gx, *gy);
    if (length > 0) {
        *gx /= length;
        *gy /= length;
    }
}

Colour FramePixel(Colour backdrop, float x, float y) {
    const float distance = StageDistance(x, y);
    if (distance > TubeWidth) {
        // The glow falls off quadratically. Eight pixels past the tube, fade is 0.5, so 0.35 ·
        // 0.25 of Glow is added. Sums above 255 are clamped later by ToRgb8.
        const float fade = 1.0f - (distance - TubeWidth) / GlowWidth;
        return fade > 0 ? Add(backdrop, Scale(Glow, 0.35f * fade * fade)) : backdrop;
    }
    float gx = 0, gy = 0;
    Gradient(x, y, &gx, &gy);
    const float across = (distance - TubeWidth / 2) / (TubeWidth / 2);
    return TubeColour(std::clamp(across, -1.0f, 1.0f), gx, gy);
}

} // namespace

float StageDistance(float x, float y) {
    return SmoothUnion(RoundedBoxDistance(Window, x, y), RoundedBoxDistance(Band, x, y),
                       JoinRadius);
}

void PaintStageFrame(Canvas& canvas) {
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
            // The field is sampled at pixel centres. Inside the window and band the pixel becomes
            // exact black, which Quantize keeps as index 0.
            canvas.At(x, y) =
                StageDistance(cx, cy) <= 0 ? Colour{} : FramePixel(canvas.At(x, y), cx, cy);
        }
    }
}

} // namespace artgen
