/*
 * Shades a front-facing sphere and builds the ball sprite from it. ShadeSphere counts 4 × 4
 * subsamples inside the disc for coverage. It then lights a normal taken at the pixel centre
 * through LitSurface, which sums diffuse light, a Blinn highlight and a rim light. MakeBall sets
 * only the pixels at least half covered and leaves the others as the canvas was made.
 */
#include "tools/artgen/ball.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr Colour Body{235, 40, 150};
constexpr Colour RimLight{90, 220, 255};
constexpr Colour White{255, 255, 255};
constexpr int Subsamples = 4;
constexpr float DrawnCoverage = 0.5f; // softer edges would show as dark fringes under the key

struct Vec3 {
    float x, y, z;
};

float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 Normalised(Vec3 v) {
    float length = std::sqrt(Dot(v, v));
    return {v.x / length, v.y / length, v.z / length};
}

Colour LitSurface(Vec3 normal) {
    const Vec3 light = Normalised({-0.55f, -0.7f, 0.65f});
    const Vec3 rimDirection = Normalised({0.6f, 0.7f, 0.2f});
    const float diffuse = std::max(0.0f, Dot(normal, light));
    // Blinn highlight: half-way between the light and the viewer.
    const Vec3 halfway = Normalised({light.x, light.y, light.z + 1.0f});
    const float specular = std::pow(std::max(0.0f, Dot(normal, halfway)), 40.0f);
    // The rim light grows as the normal turns away from the viewer (z toward 0) and toward the
    // bottom right.
    const float rim = std::pow(1.0f - normal.z, 2.0f) * std::max(0.0f, Dot(normal, rimDirection));
    Colour colour = Scale(Body, 0.22f + 0.85f * diffuse);
    colour = Add(colour, Scale(RimLight, 0.9f * rim));
    // The highlight blends toward white and reaches full white once specular passes about 0.91.
    return Mix(colour, White, std::min(1.0f, specular * 1.1f));
}

} // namespace

SphereSample ShadeSphere(float x, float y, float diameter) {
    const float radius = diameter / 2;
    int inside = 0;
    for (int sy = 0; sy < Subsamples; ++sy) {
        for (int sx = 0; sx < Subsamples; ++sx) {
            float dx = x + (sx + 0.5f) / Subsamples - radius;
            float dy = y + (sy + 0.5f) / Subsamples - radius;
            // Subsample centres sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on each axis.
            inside += dx * dx + dy * dy <= radius * radius;
        }
    }
    const float coverage = static_cast<float>(inside) / (Subsamples * Subsamples);
    // The pixel's centre, pulled inside the disc so edge pixels get the rim's colour.
    float nx = (x + 0.5f - radius) / radius;
    float ny = (y + 0.5f - radius) / radius;
    const float reach = std::sqrt(nx * nx + ny * ny);
    // Capping the reach at 0.98 keeps 1 - nx² - ny² positive, so z is defined even for corner
    // pixels that lie outside the disc.
    if (reach > 0.98f) {
        nx *= 0.98f / reach;
        ny *= 0.98f / reach;
    }
    const Vec3 normal{nx, ny, std::sqrt(1.0f - nx * nx - ny * ny)};
    return {coverage, LitSurface(normal)};
}

Canvas MakeBall() {
    Canvas ball(BallSize, BallSize);
    for (int y = 0; y < BallSize; ++y) {
        for (int x = 0; x < BallSize; ++x) {
            SphereSample sample =
                ShadeSphere(static_cast<float>(x), static_cast<float>(y), BallSize);
            // With 16 subsamples, at least 8 must lie inside the disc.
            if (sample.coverage >= DrawnCoverage)
                ball.At(x, y) = sample.colour;
        }
    }
    return ball;
}

} // namespace artgen
