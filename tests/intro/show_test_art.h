// Pictures for the intro's tests, built in memory in colours that survive the conversion to RGB565
// exactly, so that a pixel read back from the screen says which picture (and which glyph) put it
// there; and a reader that finds the rectangles of one colour on a surface.
#pragma once

#include "platform/win32.h"
#include "recording_backend.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace testsupport {

// Each glyph cell of the test font is filled with its own colour.
std::uint16_t GlyphColour(int glyph);
// The 1-pixel lines between cells, and the cell's 18th column and row (never copied).
constexpr std::uint16_t GridLineColour = 0xF800;
constexpr std::uint16_t CellEdgeColour = 0xFFFF;

// A 24-bit packed DIB of one RGB565 colour per pixel.
std::vector<std::uint8_t> Dib(int width, int height,
                              const std::function<std::uint16_t(int x, int y)>& colour);

// The 320 x 200 font atlas: 16 x 6 glyphs of 18 x 18 on a 19-pixel grid from (1, 1).
std::vector<std::uint8_t> FontAtlasDib();

// A credit strip: its left column in StripEdgeColour, the rest in StripColour(bitmap).
constexpr std::uint16_t StripEdgeColour = 0x07E0;
std::uint16_t StripColour(int bitmap);
std::vector<std::uint8_t> StripDib(int bitmap, int width);

// The 24 x 24 ball: its top-left and bottom-right pixels marked.
constexpr std::uint16_t BallColour = 0x001F;
constexpr std::uint16_t BallTopLeftColour = 0x0010;
constexpr std::uint16_t BallBottomRightColour = 0x0008;
std::vector<std::uint8_t> BallDib();

// A rectangle of one colour found on a surface (cut where the surface's edge cut it).
struct Rectangle {
    int x;
    int y;
    int width;
    int height;
    std::uint16_t colour;
    bool operator==(const Rectangle&) const = default;
};

// A copy of a 16-bit surface's pixels, as a presented frame would be recorded.
RecordedFrame Snapshot(IDirectDrawSurface4* surface);

// The RGB565 value at (x, y); 0 outside the picture.
std::uint16_t ColourAt(const RecordedFrame& picture, int x, int y);

// Every rectangle of a non-zero colour in the picture, found by its top-left corner, in reading
// order. Rectangles of one colour that touch are not told apart; the tests keep them apart.
std::vector<Rectangle> RectanglesOn(const RecordedFrame& picture);

} // namespace testsupport
