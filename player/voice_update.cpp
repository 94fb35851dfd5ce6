#include "voice_update.h"

#include "output_settings.h"
#include "periods.h"
#include "playback_profile.h"

#include <algorithm>
#include <cstdlib>

namespace kavrin {

namespace {

void StartVoice(MixerVoice& voice, Sample& sample, const Song& song) {
    std::uint64_t loopEnd = std::uint64_t{sample.loopStart} + sample.loopLength;
    voice.sample = &sample;
    if (voice.startOffset < 0 || static_cast<std::uint64_t>(voice.startOffset) >= loopEnd)
        voice.startOffset = 0;
    voice.positionWhole = voice.startOffset;
    voice.positionFraction = 0;
    voice.startOffset = 0;
    voice.direction = 1;
    // In the seed profile the ramp state stays: a restarted note glides from the volume the voice
    // had. ft2 fades every new start in from silence, so that it does not click.
    if (PlaysFt2(song)) {
        voice.currentLeftVolume = 0;
        voice.currentRightVolume = 0;
        voice.rampFramesLeft = 0;
    }
}

// 255 x volume/64 x envelope/64 x fade-out/65536 x global/64 / 2: full scale gives 127. Every
// factor is held to its range so that damaged data cannot overflow or wrap the volume bytes.
std::int32_t VoiceVolume(const MusicChannel& channel, const Song& song) {
    if (channel.tremorSilenced)
        return 0;
    std::int64_t volume = std::clamp(channel.volume + channel.volumeOffset, 0, 64);
    std::int64_t envelope = std::clamp(channel.volEnvOutput, 0, 64);
    std::int64_t fadeout = std::clamp(channel.fadeoutVolume, 0, 65536);
    std::int64_t global = std::clamp(song.globalVolume, 0, 64);
    return static_cast<std::int32_t>((volume * envelope * fadeout * global * 255) >> 35);
}

// The panning envelope moves the panning by up to 4 per unit near the centre and not at all at
// the sides; the seed profile truncates that reach to a whole number first.
std::int32_t EnvelopedPanning(const MusicChannel& channel, const Song& song) {
    std::int32_t room = 128 - std::abs(channel.panning - 128);
    std::int32_t swing = channel.panEnvOutput - 32;
    std::int32_t moved = PlaysFt2(song) ? swing * room / 32 : room / 32 * swing;
    return std::clamp(channel.panning + moved, 0, 255);
}

// The mixer puts finalPanning's weight on the left. The seed profile hands it the panning as it
// is, so 255 plays left; in the XM format 0 is left, so ft2 hands it the mirror image.
std::int32_t VoicePanning(const MusicChannel& channel, const Song& song) {
    std::int32_t panning = EnvelopedPanning(channel, song);
    return PlaysFt2(song) ? 255 - panning : panning;
}

void SetStep(MixerVoice& voice, std::int32_t frequency) {
    if (outputRate <= 0)
        return; // no output open: there is no step to compute
    voice.stepWhole = frequency / outputRate;
    voice.stepFraction = static_cast<std::uint32_t>(
        (static_cast<std::uint64_t>(frequency % outputRate) << 32) / outputRate);
}

// The StopVoice flag: the voice falls silent and its next start is at the sample's first frame.
void StopAndRewindVoice(MixerVoice& voice) {
    voice.positionWhole = 0;
    voice.sample = nullptr;
    voice.startOffset = 0;
}

} // namespace

// Left grows with the panning value, kept as the player has always mixed: 255 is all left,
// 0 all right.
void SplitVolume(MixerVoice& voice) {
    voice.leftVolume = static_cast<std::uint8_t>(voice.finalVolume * voice.finalPanning / 255);
    voice.rightVolume =
        static_cast<std::uint8_t>((255 - voice.finalPanning) * voice.finalVolume / 255);
}

void RefreshVoiceVolume(MusicChannel& channel, const Song& song) {
    channel.voice->finalVolume = VoiceVolume(channel, song);
    SplitVolume(*channel.voice);
}

void UpdateVoice(MusicChannel& channel, Sample& sample, const Song& song) {
    MixerVoice& voice = *channel.voice;
    std::uint8_t flags = channel.updateFlags;
    // Also with the linear table, where the sum is not the divisor: kept as the player does it.
    if (channel.period + channel.periodOffset == 0)
        flags &= ~FrequencyChanged;
    if (flags & StartSample)
        StartVoice(voice, sample, song);
    // ft2 works every voice's volume out once the tick has passed all channels (RefreshVolumes).
    if ((flags & VolumeChanged) && !PlaysFt2(song))
        RefreshVoiceVolume(channel, song);
    if (flags & PanningChanged) {
        voice.finalPanning = VoicePanning(channel, song);
        SplitVolume(voice);
    }
    if (flags & FrequencyChanged)
        SetStep(voice, PeriodFrequency(song, channel.period, channel.periodOffset));
    if (flags & StopVoice)
        StopAndRewindVoice(voice);
}

} // namespace kavrin
