#include "mixer_wide.h"

#include <algorithm>
#include <limits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

// Only these functions use AVX2, so that one binary runs on every x86-64 CPU. No FMA: fused
// products would round differently from the frame-by-frame loop.
#define WIDE_TARGET __attribute__((target("avx2")))

namespace kavrin {

namespace {

constexpr std::int32_t BlockFrames = 8;
// A window block reads 16 frames of the sample from its lowest position on, so that the frame
// after the highest position must lie at most 15 frames above the lowest; a narrow one, for steps
// up to about 3/4 of a frame, reads 8.
constexpr std::int32_t WindowFrames = 16;
constexpr std::int64_t WidestSpan = WindowFrames - 2;
constexpr std::int32_t NarrowWindowFrames = 8;
constexpr std::int64_t NarrowSpan = NarrowWindowFrames - 2;

constexpr float FractionToWeight = 1.0f / 2147483648.0f; // 2^-31

// The offsets of a block's eight positions from its first, as two halves of four.
struct BlockSteps {
    __m256i first;
    __m256i second;
};

WIDE_TARGET inline BlockSteps StepsOf(std::int64_t delta) {
    const __m256i first = _mm256_setr_epi64x(0, delta, 2 * delta, 3 * delta);
    return {first, _mm256_add_epi64(first, _mm256_set1_epi64x(4 * delta))};
}

// The eight positions of a block, split into their frames and their fractions.
struct BlockPositions {
    __m256i frames;
    __m256i fractions;
};

WIDE_TARGET inline BlockPositions SplitPositions(std::int64_t position, const BlockSteps& steps) {
    const __m256i start = _mm256_set1_epi64x(position);
    // Each 64-bit position splits into its fraction (low half) and its frame (high half).
    const __m256i halves = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i first = _mm256_permutevar8x32_epi32(_mm256_add_epi64(start, steps.first), halves);
    const __m256i second =
        _mm256_permutevar8x32_epi32(_mm256_add_epi64(start, steps.second), halves);
    return {_mm256_permute2x128_si256(first, second, 0x31),
            _mm256_permute2x128_si256(first, second, 0x20)};
}

// data[i] + (data[i + 1] - data[i]) * weight with a 31-bit weight, as the frame-by-frame loop
// computes each frame.
WIDE_TARGET inline __m256 Interpolate(__m256i current, __m256i next, __m256i fractions) {
    const __m256 weights = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(fractions, 1)),
                                         _mm256_set1_ps(FractionToWeight));
    return _mm256_add_ps(
        _mm256_cvtepi32_ps(current),
        _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_sub_epi32(next, current)), weights));
}

// Lane k of the result is frame offsets[k] of the 16-frame window low:high.
WIDE_TARGET inline __m256i PickFrames(__m256i low, __m256i high, __m256i offsets) {
    const __m256i inHigh = _mm256_cmpgt_epi32(offsets, _mm256_set1_epi32(7));
    return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(low, offsets),
                              _mm256_permutevar8x32_epi32(high, offsets), inHigh);
}

// The block's values from the 8 frames from base on, where they reach no further.
WIDE_TARGET inline __m256 NarrowWindowValues(const std::int16_t* data, std::int32_t base,
                                             const BlockPositions& positions) {
    const __m256i window =
        _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + base)));
    const __m256i offsets = _mm256_sub_epi32(positions.frames, _mm256_set1_epi32(base));
    const __m256i current = _mm256_permutevar8x32_epi32(window, offsets);
    const __m256i next =
        _mm256_permutevar8x32_epi32(window, _mm256_add_epi32(offsets, _mm256_set1_epi32(1)));
    return Interpolate(current, next, positions.fractions);
}

// The block's values from the 16 frames from base on.
WIDE_TARGET inline __m256 WindowValues(const std::int16_t* data, std::int32_t base,
                                       const BlockPositions& positions) {
    const auto* window = reinterpret_cast<const __m128i*>(data + base);
    const __m256i low = _mm256_cvtepi16_epi32(_mm_loadu_si128(window));
    const __m256i high = _mm256_cvtepi16_epi32(_mm_loadu_si128(window + 1));
    const __m256i offsets = _mm256_sub_epi32(positions.frames, _mm256_set1_epi32(base));
    const __m256i current = PickFrames(low, high, offsets);
    const __m256i next = PickFrames(low, high, _mm256_add_epi32(offsets, _mm256_set1_epi32(1)));
    return Interpolate(current, next, positions.fractions);
}

// The block's values from each frame and the one after it, read together as one 32-bit value
// (the frame in the low half): for steps too large for a window, and near the end of the data.
WIDE_TARGET inline __m256 GatheredValues(const std::int16_t* data,
                                         const BlockPositions& positions) {
    const __m256i pairs =
        _mm256_i32gather_epi32(reinterpret_cast<const int*>(data), positions.frames, 2);
    const __m256i current = _mm256_srai_epi32(_mm256_slli_epi32(pairs, 16), 16);
    const __m256i next = _mm256_srai_epi32(pairs, 16);
    return Interpolate(current, next, positions.fractions);
}

