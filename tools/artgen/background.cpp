/*
 * Paints the full-screen background in layers: the backdrop, then the stage frame over it. The
 * title goes on top, centred horizontally at row 8 and clipped to the screen.
 */
#include "tools/artgen/background.h"

#include "tools/artgen/backdrop.h"
#include "tools/artgen/house_style.h"
#include "tools/artgen/stage_frame.h"

namespace artgen {

namespace {

constexpr const char* Title = "KAVRIN";
constexpr int TitleTop = 8;

} // namespace

Canvas MakeBackground() {
    Canvas canvas(ScreenWidth, ScreenHeight);
    PaintBackdrop(canvas);
    PaintStageFrame(canvas);
    const ChromeStyle style = TitleStyle();
    // Integer centring: an odd leftover column goes to the right.
    const int x = (ScreenWidth - TextWidth(Title, style)) / 2;
    DrawChromeText(canvas, x, TitleTop, Title, style, {0, 0, ScreenWidth, ScreenHeight});
    return canvas;
}

} // namespace artgen
