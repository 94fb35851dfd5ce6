/*
 * Builds the intro tests' pictures pixel by pixel from RGB565 values and packs each one as a
 * 24-bit DIB through PackedDib24, widening every value with Rgb888 on the way. Glyph and strip
 * colours carry their glyph or bitmap number in their low bits and set a high bit, so none of them
 * is 0, the value the readers treat as empty. Snapshot copies a 16-bit surface into a
 * RecordedFrame in row order, and ColourAt reads that frame, giving 0 outside its bounds.
 * RectanglesOn scans the frame through ColourAt, so the picture's edges count as empty neighbours.
 */
#include "show_test_art.h"

#include "platform/testing/ddraw_checks.h"
#include "test_bitmaps.h"

namespace testsupport {

namespace {

constexpr int GlyphSize = 18;
constexpr int GlyphPitch = GlyphSize + 1;
constexpr int GlyphColumns = 16;
constexpr int GlyphRows = 6;

// The 8-bit colour whose conversion to RGB565 gives `value` back.
std::uint32_t Rgb888(std::uint16_t value) {
    // Each field moves to the top of its byte with zero low bits, so keeping the top 5, 6 and 5
    // bits returns it: 0xF800 becomes 0xF80000.
    std::uint32_t red = (value >> 11 & 0x1F) << 3;
    std::uint32_t green = (value >> 5 & 0x3F) << 2;
    std::uint32_t blue = (value & 0x1F) << 3;
    return red << 16 | green << 8 | blue;
}

std::uint16_t FontPixel(int x, int y) {
    // Cells start at 1 on a 19-pixel pitch: x 20 gives column 1 at offset 0, and x 19 gives column
    // 0 at offset 18, a grid line.
    int column = (x - 1) / GlyphPitch, inCellX = (x - 1) % GlyphPitch;
    int row = (y - 1) / GlyphPitch, inCellY = (y - 1) % GlyphPitch;
    if (x == 0 || y == 0 || inCellX == GlyphSize || inCellY == GlyphSize)
        return GridLineColour;
    // Beyond the 16 x 6 cells, from x 305 or from y 115, the atlas is 0.
    if (column >= GlyphColumns || row >= GlyphRows)
        return 0;
    if (inCellX == GlyphSize - 1 || inCellY == GlyphSize - 1)
        return CellEdgeColour;
    return GlyphColour(row * GlyphColumns + column);
}

std::uint16_t BallPixel(int x, int y) {
    if (x == 0 && y == 0)
        return BallTopLeftColour;
    if (x == 23 && y == 23)
        return BallBottomRightColour;
    return BallColour;
}

} // namespace

std::uint16_t GlyphColour(int glyph) {
    // Adding 1 keeps glyph 0 away from 0x8000: glyphs 0 to 95 give 0x8001 to 0x8060, none equal to
    // the grid or edge colours.
    return static_cast<std::uint16_t>(0x8000 | (glyph + 1));
}

std::uint16_t StripColour(int bitmap) {
    // Bitmaps 103 to 106 give 0x4067 to 0x406A, without the 0x8000 bit that the glyph colours
    // carry.
    return static_cast<std::uint16_t>(0x4000 | bitmap);
}

std::vector<std::uint8_t> Dib(int width, int height,
                              const std::function<std::uint16_t(int x, int y)>& colour) {
    return PackedDib24(width, height, [colour](int x, int y) { return Rgb888(colour(x, y)); });
}

std::vector<std::uint8_t> FontAtlasDib() {
    return Dib(320, 200, FontPixel);
}

std::vector<std::uint8_t> StripDib(int bitmap, int width) {
    return Dib(width, 18,
               [bitmap](int x, int) { return x == 0 ? StripEdgeColour : StripColour(bitmap); });
}

std::vector<std::uint8_t> BallDib() {
    return Dib(24, 24, BallPixel);
}

RecordedFrame Snapshot(IDirectDrawSurface4* surface) {
    const auto pixels = platform::testing::SurfaceContents(surface);
    RecordedFrame picture{pixels.width, pixels.height, {}};
    for (int y = 0; y < pixels.height; ++y) {
        const BYTE* row = pixels.bytes + y * pixels.pitch;
        for (int x = 0; x < pixels.width; ++x)
            picture.pixels.push_back(static_cast<std::uint16_t>(row[2 * x] | row[2 * x + 1] << 8));
    }
    return picture;
}

std::uint16_t ColourAt(const RecordedFrame& picture, int x, int y) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
        return 0;
    return picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
}

std::vector<Rectangle> RectanglesOn(const RecordedFrame& picture) {
    std::vector<Rectangle> found;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            std::uint16_t colour = ColourAt(picture, x, y);
            // A pixel starts a rectangle only when neither its left nor its upper neighbour shares
            // its colour. The width is then measured along its top row and the height down its
            // left column, so a shape that is not a rectangle is reported by those two edges
            // alone.
            if (colour == 0 || ColourAt(picture, x - 1, y) == colour ||
                ColourAt(picture, x, y - 1) == colour)
                continue;
            Rectangle rectangle = {x, y, 0, 0, colour};
            while (ColourAt(picture, x + rectangle.width, y) == colour)
                ++rectangle.width;
            while (ColourAt(picture, x, y + rectangle.height) == colour)
                ++rectangle.height;
            found.push_back(rectangle);
        }
    }
    return found;
}

} // namespace testsupport