// The interpolated sample values at position + k * delta, k = 0..7, into values; false when a
// frame lies outside the first length frames of data (or beyond the reach of a 32-bit index),
// where the caller goes on frame by frame.
WIDE_TARGET inline bool InterpolateBlock(const std::int16_t* data, std::int64_t length,
                                         std::int64_t position, std::int64_t delta,
                                         const BlockSteps& steps, __m256& values) {
    const std::int64_t firstFrame = position >> 32;
    const std::int64_t lastFrame = (position + (BlockFrames - 1) * delta) >> 32;
    const std::int64_t base = std::min(firstFrame, lastFrame);
    const std::int64_t top = std::max(firstFrame, lastFrame);
    if (base < 0 || top >= length)
        return false;
    const BlockPositions positions = SplitPositions(position, steps);
    if (top - base <= NarrowSpan && base + NarrowWindowFrames <= length)
        values = NarrowWindowValues(data, static_cast<std::int32_t>(base), positions);
    else if (top - base <= WidestSpan && base + WindowFrames <= length)
        values = WindowValues(data, static_cast<std::int32_t>(base), positions);
    else
        values = GatheredValues(data, positions);
    return true;
}

// out[2k] += values[k] * left[k]; out[2k + 1] += values[k] * right[k], for k = 0..7.
WIDE_TARGET inline void AddBlock(float* out, __m256 values, __m256 left, __m256 right) {
    const __m256 lefts = _mm256_mul_ps(values, left);
    const __m256 rights = _mm256_mul_ps(values, right);
    const __m256 frames0145 = _mm256_unpacklo_ps(lefts, rights);
    const __m256 frames2367 = _mm256_unpackhi_ps(lefts, rights);
    const __m256 frames0123 = _mm256_permute2f128_ps(frames0145, frames2367, 0x20);
    const __m256 frames4567 = _mm256_permute2f128_ps(frames0145, frames2367, 0x31);
    _mm256_storeu_ps(out, _mm256_add_ps(_mm256_loadu_ps(out), frames0123));
    _mm256_storeu_ps(out + 8, _mm256_add_ps(_mm256_loadu_ps(out + 8), frames4567));
}

// The same gain for every frame.
class SteadySide {
  public:
    WIDE_TARGET explicit SteadySide(float gain) : gains(_mm256_set1_ps(gain)) {}
    WIDE_TARGET __m256 BlockGains() { return gains; }
    WIDE_TARGET void Advance() {}

  private:
    __m256 gains;
};

// One side's gains through a volume ramp. The frame-by-frame loop adds the increment after every
// frame, each sum rounded, and eight such additions in a row would hold up every block. So a
// block's gains are guessed as an even series (exact while the gains keep their exponent and the
// increment rounds the same way onto them) and checked with one addition per lane: lane k + 1,
// and the next block's lane 0 after lane 7, must hold exactly lane k + increment. A block whose
// guess fails takes its gains from the additions one by one.
class RampSide {
  public:
    WIDE_TARGET RampSide(float firstGain, float frameIncrement)
        : increment(frameIncrement), incrementLanes(_mm256_set1_ps(frameIncrement)) {
        Guess(firstGain);
    }

    // The gains of the block's frames, lane 0 first; lane 0 is always right.
    WIDE_TARGET __m256 BlockGains() {
        const __m256i rotate = _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 0);
        const __m256 following = _mm256_blend_ps(_mm256_permutevar8x32_ps(gains, rotate),
                                                 _mm256_permutevar8x32_ps(next, rotate), 0x80);
        // Bits, not values: +0 and -0 must not pass for each other.
        const __m256i same =
            _mm256_cmpeq_epi32(_mm256_castps_si256(_mm256_add_ps(gains, incrementLanes)),
                               _mm256_castps_si256(following));
        if (_mm256_movemask_epi8(same) != -1)
            AddOneByOne();
        return gains;
    }

    // On to the next block's gains.
    WIDE_TARGET void Advance() {
        gains = next;
        next = _mm256_add_ps(next, blockStep);
    }

    // The gain of the first frame not yet mixed.
    WIDE_TARGET float FirstGain() const { return _mm256_cvtss_f32(gains); }

  private:
    // The series from gain on with the step that the increment makes from it.
    WIDE_TARGET void Guess(float gain) {
        const float step = (gain + increment) - gain;
        const __m256 steps = _mm256_set1_ps(step);
        const __m256 first = _mm256_set1_ps(gain);
        const __m256 series =
            _mm256_add_ps(first, _mm256_mul_ps(_mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7), steps));
        // Lane 0 is gain itself, whatever the sign of a zero step.
        gains = _mm256_blend_ps(series, first, 0x01);
        blockStep = _mm256_mul_ps(_mm256_set1_ps(BlockFrames), steps);
        next = _mm256_add_ps(gains, blockStep);
    }

    // This block's gains from the additions one by one, and a new guess from the gain after them.
    WIDE_TARGET void AddOneByOne() {
        alignas(32) float sums[BlockFrames];
        sums[0] = FirstGain();
        for (std::int32_t k = 1; k < BlockFrames; ++k)
            sums[k] = sums[k - 1] + increment;
        Guess(sums[BlockFrames - 1] + increment);
        // Guess set the series from the next block on.
        next = gains;
        gains = _mm256_load_ps(sums);
    }

    float increment;
    __m256 incrementLanes;
    __m256 gains; // this block's
    __m256 next;  // the next block's, guessed
    __m256 blockStep;
};

