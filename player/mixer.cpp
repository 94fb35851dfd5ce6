#include "mixer.h"

#include "mixer_wide.h"
#include "output_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace kavrin {

MixerVoice voices[VoiceCount];

namespace {

// Sample positions and steps in 32.32 fixed point: whole frames above, the fraction below.
using Fixed = std::int64_t;

constexpr float ByteToGain = 1.0f / 255.0f;
constexpr float FractionToWeight = 1.0f / 2147483648.0f; // 2^-31

Fixed ToFixed(std::int64_t whole, std::uint32_t fraction) {
    return static_cast<Fixed>(static_cast<std::uint64_t>(whole) << 32) + fraction;
}

Fixed VoicePosition(const MixerVoice& voice) {
    return ToFixed(voice.positionWhole, voice.positionFraction);
}

void StorePosition(MixerVoice& voice, Fixed position) {
    voice.positionWhole = static_cast<std::int32_t>(position >> 32);
    voice.positionFraction = static_cast<std::uint32_t>(position);
}

Fixed VoiceStep(const MixerVoice& voice) {
    Fixed step = ToFixed(voice.stepWhole, voice.stepFraction);
    // A negative step would run away from the end the voice is heading for.
    return step < 0 ? 0 : step;
}

void SilenceVoice(MixerVoice& voice) {
    voice.sample = nullptr;
    voice.positionWhole = 0;
    voice.positionFraction = 0;
}

// The smallest k >= 0 with k * step >= distance; "never" for a voice that does not move.
std::int64_t FramesToEnd(Fixed distance, Fixed step) {
    if (distance <= 0)
        return 0;
    if (step == 0)
        return std::numeric_limits<std::int64_t>::max();
    return (distance - 1) / step + 1;
}

// Linear interpolation between frame i and i + 1 with a 31-bit weight.
inline float Interpolate(const std::int16_t* data, Fixed position) {
    const std::int32_t i = static_cast<std::int32_t>(position >> 32);
    const auto fraction = static_cast<std::uint32_t>(position);
    const float weight =
        static_cast<float>(static_cast<std::int32_t>(fraction >> 1)) * FractionToWeight;
    return static_cast<float>(data[i]) + static_cast<float>(data[i + 1] - data[i]) * weight;
}

// The left and right gain of a voice. With SSE2 both sit in one register, so that a frame's two
// sums, and a ramp's two steps, are one instruction each: the same operations on the same values,
// so the same bits.
#if defined(__SSE2__) || defined(_M_X64)
using Gains = __m128;

inline Gains MakeGains(float left, float right) {
    return _mm_setr_ps(left, right, 0.0f, 0.0f);
}

inline Gains AddGains(Gains gains, Gains increments) {
    return _mm_add_ps(gains, increments);
}

inline float LeftGain(Gains gains) {
    return _mm_cvtss_f32(gains);
}

inline float RightGain(Gains gains) {
    return _mm_cvtss_f32(_mm_shuffle_ps(gains, gains, 1));
}

// out[0] += value * left; out[1] += value * right.
inline void AddFrame(float* out, float value, Gains gains) {
    const __m128 frame = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(out));
    const __m128 sum = _mm_add_ps(frame, _mm_mul_ps(_mm_set1_ps(value), gains));
    _mm_storel_pi(reinterpret_cast<__m64*>(out), sum);
}
#else
struct Gains {
    float left;
    float right;
};

inline Gains MakeGains(float left, float right) {
    return {left, right};
}

inline Gains AddGains(Gains gains, Gains increments) {
    return {gains.left + increments.left, gains.right + increments.right};
}

inline float LeftGain(Gains gains) {
    return gains.left;
}

inline float RightGain(Gains gains) {
    return gains.right;
}

inline void AddFrame(float* out, float value, Gains gains) {
    out[0] += value * gains.left;
    out[1] += value * gains.right;
}
#endif

// The steady loop's path: the widest this CPU has, unless UseMixerPath chose another.
MixerPath& ActivePath() {
    static MixerPath path = WideMixerAvailable() ? MixerPath::Wide : MixerPath::Reference;
    return path;
}

// Fixed gains for the whole run: blocks of eight frames on the wide path while the sample allows,
// the rest frame by frame.
Fixed MixSteadyRun(float* out, std::int32_t frames, const Sample& sample, Fixed position,
                   Fixed delta, float left, float right) {
    if (ActivePath() == MixerPath::Wide) {
        const std::int32_t mixed = MixSteadyBlocksWide(out, frames, sample.data, sample.length,
                                                       position, delta, left, right);
        out += 2 * mixed;
        frames -= mixed;
    }
    const std::int16_t* data = sample.data;
    const Gains gains = MakeGains(left, right);
    for (std::int32_t frame = 0; frame < frames; ++frame) {
        AddFrame(out, Interpolate(data, position), gains);
        out += 2;
        position += delta;
    }
    return position;
}

