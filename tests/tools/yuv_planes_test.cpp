// The video's colour conversion: RGB565 straight to BT.601 limited-range YUV 4:2:0.
#include "yuv_planes.h"

#include <gtest/gtest.h>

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

} // namespace
