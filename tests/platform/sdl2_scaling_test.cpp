// The SDL2 backend's scaling modes, drawn by SDL's software renderer into a picture of a screen's
// size and read back pixel by pixel.
#include "sdl2_scaling.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

// The size of the picture that is drawn; every expected rectangle below is scaled from it.
constexpr int PictureWidth = 640;
constexpr int PictureHeight = 480;

// One-pixel stripes of two colours, so every source column can be told from its neighbours.
std::uint32_t SourceColour(int x) {
    // In ARGB8888 these are opaque white and opaque blue.
    return x % 2 == 0 ? 0xFFFFFFFFu : 0xFF0000FFu;
}

struct Screen {
    std::vector<std::uint32_t> pixels;
    int width;
    int height;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Screen Draw(int width, int height, platform::ScaleMode mode) {
    // Filled with a non-black value, so border pixels read as black only where the scaler painted
    // them.
    Screen screen{std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0x12345678),
                  width, height};
    // The surface wraps screen.pixels, so the software renderer draws straight into the vector
    // that is returned.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        screen.pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* picture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                          PictureWidth, PictureHeight);
    std::vector<std::uint32_t> source(PictureWidth * PictureHeight);
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            source[y * PictureWidth + x] = SourceColour(x);
    SDL_UpdateTexture(picture, nullptr, source.data(), PictureWidth * 4);
    SDL_Texture* prescaled = nullptr;
    // DrawScaled can hand back an intermediate texture through prescaled; the caller destroys it.
    platform::DrawScaled(renderer, picture, PictureWidth, PictureHeight, mode, prescaled);
    if (prescaled != nullptr)
        SDL_DestroyTexture(prescaled);
    // Textures are destroyed before their renderer, and the renderer before the surface it draws
    // into.
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return screen;
}

bool IsBlack(std::uint32_t pixel) {
    return (pixel & 0xFFFFFF) == 0;
}

// The widths of the runs of equal pixels along a row inside the picture.
std::set<int> RunWidths(const Screen& screen, const SDL_Rect& rect, int y) {
    std::set<int> widths;
    int run = 1;
    // The run still open at the right edge is never inserted, so only runs that end inside the row
    // count.
    for (int x = rect.x + 1; x < rect.x + rect.w; ++x) {
        if (screen.At(x, y) == screen.At(x - 1, y)) {
            ++run;
            continue;
        }
        widths.insert(run);
        run = 1;
    }
    return widths;
}

TEST(Sdl2ScalingTest, PlacesThePictureByModeAndScreen) {
    struct Case {
        int width, height;
        platform::ScaleMode mode;
        SDL_Rect expected;
    };
    using platform::ScaleMode;
    // Integer takes the largest whole factor that fits: on 1366x768, min(1366/640, 768/480) = 1,
    // so 640x480 at ((1366-640)/2, (768-480)/2) = (363, 144). Sharp and Nearest fit by height
    // here: 768/480 = 1.6 gives 1024 wide at 171. Shrinking to 320x200 gives 640*200/480 = 266
    // wide at 27.
    const Case cases[] = {
        {1366, 768, ScaleMode::Integer, {363, 144, 640, 480}},
        {1920, 1080, ScaleMode::Integer, {320, 60, 1280, 960}},
        {1280, 960, ScaleMode::Integer, {0, 0, 1280, 960}},
        {1366, 768, ScaleMode::Sharp, {171, 0, 1024, 768}},
        {1920, 1080, ScaleMode::Nearest, {240, 0, 1440, 1080}},
        // Smaller than the picture: shrunk to fit in every mode.
        {320, 200, ScaleMode::Integer, {27, 0, 266, 200}},
    };
    for (const Case& c : cases) {
        SDL_Rect rect =
            platform::PictureRect(c.width, c.height, PictureWidth, PictureHeight, c.mode);
        EXPECT_TRUE(SDL_RectEquals(&rect, &c.expected))
            << c.width << "x" << c.height << " mode " << static_cast<int>(c.mode);
    }
}

TEST(Sdl2ScalingTest, IntegerScalingGivesEvenPixelsInsideBlackBorders) {
    Screen screen = Draw(1920, 1080, platform::ScaleMode::Integer);
    SDL_Rect rect = {320, 60, 1280, 960};
    // Rows 0 and 59 lie above the picture and rows 1020 and 1079 below it, since 60 + 960 = 1020.
    for (int y : {0, 59, 1020, 1079})
        for (int x = 0; x < screen.width; x += 7)
            EXPECT_TRUE(IsBlack(screen.At(x, y))) << x << "," << y;
    // Columns 319 and 1600 are the nearest ones outside each side, since 320 + 1280 = 1600.
    for (int x : {0, 319, 1600, 1919})
        EXPECT_TRUE(IsBlack(screen.At(x, 500))) << x;
    for (int x = 0; x < rect.w; ++x)
        ASSERT_EQ(screen.At(rect.x + x, 500) | 0xFF000000u, SourceColour(x / 2)) << x;
}

TEST(Sdl2ScalingTest, NearestGivesUnevenPixelsAndSharpSmoothsOnlyTheLastStep) {
    SDL_Rect rect = {171, 0, 1024, 768};
    Screen nearest = Draw(1366, 768, platform::ScaleMode::Nearest);
    // At 1.6 times, each source column becomes one or two screen columns and never a blend.
    EXPECT_EQ(RunWidths(nearest, rect, 400), (std::set<int>{1, 2}));

    // 1.6 times: whole pixels to 1x, then a smooth step, so colours between the stripes' appear.
    Screen sharp = Draw(1366, 768, platform::ScaleMode::Sharp);
    std::set<std::uint32_t> colours;
    for (int x = rect.x; x < rect.x + rect.w; ++x)
        colours.insert(sharp.At(x, 400) | 0xFF000000u);
    // More than the two stripe colours shows that the last step blended.
    EXPECT_GT(colours.size(), 2u);
    // Columns 170 and 1195 sit just outside 171..1194, so the picture does not bleed into the
    // border.
    EXPECT_TRUE(IsBlack(sharp.At(170, 400)));
    EXPECT_TRUE(IsBlack(sharp.At(1195, 400)));
}

} // namespace
