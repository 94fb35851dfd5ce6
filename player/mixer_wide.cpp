#include "mixer_wide.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

// Only these functions use AVX2, so that one binary runs on every x86-64 CPU. No FMA: fused
// products would round differently from the frame-by-frame loop.
#define WIDE_TARGET __attribute__((target("avx2")))

namespace kavrin {

namespace {

// A block reads 16 frames of the sample from its lowest position on, so that the frame after the
// highest position must lie at most 15 frames above the lowest.
constexpr std::int32_t WindowFrames = 16;
constexpr std::int64_t WidestSpan = WindowFrames - 2;

constexpr float FractionToWeight = 1.0f / 2147483648.0f; // 2^-31

// Lane k of the result is frame offsets[k] of the 16-frame window low:high.
WIDE_TARGET inline __m256i PickFrames(__m256i low, __m256i high, __m256i offsets) {
    const __m256i inHigh = _mm256_cmpgt_epi32(offsets, _mm256_set1_epi32(7));
    return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(low, offsets),
                              _mm256_permutevar8x32_epi32(high, offsets), inHigh);
}

// The interpolated sample values at position + k * delta, k = 0..7, as the frame-by-frame loop
// computes each: data[i] + (data[i + 1] - data[i]) * weight, with a 31-bit weight.
WIDE_TARGET inline __m256 InterpolateBlock(const std::int16_t* data, std::int32_t base,
                                           std::int64_t position, __m256i firstSteps,
                                           __m256i secondSteps) {
    const __m256i start = _mm256_set1_epi64x(position);
    // Each 64-bit position splits into its fraction (low half) and its frame (high half).
    const __m256i halves = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i first = _mm256_permutevar8x32_epi32(_mm256_add_epi64(start, firstSteps), halves);
    const __m256i second =
        _mm256_permutevar8x32_epi32(_mm256_add_epi64(start, secondSteps), halves);
    const __m256i fractions = _mm256_permute2x128_si256(first, second, 0x20);
    const __m256i frames = _mm256_permute2x128_si256(first, second, 0x31);

    const auto* window = reinterpret_cast<const __m128i*>(data + base);
    const __m256i low = _mm256_cvtepi16_epi32(_mm_loadu_si128(window));
    const __m256i high = _mm256_cvtepi16_epi32(_mm_loadu_si128(window + 1));
    const __m256i offsets = _mm256_sub_epi32(frames, _mm256_set1_epi32(base));
    const __m256i current = PickFrames(low, high, offsets);
    const __m256i next = PickFrames(low, high, _mm256_add_epi32(offsets, _mm256_set1_epi32(1)));

    const __m256 weights = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(fractions, 1)),
                                         _mm256_set1_ps(FractionToWeight));
    return _mm256_add_ps(
        _mm256_cvtepi32_ps(current),
        _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_sub_epi32(next, current)), weights));
}

// out[2k] += values[k] * left; out[2k + 1] += values[k] * right, for k = 0..7.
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

} // namespace

bool WideMixerAvailable() {
    return __builtin_cpu_supports("avx2");
}

WIDE_TARGET std::int32_t MixSteadyBlocksWide(float* out, std::int32_t frames,
                                             const std::int16_t* data, std::uint32_t length,
                                             std::int64_t& position, std::int64_t delta, float left,
                                             float right) {
    const __m256i firstSteps = _mm256_setr_epi64x(0, delta, 2 * delta, 3 * delta);
    const __m256i secondSteps = _mm256_add_epi64(firstSteps, _mm256_set1_epi64x(4 * delta));
    const __m256 leftGain = _mm256_set1_ps(left);
    const __m256 rightGain = _mm256_set1_ps(right);
    std::int32_t mixed = 0;
    for (; mixed + 8 <= frames; mixed += 8) {
        const std::int64_t firstFrame = position >> 32;
        const std::int64_t lastFrame = (position + 7 * delta) >> 32;
        const std::int64_t base = std::min(firstFrame, lastFrame);
        if (base < 0 || std::max(firstFrame, lastFrame) - base > WidestSpan ||
            base + WindowFrames > std::int64_t{length})
            break;
        const __m256 values = InterpolateBlock(data, static_cast<std::int32_t>(base), position,
                                               firstSteps, secondSteps);
        AddBlock(out + 2 * mixed, values, leftGain, rightGain);
        position += 8 * delta;
    }
    return mixed;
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

} // namespace kavrin

#endif
