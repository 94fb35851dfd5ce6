/*
 * Turns notes into periods in the linear or Amiga table, and periods into frequencies kept within
 * MinFrequency..MaxFrequency.
 */
#include "periods.h"

#include "playback_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kavrin {

namespace {

// Period of note k at fine-tune 0: 1712 for C-4 (48), halving every octave.
std::int32_t AmigaNotePeriod(std::int32_t k) {
    // For k = 48: 2^((132 - 48) / 12) = 128, and 13.375 x 128 = 1712.
    return static_cast<std::int32_t>(13.375 * std::pow(2.0, (132 - k) / 12.0));
}

std::int32_t LimitFrequency(double hz) {
    // Clamping while still a double keeps the conversion to int32 within range.
    return static_cast<std::int32_t>(std::clamp<double>(hz, MinFrequency, MaxFrequency));
}

} // namespace

std::int32_t AmigaPeriod(std::int32_t note, std::int32_t finetune) {
    std::int32_t period = AmigaNotePeriod(note);
    // A negative finetune moves towards the next lower note's larger period; at note 0 there is
    // none, so the formula below runs with the negative value.
    if (finetune < 0 && note != 0)
        return period + (AmigaNotePeriod(note - 1) - period) * std::abs(finetune) / 128;
    return period - (period - AmigaNotePeriod(note + 1)) * finetune / 128;
}

std::int32_t NotePeriod(const Song& song, std::int32_t realNote, std::int32_t finetune) {
    if (UsesLinearFrequencies(song))
        return 7680 - 64 * realNote - finetune / 2;
    return AmigaPeriod(realNote, finetune);
}

std::int32_t PeriodFrequency(const Song& song, std::int32_t period, std::int32_t periodOffset) {
    if (UsesLinearFrequencies(song))
        return LimitFrequency(8363.0 * std::pow(2.0, (4608 - period + periodOffset) / 768.0));
    // The seed profile divides 14317056, not 8363 x 1712: C-4 plays at 8362 Hz in its table.
    std::int32_t clock = PlaysFt2(song) ? 8363 * 1712 : 14317056;
    std::int32_t divisor = period + periodOffset;
    // A zero divisor would divide by zero and plays at the highest frequency instead; a negative
    // one gives a negative quotient that is raised to MinFrequency.
    return LimitFrequency(divisor == 0 ? MaxFrequency : clock / divisor);
}

std::int32_t LimitPeriod(std::int64_t period) {
    // Taking 64 bits lets a slide's sum be computed without overflow and clamped before narrowing.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(period, -PeriodLimit, PeriodLimit));
}

} // namespace kavrin
