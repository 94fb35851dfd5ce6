#include "player/effects.h"

#include "player/engine.h"
#include "player/envelope.h"
#include "player/modulators.h"
#include "player/periods.h"
#include "player/song_position.h"

#include <algorithm>

namespace kavrin {

namespace {

// Effect memories take only non-zero parameters.
template <typename Memory> void Remember(Memory& memory, std::int32_t parameter) {
    if (parameter != 0)
        memory = static_cast<Memory>(parameter);
}

// Slides of volume, panning and global volume: up by the high nibble when it is set, otherwise
// down by the low nibble, within 0..limit.
std::int32_t SlideByNibbles(std::int32_t value, std::uint8_t memory, std::int32_t limit) {
    std::int32_t up = memory >> 4;
    std::int32_t down = memory & 0x0f;
    return up != 0 ? std::min(value + up, limit) : std::max(value - down, 0);
}

void SlideVolumeByMemory(MusicChannel& channel) {
    channel.volume = SlideByNibbles(channel.volume, channel.volumeSlide, 64);
    channel.updateFlags |= VolumeChanged;
}

void AimTonePortamento(MusicChannel& channel) {
    channel.portaTarget = channel.notePeriod;
    channel.updateFlags &= ~StartSample;
}

void SetSampleOffset(MusicChannel& channel, const Sample& sample, std::uint8_t parameter) {
    Remember(channel.sampleOffset, parameter);
    std::int64_t offset = std::int64_t{channel.sampleOffset} * 256;
    if (offset >= std::int64_t{sample.loopStart} + sample.loopLength) {
        channel.updateFlags &= ~StartSample;
        channel.updateFlags |= StopVoice;
        return;
    }
    channel.voice->startOffset = static_cast<std::int32_t>(offset);
}

void PositionJump(Song& song, std::uint8_t parameter, bool& positionJumped) {
    song.nextOrder = parameter < OrderCount(song) ? parameter : 0;
    song.nextRow = 0;
    positionJumped = true;
}

void PatternBreak(Song& song, std::uint8_t parameter, bool positionJumped) {
    std::int32_t row = 10 * (parameter >> 4) + (parameter & 0x0f);
    // Above 63 is row 0 whatever the next pattern's length (StartRow catches a shorter pattern).
    song.nextRow = row > 63 ? 0 : row;
    if (!positionJumped)
        song.nextOrder = song.orderPosition + 1;
    if (song.nextOrder >= OrderCount(song))
        song.nextOrder = 0;
}

void ExtraFinePortamento(MusicChannel& channel, std::uint8_t parameter) {
    std::int32_t y = parameter & 0x0f;
    switch (parameter >> 4) {
    case 1:
        Remember(channel.extraFineUp, y);
        channel.period = LimitPeriod(std::int64_t{channel.period} - channel.extraFineUp);
        break;
    case 2:
        Remember(channel.extraFineDown, y);
        channel.period = LimitPeriod(std::int64_t{channel.period} + channel.extraFineDown);
        break;
    default:
        break;
    }
}

void Arpeggio(const Song& song, MusicChannel& channel, const Sample& sample,
              std::uint8_t parameter) {
    const std::int32_t semitones[3] = {0, parameter >> 4, parameter & 0x0f};
    std::int32_t n = semitones[song.tick % 3];
    if (UsesLinearFrequencies(song))
        channel.periodOffset = 64 * n;
    else
        channel.periodOffset = AmigaPeriod(channel.realNote + n, sample.finetune) -
                               AmigaPeriod(channel.realNote, sample.finetune);
    channel.updateFlags |= FrequencyChanged;
}

std::int32_t RetrigVolume(std::uint8_t action, std::int32_t volume) {
    switch (action) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        return volume - (1 << (action - 1));
    case 6:
        return volume * 2 / 3;
    case 7:
        return volume / 2;
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
        return volume + (1 << (action - 9));
    case 14:
        return volume * 3 / 2;
    case 15:
        return volume * 2;
    default:
        return volume;
    }
}

void MultiRetrig(const Song& song, MusicChannel& channel) {
    if (channel.retrigInterval == 0 || song.tick % channel.retrigInterval != 0)
        return;
    // Action 0 restarts the sample without touching the volume.
    if (channel.retrigAction != 0) {
        channel.volume = std::clamp(RetrigVolume(channel.retrigAction, channel.volume), 0, 64);
        channel.updateFlags |= VolumeChanged;
    }
    channel.updateFlags |= StartSample;
}

} // namespace