std::uint8_t GainToVolume(float gain) {
    const long volume = std::lrintf(gain * 255.0f);
    return static_cast<std::uint8_t>(volume < 0 ? 0 : (volume > 255 ? 255 : volume));
}

// The gains grow after every frame; the volume reached is kept for the next run. Blocks of eight
// frames on the wide path while the sample allows, the rest frame by frame.
Fixed MixRampedRun(MixerVoice& voice, float* out, std::int32_t frames, const Sample& sample,
                   Fixed position, Fixed delta) {
    float left = static_cast<float>(voice.currentLeftVolume) * ByteToGain;
    float right = static_cast<float>(voice.currentRightVolume) * ByteToGain;
    voice.rampFramesLeft -= frames;
    if (ActivePath() == MixerPath::Wide) {
        const std::int32_t mixed =
            MixRampedBlocksWide(out, frames, sample.data, sample.length, position, delta, left,
                                right, voice.rampLeftIncrement, voice.rampRightIncrement);
        out += 2 * mixed;
        frames -= mixed;
    }
    const std::int16_t* data = sample.data;
    const Gains increments = MakeGains(voice.rampLeftIncrement, voice.rampRightIncrement);
    Gains gains = MakeGains(left, right);
    for (std::int32_t frame = 0; frame < frames; ++frame) {
        AddFrame(out, Interpolate(data, position), gains);
        gains = AddGains(gains, increments);
        out += 2;
        position += delta;
    }
    voice.currentLeftVolume = GainToVolume(LeftGain(gains));
    voice.currentRightVolume = GainToVolume(RightGain(gains));
    return position;
}

float RampIncrement(std::uint8_t target, std::uint8_t current) {
    return static_cast<float>(target - current) / 255.0f * rampStep;
}

// A ramp in progress goes on while the targets stay; a new target starts a new ramp from the
// volume reached so far.
void DecideRamp(MixerVoice& voice) {
    if (voice.rampFramesLeft > 0 && voice.leftVolume == voice.seenLeftVolume &&
        voice.rightVolume == voice.seenRightVolume)
        return;
    voice.seenLeftVolume = voice.leftVolume;
    voice.seenRightVolume = voice.rightVolume;
    // Also ends an old ramp whose new target is the volume already reached.
    voice.rampFramesLeft = 0;
    if (voice.leftVolume == voice.currentLeftVolume &&
        voice.rightVolume == voice.currentRightVolume)
        return;
    if (rampLength <= 0) {
        // A rate too low for a ramp of even one frame: the new volume applies at once.
        voice.currentLeftVolume = voice.leftVolume;
        voice.currentRightVolume = voice.rightVolume;
        return;
    }
    voice.rampLeftIncrement = RampIncrement(voice.leftVolume, voice.currentLeftVolume);
    voice.rampRightIncrement = RampIncrement(voice.rightVolume, voice.currentRightVolume);
    voice.rampFramesLeft = rampLength;
}

// Forward loop: whole loop lengths come off the whole part; the fraction stays.
Fixed WrapForward(const Sample& sample, Fixed position) {
    const std::int64_t loopStart = sample.loopStart;
    const std::int64_t whole = position >> 32;
    const std::int64_t wrapped = loopStart + (whole - loopStart) % sample.loopLength;
    return ToFixed(wrapped, static_cast<std::uint32_t>(position));
}

// Ping-pong loop: the position is mirrored at the end it passed, and again at the other end if
// it overshot the whole loop. A round trip of two loop lengths changes nothing, so whole round
// trips are taken off first. Mirroring works on the distance past the end, as twice a position
// would overflow for loops ending at 2^30 frames or more.
Fixed MirrorPingPong(MixerVoice& voice, const Sample& sample, Fixed position) {
    const Fixed start = ToFixed(sample.loopStart, 0);
    const Fixed end = ToFixed(std::int64_t{sample.loopStart} + sample.loopLength, 0);
    const Fixed roundTrip = ToFixed(2 * std::int64_t{sample.loopLength}, 0);
    if (voice.direction == 1) {
        position = end - (position - end) % roundTrip - 1;
        // Backward is any value but 1; a turn stores 2, the value the voice has always held.
        voice.direction = 2;
        if (position < start) {
            position = start + (start - position) - 1;
            voice.direction = 1;
        }
        return position;
    }
    position = start + (start - position) % roundTrip - 1;
    voice.direction = 1;
    if (position >= end) {
        position = end - (position - end) - 1;
        voice.direction = 2;
    }
    // Reaching a loop start of 0 exactly would mirror to just before the data.
    return position < 0 ? 0 : position;
}