// Blocks of eight frames while the data allows, each side's gains as Side gives them.
template <typename Side>
WIDE_TARGET inline std::int32_t MixBlocks(float* out, std::int32_t frames, const std::int16_t* data,
                                          std::uint32_t length, std::int64_t& position,
                                          std::int64_t delta, Side& left, Side& right) {
    // Lanes index the data with 32-bit integers.
    const std::int64_t reach =
        std::min<std::int64_t>(length, std::numeric_limits<std::int32_t>::max());
    const BlockSteps steps = StepsOf(delta);
    // A local copy stays in a register; the caller's would be stored and loaded again around
    // every block, as vector stores may alias anything.
    std::int64_t blockPosition = position;
    std::int32_t mixed = 0;
    for (; mixed + BlockFrames <= frames; mixed += BlockFrames) {
        __m256 values;
        if (!InterpolateBlock(data, reach, blockPosition, delta, steps, values))
            break;
        AddBlock(out + 2 * mixed, values, left.BlockGains(), right.BlockGains());
        left.Advance();
        right.Advance();
        blockPosition += BlockFrames * delta;
    }
    position = blockPosition;
    return mixed;
}

// As the frame-by-frame clamp: a value that is not a number stays one through it and converts
// to 0.
WIDE_TARGET inline __m256 ClampForPcm16(__m256 values) {
    const __m256 numbers = _mm256_and_ps(values, _mm256_cmp_ps(values, values, _CMP_ORD_Q));
    return _mm256_min_ps(_mm256_max_ps(numbers, _mm256_set1_ps(-32768.0f)),
                         _mm256_set1_ps(32767.0f));
}

} // namespace

bool WideMixerAvailable() {
    return __builtin_cpu_supports("avx2");
}

WIDE_TARGET std::int32_t MixSteadyBlocksWide(float* out, std::int32_t frames,
                                             const std::int16_t* data, std::uint32_t length,
                                             std::int64_t& position, std::int64_t delta, float left,
                                             float right) {
    SteadySide leftSide(left);
    SteadySide rightSide(right);
    return MixBlocks(out, frames, data, length, position, delta, leftSide, rightSide);
}

WIDE_TARGET std::int32_t MixRampedBlocksWide(float* out, std::int32_t frames,
                                             const std::int16_t* data, std::uint32_t length,
                                             std::int64_t& position, std::int64_t delta,
                                             float& left, float& right, float leftIncrement,
                                             float rightIncrement) {
    RampSide leftSide(left, leftIncrement);
    RampSide rightSide(right, rightIncrement);
    const std::int32_t mixed =
        MixBlocks(out, frames, data, length, position, delta, leftSide, rightSide);
    left = leftSide.FirstGain();
    right = rightSide.FirstGain();
    return mixed;
}

WIDE_TARGET std::int64_t ClipToPcm16Wide(std::int16_t* pcm, const float* mix, std::int64_t values) {
    std::int64_t i = 0;
    for (; i + 16 <= values; i += 16) {
        const __m256i low = _mm256_cvtps_epi32(ClampForPcm16(_mm256_loadu_ps(mix + i)));
        const __m256i high = _mm256_cvtps_epi32(ClampForPcm16(_mm256_loadu_ps(mix + i + 8)));
        // The pack works on each 128-bit half: low 0-3, high 0-3, low 4-7, high 4-7.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(low, high), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pcm + i), packed);
    }
    return i;
}

} // namespace kavrin

#else

namespace kavrin {

bool WideMixerAvailable() {
    return false;
}

std::int32_t MixSteadyBlocksWide(float*, std::int32_t, const std::int16_t*, std::uint32_t,
                                 std::int64_t&, std::int64_t, float, float) {
    return 0;
}

std::int32_t MixRampedBlocksWide(float*, std::int32_t, const std::int16_t*, std::uint32_t,
                                 std::int64_t&, std::int64_t, float&, float&, float, float) {
    return 0;
}

std::int64_t ClipToPcm16Wide(std::int16_t*, const float*, std::int64_t) {
    return 0;
}

} // namespace kavrin

#endif
