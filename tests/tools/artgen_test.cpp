/*
 * Runs the art generator once for the whole suite and checks its output. The committed files must
 * match it byte for byte, and each bitmap must have its size at 8 bits per pixel. No painted
 * colour may turn into the colour key by accident, and the key must show through the background
 * where the balls and scroller go. Each printable font glyph must keep its ink inside the part
 * that is copied.
 */
#include "art_set.h"
#include "font_atlas.h"
#include "format/little_endian.h"
#include "stage_frame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

namespace {

using artgen::Bytes;
using artgen::Rgb8;

// Just enough of an 8-bit BMP reader to look at what the generator wrote.
struct Bitmap {
    int width = 0, height = 0, bitsPerPixel = 0;
    std::vector<Rgb8> palette;
    std::vector<uint8_t> indices; // top row first

    Rgb8 At(int x, int y) const { return palette[indices[static_cast<size_t>(y) * width + x]]; }
};

uint32_t U32(const Bytes& bytes, size_t at) {
    return format::LoadU32(&bytes.at(at));
}

// Reads the 14-byte file header and 40-byte info header: width at 18, height at 22, the low byte
// of the bit count at 28, then 256 palette entries stored blue, green, red, unused from offset 54.
// Rows are padded to four bytes and stored bottom-up from the data offset at 10. So a width of 210
// reads rows 212 bytes apart, and top row y comes from stored row height-1-y.
Bitmap Decode(const Bytes& bytes) {
    Bitmap bitmap;
    bitmap.width = static_cast<int>(U32(bytes, 18));
    bitmap.height = static_cast<int>(U32(bytes, 22));
    bitmap.bitsPerPixel = bytes[28];
    for (size_t entry = 54; entry < 54 + 256 * 4; entry += 4)
        bitmap.palette.push_back({bytes[entry + 2], bytes[entry + 1], bytes[entry]});
    const size_t stride = (static_cast<size_t>(bitmap.width) + 3) & ~size_t{3};
    for (int y = 0; y < bitmap.height; ++y) {
        const size_t row = U32(bytes, 10) + stride * static_cast<size_t>(bitmap.height - 1 - y);
        bitmap.indices.insert(bitmap.indices.end(), bytes.begin() + row,
                              bytes.begin() + row + bitmap.width);
    }
    return bitmap;
}

class ArtSetTest : public ::testing::Test {
  protected:
    // gtest calls this once before the suite's first test, so the art set is made once and every
    // test reads the same files map.
    static void SetUpTestSuite() {
        for (artgen::ArtFile& file : artgen::MakeArtSet())
            files[file.name] = std::move(file.bytes);
    }
    // at() throws for a name the generator did not make, which fails the test.
    static const Bytes& File(const std::string& name) { return files.at(name); }
    static Bitmap Picture(const std::string& name) { return Decode(File(name)); }

    static std::map<std::string, Bytes> files;
};

std::map<std::string, Bytes> ArtSetTest::files;

TEST_F(ArtSetTest, CommittedArtIsWhatTheGeneratorMakes) {
    for (const auto& [name, bytes] : files) {
        std::ifstream in(std::string(ART_DIR) + "/" + name, std::ios::binary);
        const Bytes committed{std::istreambuf_iterator<char>(in), {}};
        // A missing committed file reads as empty, so it fails here too.
        EXPECT_TRUE(committed == bytes) << name << " is stale: run artgen resources/art";
    }
}

TEST_F(ArtSetTest, BitmapsHaveTheirSizesAtEightBitsPerPixel) {
    const std::map<std::string, std::pair<int, int>> sizes = {
        {"background.bmp", {640, 480}}, {"font.bmp", {320, 200}},
        {"credits-103.bmp", {210, 18}}, {"credits-104.bmp", {136, 18}},
        {"credits-105.bmp", {238, 18}}, {"credits-106.bmp", {314, 18}},
        {"ball.bmp", {24, 24}},
    };
    for (const auto& [name, size] : sizes) {
        const Bitmap bitmap = Picture(name);
        EXPECT_EQ(bitmap.width, size.first) << name;
        EXPECT_EQ(bitmap.height, size.second) << name;
        EXPECT_EQ(bitmap.bitsPerPixel, 8) << name;
        // The file-size field at offset 2 must equal the number of bytes actually made.
        EXPECT_EQ(U32(File(name), 2), File(name).size()) << name;
    }
}

// A painted pixel that the 16-bit colour key would swallow leaves a hole in the picture.
TEST_F(ArtSetTest, OnlyExactBlackIsKeyedOut) {
    for (const auto& [name, bytes] : files) {
        if (!name.ends_with(".bmp"))
            continue;
        const Bitmap bitmap = Picture(name);
        for (uint8_t index : bitmap.indices) {
            const Rgb8 colour = bitmap.palette[index];
            ASSERT_TRUE(colour == Rgb8{} || !artgen::ConvertsToKey(colour)) << name;
        }
    }
}

TEST_F(ArtSetTest, BackgroundIsSeeThroughWhereBallsAndScrollerGo) {
    const Bitmap background = Picture("background.bmp");
    // A Rect runs from left and top up to, but not including, right and bottom. Every pixel inside
    // must turn into the key.
    for (artgen::Rect area : {artgen::BallArea, artgen::ScrollerBand})
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                ASSERT_TRUE(artgen::ConvertsToKey(background.At(x, y))) << x << ", " << y;
}

TEST_F(ArtSetTest, FontHasInkForEveryPrintableCodeInsideTheCopiedPart) {
    const Bitmap font = Picture("font.bmp");
    for (int code = 32; code <= 127; ++code) {
        const int k = code - 32;
        // Cells start one pixel in, so code 32 (k=0) has its cell at (1,1). The scan covers a
        // CellPitch square starting one pixel up and left of that, and ink counts as inside only
        // within the VisibleGlyphSize square.
        const int cellX = 1 + artgen::CellPitch * (k % artgen::AtlasColumns);
        const int cellY = 1 + artgen::CellPitch * (k / artgen::AtlasColumns);
        int inkInside = 0, inkOutside = 0;
        for (int y = cellY - 1; y < cellY + artgen::CellPitch - 1; ++y) {
            for (int x = cellX - 1; x < cellX + artgen::CellPitch - 1; ++x) {
                const bool inside = x >= cellX && y >= cellY &&
                                    x < cellX + artgen::VisibleGlyphSize &&
                                    y < cellY + artgen::VisibleGlyphSize;
                const bool ink = !artgen::ConvertsToKey(font.At(x, y));
                (inside ? inkInside : inkOutside) += ink;
            }
        }
        // Only the space may have no ink.
        EXPECT_EQ(inkInside > 0, code != ' ') << "code " << code;
        EXPECT_EQ(inkOutside, 0) << "code " << code;
    }
}

} // namespace
