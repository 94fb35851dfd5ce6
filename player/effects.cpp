/*
 * Carries out the pattern effects on a music channel and, for jumps, speed and global volume, on
 * the Song. ApplyRowEffect runs on a row's first tick: it mostly stores the cell's parameter in
 * the channel's effect memories and does the one-shot actions. ApplyTickEffect runs on the row's
 * later ticks and applies the continuing slides and waves from those memories. Both report their
 * changes by setting bits in the channel's updateFlags, which the voice update reads after the
 * effect. PlaysFt2 chooses between ft2 behaviour and the seed profile's in many cases.
 * positionJumped is shared across one row's channels, so a pattern break can keep a position
 * jump's order.
 */
#include "effects.h"

#include "engine.h"
#include "envelope.h"
#include "extended_effects.h"
#include "modulators.h"
#include "periods.h"
#include "playback_profile.h"
#include "song_position.h"

#include <algorithm>

namespace kavrin {

namespace {

// Effect memories take only non-zero parameters.
template <typename Memory> void Remember(Memory& memory, std::int32_t parameter) {
    // A zero parameter means "use the last value", so the memory keeps what it held: after a slide
    // of 0x23, a slide of 00 slides by 0x23 again.
    if (parameter != 0)
        memory = static_cast<Memory>(parameter);
}

// Slides of volume, panning and global volume: up by the high nibble when it is set, otherwise
// down by the low nibble, within 0..limit.
std::int32_t SlideByNibbles(std::int32_t value, std::uint8_t memory, std::int32_t limit) {
    // When both nibbles are set, only the high one counts. Memory 0x30 at 62 gives min(65, 64) =
    // 64; memory 0x05 at 3 gives max(-2, 0) = 0.
    std::int32_t up = memory >> 4;
    std::int32_t down = memory & 0x0f;
    return up != 0 ? std::min(value + up, limit) : std::max(value - down, 0);
}

void SlideVolumeByMemory(MusicChannel& channel) {
    // Channel volume stays within 0..64.
    channel.volume = SlideByNibbles(channel.volume, channel.volumeSlide, 64);
    channel.updateFlags |= VolumeChanged;
}

void AimTonePortamento(MusicChannel& channel, const Song& song) {
    // The note's period becomes the glide's target, and clearing StartSample keeps the sounding
    // sample playing instead of starting the new note.
    channel.portaTarget = channel.notePeriod;
    channel.updateFlags &= ~StartSample;
    ApplyGlissando(channel, song);
}

// ft2 offsets only a note of the same cell.
void SetSampleOffset(const Song& song, MusicChannel& channel, const NoteCell& cell,
                     const Sample& sample) {
    if (PlaysFt2(song) && !IsNote(cell.note))
        return;
    Remember(channel.sampleOffset, cell.parameter);
    // The parameter counts units of 256 frames: 0x10 starts the sample at frame 4096. 64-bit sums
    // keep a large loop end from overflowing.
    std::int64_t offset = std::int64_t{channel.sampleOffset} * 256;
    // An offset at or past the loop's end stops the voice: with loopStart 1000 and loopLength
    // 2000, 0x0C gives 3072 and the voice stops.
    if (offset >= std::int64_t{sample.loopStart} + sample.loopLength) {
        channel.updateFlags &= ~StartSample;
        channel.updateFlags |= StopVoice;
        return;
    }
    channel.voice->startOffset = static_cast<std::int32_t>(offset);
}

void PositionJump(Song& song, std::uint8_t parameter, bool& positionJumped) {
    // An order beyond the order table goes to order 0.
    song.nextOrder = parameter < OrderCount(song) ? parameter : 0;
    song.nextRow = 0;
    positionJumped = true;
}

void PatternBreak(Song& song, std::uint8_t parameter, bool positionJumped) {
    // The parameter is read as two decimal digits: 0x32 is row 32, and 0x1F is 10 + 15 = 25.
    std::int32_t row = 10 * (parameter >> 4) + (parameter & 0x0f);
    // Above 63 is row 0 whatever the next pattern's length (StartRow catches a shorter pattern).
    song.nextRow = row > 63 ? 0 : row;
    // After a jump earlier in the row, the break keeps the jump's order and only sets the row.
    if (!positionJumped)
        song.nextOrder = song.orderPosition + 1;
    if (song.nextOrder >= OrderCount(song))
        song.nextOrder = 0;
}

void ExtraFinePortamento(MusicChannel& channel, std::uint8_t parameter) {
    // Only high nibbles 1 (period down, pitch up) and 2 (period up) act, each with its own memory;
    // other values do nothing.
    std::int32_t y = parameter & 0x0f;
    switch (parameter >> 4) {
    case 1:
        Remember(channel.extraFineUp, y);
        // No flag is set here: on the row's first tick, taking the cell has already marked the
        // frequency changed.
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

// Which of the three notes a tick plays: ft2 counts the ticks left in the row.
std::int32_t ArpeggioStep(const Song& song) {
    // With speed 6 at tick 1, ft2 gives (6 - 1) % 3 = 2, the third note, where the seed profile
    // gives 1.
    std::int32_t step = PlaysFt2(song) ? (song.speed - song.tick) % 3 : song.tick % 3;
    // The remainder is negative when the tick is past the speed: speed 2 at tick 4 gives -2, which
    // becomes 1.
    return step < 0 ? step + 3 : step;
}

void Arpeggio(const Song& song, MusicChannel& channel, const Sample& sample,
              std::uint8_t parameter) {
    // Parameter 0x37 gives the offsets 0, 3 and 7 semitones.
    const std::int32_t semitones[3] = {0, parameter >> 4, parameter & 0x0f};
    std::int32_t n = semitones[ArpeggioStep(song)];
    if (UsesLinearFrequencies(song))
        channel.periodOffset = 64 * n;
    else
        channel.periodOffset = AmigaPeriod(channel.realNote + n, sample.finetune) -
                               AmigaPeriod(channel.realNote, sample.finetune);
    channel.updateFlags |= FrequencyChanged;
}

std::int32_t RetrigVolume(std::uint8_t action, std::int32_t volume) {
    // Actions 1..5 subtract 1, 2, 4, 8 or 16, and 9..13 add them. 6 and 14 scale by 2/3 and 3/2, 7
    // halves and 15 doubles. 0 and 8 keep the volume. The caller clamps the result.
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

// The seed profile retriggers on the row's ticks that are multiples of the interval; ft2 counts
// the ticks since the last retrigger or note, across rows.
bool RetrigDue(const Song& song, MusicChannel& channel) {
    // An interval of 0 never retriggers.
    if (channel.retrigInterval == 0)
        return false;
    if (!PlaysFt2(song))
        return song.tick % channel.retrigInterval == 0;
    // The counter is counted up first, so an interval of 3 retriggers on every third call and then
    // starts again from 0.
    channel.retrigCounter += 1;
    if (channel.retrigCounter < channel.retrigInterval)
        return false;
    channel.retrigCounter = 0;
    return true;
}

void MultiRetrig(const Song& song, MusicChannel& channel) {
    if (!RetrigDue(song, channel))
        return;
    // Action 0 restarts the sample without touching the volume.
    if (channel.retrigAction != 0) {
        // Action 5 at volume 10 gives -6, which clamps to 0.
        channel.volume = std::clamp(RetrigVolume(channel.retrigAction, channel.volume), 0, 64);
        channel.updateFlags |= VolumeChanged;
    }
    channel.updateFlags |= StartSample;
}

void RememberRetrig(const Song& song, MusicChannel& channel, std::uint8_t x, std::uint8_t y) {
    // ft2 remembers each nibble on its own, so Q03 keeps the last action and sets the interval to
    // 3. The seed profile replaces both unless both are 0, so it sets action 0.
    if (PlaysFt2(song)) {
        Remember(channel.retrigAction, x);
        Remember(channel.retrigInterval, y);
    } else if (x != 0 || y != 0) {
        channel.retrigAction = x;
        channel.retrigInterval = y;
    }
}

// ft2 keeps a global volume slide's memory per channel.
std::uint8_t& GlobalSlideMemory(Song& song, MusicChannel& channel) {
    // A reference is returned so that Remember and the slide both use the memory chosen here.
    return PlaysFt2(song) ? channel.globalSlide : song.globalVolumeSlide;
}

// L moves the volume envelope; ft2 also moves the panning envelope when the volume envelope's
// sustain is on (and not when the panning envelope's is).
void MoveEnvelopes(const Song& song, MusicChannel& channel, const Instrument& instrument,
                   std::uint8_t tick) {
    EnvelopeShape volume = VolumeEnvelope(song, instrument);
    // With the volume envelope off, L moves neither envelope.
    if (!(volume.type & EnvelopeOn))
        return;
    SetEnvelopePosition(volume, VolumeEnvelopeState(channel), tick);
    if (PlaysFt2(song) && (volume.type & EnvelopeSustain))
        SetEnvelopePosition(PanningEnvelope(song, instrument), PanningEnvelopeState(channel), tick);
}

void SetSpeedOrTempo(Song& song, std::uint8_t parameter) {
    // Values from 32 set the tempo; values below set the ticks per row.
    if (parameter >= 32)
        SetTempo(&song, parameter);
    else if (parameter != 0 || !PlaysFt2(song)) // ft2 ignores F00
        song.speed = parameter;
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
        // The porta speed memory is set before the glide is aimed, so tone portamento with a 0
        // parameter glides at the last speed.
        AimTonePortamento(channel, song);
        break;
    case EffectVibrato:
        Remember(channel.vibSpeed, x);
        Remember(channel.vibDepth, y);
        ApplyVibrato(channel, song);
        break;
    case EffectTonePortamentoVolumeSlide:
        // This combined effect sets no porta speed: its glide uses the speed left by the last tone
        // portamento.
        AimTonePortamento(channel, song);
        Remember(channel.volumeSlide, parameter);
        break;
    case EffectVibratoVolumeSlide:
        Remember(channel.volumeSlide, parameter);
        ApplyVibrato(channel, song);
        break;
    case EffectTremolo:
        Remember(channel.tremSpeed, x);
        Remember(channel.tremDepth, y);
        // ft2 holds the tremolo where it is on the row's first tick, as vibrato does.
        if (PlaysFt2(song))
            ApplyTremolo(channel, song);
        break;
    case EffectSetPanning:
        // Panning takes the whole byte, 0..255.
        channel.panning = parameter;
        channel.updateFlags |= PanningChanged;
        break;
    case EffectSampleOffset:
        SetSampleOffset(song, channel, cell, sample);
        break;
    case EffectVolumeSlide:
        Remember(channel.volumeSlide, parameter);
        break;
    case EffectPositionJump:
        PositionJump(song, parameter, positionJumped);
        break;
    case EffectSetVolume:
        // Volumes above 64 are held at 64.
        channel.volume = std::min<std::int32_t>(parameter, 64);
        channel.updateFlags |= VolumeChanged;
        break;
    case EffectPatternBreak:
        PatternBreak(song, parameter, positionJumped);
        break;
    case EffectSetSpeed:
        SetSpeedOrTempo(song, parameter);
        break;
    case EffectSetGlobalVolume:
        song.globalVolume = std::min<std::int32_t>(parameter, 64);
        // Only this channel is flagged; in ft2 every voice's volume is worked out again after the
        // row.
        channel.updateFlags |= VolumeChanged;
        break;
    case EffectGlobalVolumeSlide:
        Remember(GlobalSlideMemory(song, channel), parameter);
        break;
    case EffectEnvelopePosition:
        MoveEnvelopes(song, channel, instrument, parameter);
        break;
    case EffectPanningSlide:
        // A zero parameter keeps the previous panning slide.
        if (parameter != 0) {
            channel.panningSlide = parameter;
            channel.updateFlags |= PanningChanged;
        }
        break;
    case EffectMultiRetrig:
        RememberRetrig(song, channel, x, y);
        // ft2 counts the row's first tick too.
        if (PlaysFt2(song))
            MultiRetrig(song, channel);
        break;
    case EffectTremor:
        if (parameter != 0) {
            // The nibbles give tick counts one higher: 0x23 means 3 ticks on and 4 off.
            channel.tremorOn = x + 1;
            channel.tremorOff = y + 1;
        }
        // ft2 counts the tremor on the later ticks only.
        if (!PlaysFt2(song))
            ApplyTremor(channel, song);
        break;
    case EffectExtraFinePortamento:
        ExtraFinePortamento(channel, parameter);
        break;
    case EffectExtended:
        if (PlaysFt2(song))
            ApplyExtendedRowEffect(song, channel, parameter);
        break;
    default:
        break;
    }
}

void ApplyTickEffect(Song& song, MusicChannel& channel, const NoteCell& cell,
                     const Instrument& instrument, const Sample& sample) {
    switch (cell.effect) {
    case EffectArpeggio:
        // Arpeggio 000 does nothing, so an empty effect column does not touch the pitch.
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
        TonePortamento(channel, song);
        break;
    case EffectVibrato:
        // The wave is applied at its present position before it is moved on, so each tick uses the
        // position the last tick left.
        ApplyVibrato(channel, song);
        AdvanceVibrato(channel);
        break;
    case EffectTonePortamentoVolumeSlide:
        TonePortamento(channel, song);
        SlideVolumeByMemory(channel);
        break;
    case EffectVibratoVolumeSlide:
        ApplyVibrato(channel, song);
        AdvanceVibrato(channel);
        SlideVolumeByMemory(channel);
        break;
    case EffectTremolo:
        ApplyTremolo(channel, song);
        AdvanceTremolo(channel);
        break;
    case EffectVolumeSlide:
        SlideVolumeByMemory(channel);
        break;
    case EffectGlobalVolumeSlide:
        // No flag: voices take the new level at their next volume update.
        song.globalVolume = SlideByNibbles(song.globalVolume, GlobalSlideMemory(song, channel), 64);
        break;
    case EffectKeyOff:
        // ft2's Kxx lets go of the key at tick xx (K00 on tick 0, with the cell).
        if (PlaysFt2(song) && song.tick == cell.parameter)
            ReleaseKey(song, channel, instrument);
        break;
    case EffectExtended:
        if (PlaysFt2(song))
            ApplyExtendedTickEffect(song, channel, cell.parameter);
        break;
    case EffectPanningSlide:
        // Panning slides within 0..255, and volume within 0..64.
        channel.panning = SlideByNibbles(channel.panning, channel.panningSlide, 255);
        channel.updateFlags |= PanningChanged;
        break;
    case EffectMultiRetrig:
        // The seed profile reaches a retrigger only here, on ticks after the first, so its tick-0
        // multiple never triggers; ft2 also counts the first tick.
        MultiRetrig(song, channel);
        break;
    case EffectTremor:
        ApplyTremor(channel, song);
        break;
    default:
        break;
    }
}

} // namespace kavrin