void ApplyRowEffect(Song& song, MusicChannel& channel, const NoteCell& cell,
                    const Instrument& instrument, const Sample& sample, bool& positionJumped) {
    std::uint8_t parameter = cell.parameter;
    std::uint8_t x = parameter >> 4;
    std::uint8_t y = parameter & 0x0f;
    switch (cell.effect) {
    case EffectPortamentoUp:
        Remember(channel.portaUpSpeed, parameter);
        break;
    case EffectPortamentoDown:
        Remember(channel.portaDownSpeed, parameter);
        break;
    case EffectTonePortamento:
        Remember(channel.portaSpeed, parameter);
        AimTonePortamento(channel);
        break;
    case EffectVibrato:
        Remember(channel.vibSpeed, x);
        Remember(channel.vibDepth, y);
        ApplyVibrato(channel);
        break;
    case EffectTonePortamentoVolumeSlide:
        AimTonePortamento(channel);
        Remember(channel.volumeSlide, parameter);
        break;
    case EffectVibratoVolumeSlide:
        Remember(channel.volumeSlide, parameter);
        ApplyVibrato(channel);
        break;
    case EffectTremolo:
        Remember(channel.tremSpeed, x);
        Remember(channel.tremDepth, y);
        break;
    case EffectSetPanning:
        channel.panning = parameter;
        channel.updateFlags |= PanningChanged;
        break;
    case EffectSampleOffset:
        SetSampleOffset(channel, sample, parameter);
        break;
    case EffectVolumeSlide:
        Remember(channel.volumeSlide, parameter);
        break;
    case EffectPositionJump:
        PositionJump(song, parameter, positionJumped);
        break;
    case EffectSetVolume:
        channel.volume = std::min<std::int32_t>(parameter, 64);
        channel.updateFlags |= VolumeChanged;
        break;
    case EffectPatternBreak:
        PatternBreak(song, parameter, positionJumped);
        break;
    case EffectSetSpeed:
        if (parameter < 32)
            song.speed = parameter;
        else
            SetTempo(&song, parameter);
        break;
    case EffectSetGlobalVolume:
        song.globalVolume = std::min<std::int32_t>(parameter, 64);
        channel.updateFlags |= VolumeChanged;
        break;
    case EffectGlobalVolumeSlide:
        Remember(song.globalVolumeSlide, parameter);
        break;
    case EffectEnvelopePosition:
        if (instrument.volumeType & EnvelopeOn)
            SetEnvelopePosition(channel, instrument, parameter);
        break;
    case EffectPanningSlide:
        if (parameter != 0) {
            channel.panningSlide = parameter;
            channel.updateFlags |= PanningChanged;
        }
        break;
    case EffectMultiRetrig:
        if (parameter != 0) {
            channel.retrigAction = x;
            channel.retrigInterval = y;
        }
        break;
    case EffectTremor:
        if (parameter != 0) {
            channel.tremorOn = x + 1;
            channel.tremorOff = y + 1;
        }
        ApplyTremor(channel);
        break;
    case EffectExtraFinePortamento:
        ExtraFinePortamento(channel, parameter);
        break;
    default:
        break;
    }
}

void ApplyTickEffect(Song& song, MusicChannel& channel, const NoteCell& cell,
                     const Sample& sample) {
    switch (cell.effect) {
    case EffectArpeggio:
        if (cell.parameter != 0)
            Arpeggio(song, channel, sample, cell.parameter);
        break;
    case EffectPortamentoUp:
        // Up stops at period 56, down only at LimitPeriod's bound: as the player has always slid.
        channel.period = std::max(channel.period - 4 * channel.portaUpSpeed, 56);
        channel.updateFlags |= FrequencyChanged;
        break;
    case EffectPortamentoDown:
        channel.period = LimitPeriod(std::int64_t{channel.period} + 4 * channel.portaDownSpeed);
        channel.updateFlags |= FrequencyChanged;
        break;
    case EffectTonePortamento:
        TonePortamento(channel);
        break;
    case EffectVibrato:
        ApplyVibrato(channel);
        AdvanceVibrato(channel);
        break;
    case EffectTonePortamentoVolumeSlide:
        TonePortamento(channel);
        SlideVolumeByMemory(channel);
        break;
    case EffectVibratoVolumeSlide:
        ApplyVibrato(channel);
        AdvanceVibrato(channel);
        SlideVolumeByMemory(channel);
        break;
    case EffectTremolo:
        ApplyTremolo(channel);
        break;
    case EffectVolumeSlide:
        SlideVolumeByMemory(channel);
        break;
    case EffectGlobalVolumeSlide:
        // No flag: voices take the new level at their next volume update.
        song.globalVolume = SlideByNibbles(song.globalVolume, song.globalVolumeSlide, 64);
        break;
    case EffectPanningSlide:
        channel.panning = SlideByNibbles(channel.panning, channel.panningSlide, 255);
        channel.updateFlags |= PanningChanged;
        break;
    case EffectMultiRetrig:
        MultiRetrig(song, channel);
        break;
    case EffectTremor:
        ApplyTremor(channel);
        break;
    default:
        break;
    }
}

} // namespace kavrin
