#include "volume_column.h"

#include "modulators.h"
#include "playback_profile.h"

#include <algorithm>

namespace kavrin {

namespace {

// Volume column panning slides are not clamped to 0..255 (the voice clamps the result); this
// wider bound lies where the voice's panning is saturated anyway and keeps the sum from
// overflowing.
constexpr std::int32_t PanningSlideLimit = 1 << 16;

void SlideVolume(MusicChannel& channel, std::int32_t change) {
    channel.volume = std::clamp(channel.volume + change, 0, 64);
    channel.updateFlags |= VolumeChanged;
}

// ft2 keeps the panning within 0..255.
void SlidePanning(MusicChannel& channel, std::int32_t change, const Song& song) {
    std::int32_t panning = channel.panning + change;
    channel.panning = PlaysFt2(song) ? std::clamp(panning, 0, 255)
                                     : std::clamp(panning, -PanningSlideLimit, PanningSlideLimit);
    channel.updateFlags |= PanningChanged;
}

// The slides 6y, 7y, Dy and Ey: on every tick of the row in the seed profile, on the later ticks
// only in ft2. Returns 1 for a slide.
bool SlideByVolumeColumn(MusicChannel& channel, std::uint8_t volumeColumn, const Song& song) {
    std::int32_t y = volumeColumn & 0x0f;
    switch (volumeColumn >> 4) {
    case 0x6:
        SlideVolume(channel, -y);
        return true;
    case 0x7:
        SlideVolume(channel, y);
        return true;
    case 0xD:
        SlidePanning(channel, -y, song);
        return true;
    case 0xE:
        SlidePanning(channel, y, song);
        return true;
    default:
        return false;
    }
}

bool IsSlide(std::uint8_t volumeColumn) {
    std::uint8_t command = volumeColumn >> 4;
    return command == 0x6 || command == 0x7 || command == 0xD || command == 0xE;
}

} // namespace

void ApplyVolumeColumn(MusicChannel& channel, std::uint8_t volumeColumn, const Song& song) {
    std::int32_t y = volumeColumn & 0x0f;
    if (volumeColumn >= 0x10 && volumeColumn <= 0x50) {
        channel.volume = volumeColumn - 0x10;
        channel.updateFlags |= VolumeChanged;
        return;
    }
    if (PlaysFt2(song) && IsSlide(volumeColumn))
        return;
    if (SlideByVolumeColumn(channel, volumeColumn, song))
        return;
    switch (volumeColumn >> 4) {
    case 0x8: // fine slides: this tick only
        SlideVolume(channel, -y);
        break;
    case 0x9:
        SlideVolume(channel, y);
        break;
    case 0xA:
        channel.vibSpeed = static_cast<std::uint8_t>(y);
        break;
    case 0xB:
        // The seed profile only takes the depth: its vibrato starts on the next tick. ft2 holds the
        // vibrato where it is, as effect 4 does on its first tick.
        channel.vibDepth = static_cast<std::uint8_t>(y);
        if (PlaysFt2(song))
            ApplyVibrato(channel, song);
        break;
    case 0xC:
        channel.panning = y * 16;
        channel.updateFlags |= PanningChanged;
        break;
    case 0xF:
        if (y != 0)
            channel.portaSpeed = static_cast<std::uint8_t>(y * 16);
        channel.portaTarget = channel.notePeriod;
        channel.updateFlags &= ~StartSample;
        break;
    default:
        break;
    }
}

void ApplyVolumeColumnTick(MusicChannel& channel, std::uint8_t volumeColumn, const Song& song) {
    if (SlideByVolumeColumn(channel, volumeColumn, song))
        return;
    switch (volumeColumn >> 4) {
    case 0xB:
        channel.vibDepth = static_cast<std::uint8_t>(volumeColumn & 0x0f);
        ApplyVibrato(channel, song);
        AdvanceVibrato(channel);
        break;
    case 0xF:
        TonePortamento(channel, song);
        break;
    default:
        break;
    }
}

} // namespace kavrin
