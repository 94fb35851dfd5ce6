// The video's colour conversion: RGB565 straight to BT.601 limited-range YUV 4:2:0.
#include "yuv_planes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr std::uint16_t Red = 0xF800, White = 0xFFFF, Black = 0x0000, Padding = 0x1234;

// Two 2 x 2 blocks in rows five pixels apart, the fifth pixel of each row outside the frame.
TEST(YuvPlanesTest, ConvertsEachPixelsLumaAndEachBlocksAveragedChroma) {
    const std::uint16_t pixels[] = {
        Red,   Red,   White, Black, Padding, //
        Black, Black, White, Black, Padding,
    };
    YuvPlanes planes;
    // Run twice: the kept buffers are written over, not added to.
    for (int run = 0; run < 2; ++run) {
        ConvertToYuv420({pixels, 4, 2, 5}, planes);
        EXPECT_EQ(planes.y, (std::vector<std::uint8_t>{82, 82, 235, 16, 16, 16, 235, 16}));
        // Half red, half black averages to red 128; white and black to grey 128, no colour.
        EXPECT_EQ(planes.u, (std::vector<std::uint8_t>{109, 128}));
        EXPECT_EQ(planes.v, (std::vector<std::uint8_t>{184, 128}));
    }
}

// The conversion pixel by pixel and block by block, with rounding and clamping written out:
// what the converter, eight lanes at a time, must give on every colour and at every edge.
YuvPlanes ReferenceConversion(const std::vector<std::uint16_t>& pixels, int width, int height,
                              int pitch) {
    struct Colour {
        int r, g, b;
    };
    auto colourAt = [&](int x, int y) {
        const unsigned pixel = pixels[static_cast<std::size_t>(y) * pitch + x];
        const unsigned r = pixel >> 11, g = pixel >> 5 & 0x3F, b = pixel & 0x1F;
        return Colour{static_cast<int>(r << 3 | r >> 2), static_cast<int>(g << 2 | g >> 4),
                      static_cast<int>(b << 3 | b >> 2)};
    };
    auto byte = [](int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); };
    YuvPlanes planes;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Colour c = colourAt(x, y);
            planes.y.push_back(byte(((66 * c.r + 129 * c.g + 25 * c.b + 128) >> 8) + 16));
        }
    for (int y = 0; y + 1 < height; y += 2)
        for (int x = 0; x + 1 < width; x += 2) {
            Colour sum{0, 0, 0};
            for (Colour c :
                 {colourAt(x, y), colourAt(x + 1, y), colourAt(x, y + 1), colourAt(x + 1, y + 1)})
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
            const Colour c{(sum.r + 2) / 4, (sum.g + 2) / 4, (sum.b + 2) / 4};
            planes.u.push_back(byte(((-38 * c.r - 74 * c.g + 112 * c.b + 128) >> 8) + 128));
            planes.v.push_back(byte(((112 * c.r - 94 * c.g - 18 * c.b + 128) >> 8) + 128));
        }
    return planes;
}

// Every RGB565 colour once (a 256 x 256 frame), then scattered colours in frames whose widths
// and heights leave a part of a step, an odd column or an odd row over.
TEST(YuvPlanesTest, EveryColourAndEveryEdgeConvertAsPixelByPixel) {
    struct Case {
        int width, height, pitch;
    };
    for (const Case& frame : {Case{256, 256, 256}, Case{640, 6, 648}, Case{37, 5, 40},
                              Case{18, 3, 18}, Case{3, 1, 4}}) {
        SCOPED_TRACE(::testing::Message() << frame.width << " x " << frame.height);
        std::vector<std::uint16_t> pixels(static_cast<std::size_t>(frame.pitch) * frame.height);
        std::uint32_t seed = 12345;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            seed = seed * 1664525 + 1013904223;
            pixels[i] = frame.width == 256 ? static_cast<std::uint16_t>(i)
                                           : static_cast<std::uint16_t>(seed >> 16);
        }
        YuvPlanes planes;
        ConvertToYuv420({pixels.data(), frame.width, frame.height, frame.pitch}, planes);
        const YuvPlanes expected =
            ReferenceConversion(pixels, frame.width, frame.height, frame.pitch);
        EXPECT_EQ(planes.y, expected.y);
        EXPECT_EQ(planes.u, expected.u);
        EXPECT_EQ(planes.v, expected.v);
    }
}

// Planes kept from frame to frame convert only the steps that changed: after every frame of a
// sequence they must be those of the whole frame converted pixel by pixel. The changes fall inside
// a step, on a single pixel at either edge, in a part of a step and on a last odd row; a new size
// follows.
TEST(YuvPlanesTest, FramesConvertedOneAfterAnotherGiveTheWholeConversion) {
    struct Change {
        int width, height, pitch;
        int x, y, count; // a run of pixels set to the next colours
    };
    const Change sequence[] = {
        {37, 5, 40, 0, 0, 37 * 5},  {37, 5, 40, 20, 1, 1},  {37, 5, 40, 0, 2, 1},
        {37, 5, 40, 36, 3, 1},      {37, 5, 40, 33, 0, 3},  {37, 5, 40, 5, 4, 30},
        {37, 5, 40, 15, 1, 2},      {37, 5, 40, 0, 0, 0},   {36, 4, 40, 0, 0, 0},
        {640, 6, 648, 300, 4, 400}, {640, 6, 648, 0, 0, 0},
    };
    std::vector<std::uint16_t> pixels(648 * 6, Black);
    std::uint32_t seed = 99;
    YuvPlanes planes;
    for (const Change& change : sequence) {
        SCOPED_TRACE(::testing::Message()
                     << change.width << " x " << change.height << ", " << change.count << " at "
                     << change.x << ", " << change.y);
        for (int i = 0; i < change.count; ++i) {
            seed = seed * 1664525 + 1013904223;
            const int x = (change.x + i) % change.width;
            const int y = change.y + (change.x + i) / change.width;
            pixels[static_cast<std::size_t>(y) * change.pitch + x] =
                static_cast<std::uint16_t>(seed >> 16);
        }
        const platform::Frame frame{pixels.data(), change.width, change.height, change.pitch};
        ConvertToYuv420(frame, planes);
        const YuvPlanes expected =
            ReferenceConversion(pixels, change.width, change.height, change.pitch);
        EXPECT_EQ(planes.y, expected.y);
        EXPECT_EQ(planes.u, expected.u);
        EXPECT_EQ(planes.v, expected.v);
    }
}

} // namespace
