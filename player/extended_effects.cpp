/*
 * Carries out the E effect's sub-commands, chosen by the parameter's high nibble, with the low
 * nibble as their value. ApplyExtendedRowEffect acts on a row's tick 0 and ApplyExtendedTickEffect
 * on its later ticks. Fine slides change period or volume once, set the matching updateFlags bit,
 * and keep a memory for each direction. Pattern loop and pattern delay act on the Song's nextRow
 * and rowRepeats, while note cut and retrigger act on the channel alone.
 */
#include "extended_effects.h"

#include "format/xm_effects.h"
#include "periods.h"

#include <algorithm>

namespace kavrin {

namespace {

using enum format::xm::ExtendedCommand;

// E1x and E2x keep memories of their own, as EAx and EBx do.
void FinePortamento(MusicChannel& channel, std::uint8_t& memory, std::int32_t x,
                    std::int32_t direction) {
    // A value of 0 reuses the last nonzero one, so E10 repeats the previous E1x.
    if (x != 0)
        memory = static_cast<std::uint8_t>(x);
    // The step is four period units per memory unit. E13 on period 1000 stores 3 and gives 1000 -
    // 12 = 988, which LimitPeriod then bounds.
    channel.period = LimitPeriod(std::int64_t{channel.period} + direction * 4 * memory);
    channel.updateFlags |= FrequencyChanged;
}

void FineVolumeSlide(MusicChannel& channel, std::uint8_t& memory, std::int32_t x,
                     std::int32_t direction) {
    if (x != 0)
        memory = static_cast<std::uint8_t>(x);
    // Clamped to 0..64. With volume 62, EA5 gives 64 and not 67.
    channel.volume = std::clamp(channel.volume + direction * memory, 0, 64);
    channel.updateFlags |= VolumeChanged;
}

// E60 marks the loop's first row; E6x plays the rows from there to here x more times.
void PatternLoop(Song& song, MusicChannel& channel, std::int32_t x) {
    // E60 only records the row and never jumps.
    if (x == 0) {
        channel.loopRow = static_cast<std::uint8_t>(song.row);
        return;
    }
    // The first E6x arms the count and jumps back. Each later pass decrements it, and at zero it
    // falls through. With E62 the hits go 2 (jump), 1 (jump), 0 (no jump), so the rows play three
    // times, and the count is left at 0 for the next loop.
    if (channel.loopCount == 0)
        channel.loopCount = static_cast<std::uint8_t>(x);
    else if (--channel.loopCount == 0)
        return;
    song.nextRow = channel.loopRow;
}

void CutNote(MusicChannel& channel) {
    channel.volume = 0;
    channel.updateFlags |= VolumeChanged;
}

} // namespace

void ApplyExtendedRowEffect(Song& song, MusicChannel& channel, std::uint8_t parameter) {
    std::int32_t x = parameter & 0x0f;
    switch (ExtendedCommandOf(parameter)) {
    case ExtendedFinePortamentoUp:
        FinePortamento(channel, channel.finePortaUp, x, -1);
        break;
    case ExtendedFinePortamentoDown:
        FinePortamento(channel, channel.finePortaDown, x, 1);
        break;
    case ExtendedGlissando:
        channel.glissando = x != 0;
        break;
    case ExtendedVibratoWaveform:
        channel.vibWaveform = static_cast<std::uint8_t>(x);
        break;
    case ExtendedTremoloWaveform:
        channel.tremWaveform = static_cast<std::uint8_t>(x);
        break;
    case ExtendedPatternLoop:
        PatternLoop(song, channel, x);
        break;
    case ExtendedFineVolumeUp:
        FineVolumeSlide(channel, channel.fineVolumeUp, x, 1);
        break;
    case ExtendedFineVolumeDown:
        FineVolumeSlide(channel, channel.fineVolumeDown, x, -1);
        break;
    case ExtendedNoteCut:
        // EC0 cuts at once. A nonzero x waits for tick x in ApplyExtendedTickEffect.
        if (x == 0)
            CutNote(channel);
        break;
    case ExtendedPatternDelay:
        // Counts the row's extra repeats. E3 asks for three more.
        song.rowRepeats = x;
        break;
    default: // E5x acts with the note (StartNote), EDx before the row (PlayCell)
        break;
    }
}

void ApplyExtendedTickEffect(const Song& song, MusicChannel& channel, std::uint8_t parameter) {
    std::int32_t x = parameter & 0x0f;
    switch (ExtendedCommandOf(parameter)) {
    case ExtendedRetrigger:
        // A value of 0 never retriggers, which also keeps the modulo off zero. E93 restarts the
        // sample on ticks 3, 6 and so on.
        if (x != 0 && song.tick % x == 0)
            channel.updateFlags |= StartSample;
        break;
    case ExtendedNoteCut:
        if (song.tick == x)
            CutNote(channel);
        break;
    default:
        break;
    }
}

} // namespace kavrin
