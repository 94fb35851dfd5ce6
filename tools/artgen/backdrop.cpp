#include "tools/artgen/backdrop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace artgen {

namespace {

constexpr float Horizon = 324.0f; // just below the scroller's band
constexpr float FocalLength = 260.0f;
constexpr float LineHalfWidth = 0.025f; // grid lines, in floor units
constexpr int GridSubsamples = 4;
constexpr int StarCount = 260;
constexpr Colour SkyTop{10, 8, 40};
constexpr Colour SkyLow{70, 18, 96};
constexpr Colour FloorNear{22, 6, 44};
constexpr Colour Haze{150, 40, 140};
constexpr Colour GridLine{255, 60, 200};

// A small fixed-seed generator, so the stars land in the same places on every run.
class Random {
  public:
    uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    float Unit() { return static_cast<float>(Next() & 0xFFFF) / 65536.0f; }

  private:
    uint32_t state = 0x4B415652; // "KAVR"
};

Colour SkyColour(float y) {
    const float t = std::clamp(y / Horizon, 0.0f, 1.0f);
    return Mix(SkyTop, SkyLow, t * t);
}

bool OnGridLine(float value) {
    return std::fabs(value - std::round(value)) < LineHalfWidth;
}

// Perspective floor: a screen row below the horizon is a depth, a column a sideways offset.
Colour FloorColour(float x, float y) {
    int lit = 0;
    for (int sy = 0; sy < GridSubsamples; ++sy) {
        for (int sx = 0; sx < GridSubsamples; ++sx) {
            const float px = x + (sx + 0.5f) / GridSubsamples;
            const float py = y + (sy + 0.5f) / GridSubsamples;
            const float depth = FocalLength / (py - Horizon);
            const float side = (px - 320.0f) * depth / FocalLength * 2.0f;
            lit += OnGridLine(depth * 0.5f) || OnGridLine(side);
        }
    }
    const float nearness = std::clamp((y - Horizon) / (480.0f - Horizon), 0.0f, 1.0f);
    const Colour floor = Mix(Haze, FloorNear, std::sqrt(nearness));
    const float line = static_cast<float>(lit) / (GridSubsamples * GridSubsamples);
    // Far away the lines crowd closer than a pixel; let them melt into the haze instead.
    const float visible = std::clamp((y - Horizon) / 36.0f, 0.0f, 1.0f);
    return Mix(floor, GridLine, line * visible * (0.45f + 0.55f * nearness));
}

void PaintStars(Canvas& canvas) {
    Random random;
    for (int i = 0; i < StarCount; ++i) {
        const int x = static_cast<int>(random.Unit() * canvas.Width());
        const int y = static_cast<int>(random.Unit() * random.Unit() * (Horizon - 8));
        const float brightness = 0.3f + 0.7f * random.Unit() * (1.0f - y / Horizon);
        const Colour star = Scale({200, 220, 255}, brightness);
        canvas.At(x, y) = Add(canvas.At(x, y), star);
        if (brightness > 0.75f) {
            // The brightest stars twinkle with a small cross.
            for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
                if (canvas.Contains(x + dx, y + dy))
                    canvas.At(x + dx, y + dy) = Add(canvas.At(x + dx, y + dy), Scale(star, 0.4f));
        }
    }
}

} // namespace

void PaintBackdrop(Canvas& canvas) {
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const float fy = static_cast<float>(y);
            canvas.At(x, y) = fy < Horizon ? SkyColour(fy) : FloorColour(static_cast<float>(x), fy);
        }
    }
    PaintStars(canvas);
}

} // namespace artgen
