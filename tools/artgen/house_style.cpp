#include "tools/artgen/house_style.h"

namespace artgen {

namespace {

// Sky above a dark horizon, warm metal below: the classic chrome.
std::vector<GradientStop> ChromeFace() {
    return {
        {0.00f, {245, 252, 255}}, {0.40f, {90, 160, 245}},  {0.47f, {30, 36, 120}},
        {0.50f, {255, 215, 170}}, {0.72f, {250, 110, 170}}, {1.00f, {130, 40, 170}},
        {1.40f, {80, 24, 130}},
    };
}

} // namespace

ChromeStyle LetterStyle() {
    ChromeStyle style;
    style.columnWidth = 3;
    style.rowHeight = 2;
    style.letterGap = 3;
    style.face = ChromeFace();
    style.outline = {28, 14, 70};
    style.shadow = {14, 8, 40};
    style.dropShadow = false;
    return style;
}

ChromeStyle TitleStyle() {
    ChromeStyle style;
    style.smoothingPasses = 1;
    style.columnWidth = 4;
    style.rowHeight = 3;
    style.letterGap = 8;
    style.face = ChromeFace();
    style.outline = {28, 14, 70};
    style.shadow = {14, 8, 40};
    style.dropShadow = true;
    return style;
}

} // namespace artgen
