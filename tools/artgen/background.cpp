#include "background.h"

#include "backdrop.h"
#include "house_style.h"
#include "stage_frame.h"

namespace artgen {

namespace {

constexpr const char* kTitle = "KAVRIN";
constexpr int kTitleTop = 8;

} // namespace

Canvas MakeBackground() {
    Canvas canvas(kScreenWidth, kScreenHeight);
    PaintBackdrop(canvas);
    PaintStageFrame(canvas);
    const ChromeStyle style = TitleStyle();
    const int x = (kScreenWidth - TextWidth(kTitle, style)) / 2;
    DrawChromeText(canvas, x, kTitleTop, kTitle, style, {0, 0, kScreenWidth, kScreenHeight});
    return canvas;
}

} // namespace artgen
