// One frame's display work as the intro does it: clear the back buffer, 54 keyed ball blits,
// the keyed full-screen background, 37 keyed glyph blits, and the flip (to a screen that
// discards it); and one keyed ball blit on its own.
#include "display/display_device.h"
#include "display/image_surface.h"
#include "display/sprite_image.h"

#include "platform/headless_backend.h"
#include "platform/testing/ddraw_checks.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

namespace {

// Pseudo-random RGB565 pixels, about a quarter of them 0 (transparent).
void FillPicture(IDirectDrawSurface4* surface, unsigned seed) {
    const auto pixels = platform::testing::SurfaceContents(surface);
    for (int y = 0; y < pixels.height; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(pixels.bytes + y * pixels.pitch);
        for (int x = 0; x < pixels.width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const std::uint16_t value = static_cast<std::uint16_t>(seed >> 16);
            row[x] = (seed >> 30) == 0 ? 0 : value;
        }
    }
}

// A 640x480 16-bit display on the headless backend, which discards what is shown, clipped to the
// screen. Skips the benchmark and returns false when it cannot be made.
bool SetUpDisplay(benchmark::State& state, DisplayDevice& display) {
    platform::UseBackend(platform::HeadlessBackend());
    const HWND window = reinterpret_cast<HWND>(0x10);
    if (!display.Init(window, 640, 480, 16, 0)) {
        state.SkipWithError("display set-up failed");
        return false;
    }
    const RECT screen = {0, 0, 640, 480};
    display.SetClipRects(1, &screen);
    return true;
}

void BM_DisplayFrame(benchmark::State& state) {
    DisplayDevice display;
    if (!SetUpDisplay(state, display))
        return;

    ImageSurface background;
    SpriteImage ball;
    ImageSurface font;
    background.Create(display.directDraw, 640, 480, DDSCAPS_SYSTEMMEMORY);
    ball.Create(display.directDraw, 24, 24, DDSCAPS_VIDEOMEMORY);
    font.Create(display.directDraw, 320, 200, DDSCAPS_VIDEOMEMORY);
    FillPicture(background.surface, 1);
    FillPicture(ball.surface, 2);
    FillPicture(font.surface, 3);

    float swarmTime = 0.0f;
    for (auto _ : state) {
        display.Clear(0);
        for (int i = 0; i < 108; i += 2) {
            const int x =
                static_cast<int>(std::sin((i + swarmTime) * 0.14235) * 180.0 + 320.0 - 12);
            const int y = static_cast<int>(std::sin((i + swarmTime) * 0.0349) * 150.0 + 240.0 - 12);
            ball.Blit(display, x, y, 24, 24, 0, 0);
        }
        swarmTime += 0.2f;
        background.Blit(display, 0, 0, 640, 480, 0, 0);
        for (int c = 0; c < 37; ++c) {
            const int x = 638 - 18 * c;
            const int y = static_cast<int>(240 + 44.0 * std::sin(x * 0.01));
            font.Blit(display, x, y, 17, 17, 19 * (c % 16), 19 * (c % 6));
        }
        display.Present();
    }

    font.Release();
    ball.Release();
    background.Release();
    display.Release();
}
BENCHMARK(BM_DisplayFrame)->Unit(benchmark::kMicrosecond);

// One keyed 24x24 ball blit: the smallest call the frame makes, where a fixed cost per call shows.
void BM_KeyedBallBlit(benchmark::State& state) {
    DisplayDevice display;
    if (!SetUpDisplay(state, display))
        return;
    SpriteImage ball;
    ball.Create(display.directDraw, 24, 24, DDSCAPS_VIDEOMEMORY);
    FillPicture(ball.surface, 2);

    int x = 0;
    for (auto _ : state) {
        ball.Blit(display, x, 200, 24, 24, 0, 0);
        x = (x + 7) % 600;
    }

    ball.Release();
    display.Release();
}
BENCHMARK(BM_KeyedBallBlit)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
