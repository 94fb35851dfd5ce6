/*
 * Lists the credit strips by bitmap number, width and text. MakeCreditStrip renders one as centred
 * chrome text on a black canvas StripHeight rows tall, after checking that the measured text fits.
 */
#include "tools/artgen/credit_strips.h"

#include "tools/artgen/house_style.h"

#include <stdexcept>

namespace artgen {

const std::vector<CreditStrip>& CreditStrips() {
    static const std::vector<CreditStrip> strips = {
        {106, 314, "CODE: KAVRIN TEAM"},
        {103, 210, "GFX: ARTGEN"},
        {104, 136, "MUSIC:"},
        {105, 238, "KAVRIN PLAYER"},
    };
    return strips;
}

Canvas MakeCreditStrip(const CreditStrip& strip) {
    const ChromeStyle style = LetterStyle();
    const int width = TextWidth(strip.text, style);
    // Two pixels are reserved for the one-pixel outline on each side of the ink.
    if (width + 2 > strip.width)
        throw std::runtime_error("credit text (" + std::to_string(width) +
                                 " px) too wide for strip " + std::to_string(strip.resource) +
                                 ": " + strip.text);
    Canvas canvas(strip.width, StripHeight);
    // y = 1 leaves a row above for the outline. For example, a 200-pixel text on a 314-wide strip
    // starts its ink at x = 57.
    DrawChromeText(canvas, (strip.width - width) / 2, 1, strip.text, style,
                   {0, 0, strip.width, StripHeight});
    return canvas;
}

} // namespace artgen