// Handles a voice that reached the end of its sample or loop. False when the voice stops.
bool LoopAtEnd(MixerVoice& voice, const Sample& sample, Fixed& position) {
    // A loop without frames cannot be played; it ends like a sample without loop.
    if (sample.loopLength == 0)
        return false;
    if (sample.loopMode == ForwardLoop) {
        position = WrapForward(sample, position);
        return true;
    }
    if (sample.loopMode == PingPongLoop) {
        position = MirrorPingPong(voice, sample, position);
        return true;
    }
    return false;
}

void MixVoice(MixerVoice& voice, float* out, std::int32_t frameCount) {
    const Sample& sample = *voice.sample;
    // A sample without data has nothing to play.
    if (sample.data == nullptr) {
        SilenceVoice(voice);
        return;
    }
    const Fixed loopStart = ToFixed(sample.loopStart, 0);
    const Fixed loopEnd = ToFixed(std::int64_t{sample.loopStart} + sample.loopLength, 0);
    const Fixed step = VoiceStep(voice);
    Fixed position = VoicePosition(voice);
    std::int32_t remaining = frameCount;
    while (remaining > 0) {
        const bool forward = voice.direction == 1;
        const std::int64_t toEnd =
            FramesToEnd(forward ? loopEnd - position : position - loopStart, step);
        bool reachesEnd = toEnd <= remaining;
        std::int32_t frames = reachesEnd ? static_cast<std::int32_t>(toEnd) : remaining;
        const Fixed delta = forward ? step : -step;

        DecideRamp(voice);
        if (voice.rampFramesLeft > 0) {
            if (voice.rampFramesLeft < frames) {
                frames = voice.rampFramesLeft;
                reachesEnd = false;
            }
            position = MixRampedRun(voice, out, frames, sample, position, delta);
        } else if (voice.leftVolume == 0 && voice.rightVolume == 0) {
            // A silent voice only moves on: adding its zero products would leave every sum as it
            // is (the sums start at +0 and never become -0).
            position += frames * delta;
        } else {
            const float left = static_cast<float>(voice.leftVolume) * ByteToGain;
            const float right = static_cast<float>(voice.rightVolume) * ByteToGain;
            position = MixSteadyRun(out, frames, sample, position, delta, left, right);
        }
        out += 2 * frames;
        remaining -= frames;

        if (reachesEnd && !LoopAtEnd(voice, sample, position)) {
            SilenceVoice(voice);
            return;
        }
    }
    StorePosition(voice, position);
}

// Clamping first keeps huge values out of the integer conversion and gives the same result.
std::int16_t ToPcm16(float value) {
    const float clamped = std::min(std::max(value, -32768.0f), 32767.0f);
    return static_cast<std::int16_t>(std::lrintf(clamped));
}

#if defined(__SSE2__) || defined(_M_X64)
// As ToPcm16 clamps: a value that is not a number stays one through the clamp and converts to 0.
__m128 ClampForPcm16(__m128 values, __m128 low, __m128 high) {
    const __m128 numbers = _mm_and_ps(values, _mm_cmpord_ps(values, values));
    return _mm_min_ps(_mm_max_ps(numbers, low), high);
}
#endif

} // namespace

MixerPath UseMixerPath(MixerPath path) {
    ActivePath() = path == MixerPath::Wide && WideMixerAvailable() ? path : MixerPath::Reference;
    return ActivePath();
}

void MixVoices(float* mix, std::int32_t frameCount) {
    if (mix == nullptr || frameCount < 1)
        return;
    for (int i = 0; i < MixedVoiceCount; ++i) {
        if (voices[i].sample != nullptr)
            MixVoice(voices[i], mix, frameCount);
    }
}

void ClipToPcm16(std::int16_t* pcm, const float* mix, std::int32_t frameCount) {
    if (pcm == nullptr || mix == nullptr || frameCount <= 0)
        return;
    const std::int64_t values = 2 * std::int64_t{frameCount};
    std::int64_t i = ActivePath() == MixerPath::Wide ? ClipToPcm16Wide(pcm, mix, values) : 0;
#if defined(__SSE2__) || defined(_M_X64)
    // The same clamp, then the conversion that rounds as lrintf does (to nearest, ties to even);
    // the saturating pack changes nothing once the values are clamped.
    const __m128 low = _mm_set1_ps(-32768.0f);
    const __m128 high = _mm_set1_ps(32767.0f);
    for (; i + 8 <= values; i += 8) {
        const __m128 a = ClampForPcm16(_mm_loadu_ps(mix + i), low, high);
        const __m128 b = ClampForPcm16(_mm_loadu_ps(mix + i + 4), low, high);
        const __m128i packed = _mm_packs_epi32(_mm_cvtps_epi32(a), _mm_cvtps_epi32(b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pcm + i), packed);
    }
#endif
    for (; i < values; ++i)
        pcm[i] = ToPcm16(mix[i]);
}

} // namespace kavrin
