#include "tools/artgen/house_style.h"

namespace artgen {

namespace {

constexpr Colour Outline{28, 14, 70};
constexpr Colour Shadow{14, 8, 40};

// Sky above a dark horizon, warm metal below: the classic chrome.
std::vector<GradientStop> ChromeFace() {
    return {
        {0.00f, {245, 252, 255}}, {0.40f, {90, 160, 245}},  {0.47f, {30, 36, 120}},
        {0.50f, {255, 215, 170}}, {0.72f, {250, 110, 170}}, {1.00f, {130, 40, 170}},
        {1.40f, {80, 24, 130}},
    };
}

} // namespace

// 17 × 17 cells leave no room for a drop shadow.
ChromeStyle LetterStyle() {
    return {.columnWidth = 3,
            .rowHeight = 2,
            .letterGap = 3,
            .face = ChromeFace(),
            .outline = Outline,
            .shadow = Shadow};
}

ChromeStyle TitleStyle() {
    return {.smoothingPasses = 1,
            .bold = true,
            .columnWidth = 4,
            .rowHeight = 3,
            .letterGap = 8,
            .face = ChromeFace(),
            .outline = Outline,
            .shadow = Shadow,
            .dropShadow = true};
}

} // namespace artgen
