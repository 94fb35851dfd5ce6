/*
 * Numeric helpers for synthesised samples: seeded noise, a resonant low-pass magnitude, a repeated
 * first-difference high-pass, peak scaling, integer conversion, and tuning that sets an XmSample's
 * relative note and fine-tune.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace musicgen {

double Noise::Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The state is never 0, so results run from -1 + 2^-31 to 1 - 2^-31.
    return static_cast<double>(state) / 2147483648.0 - 1.0;
}

double LowPassGain(double hz, double cutoff, double q) {
    const double x = hz / cutoff;
    // The gain is 1 at 0 Hz and q at the cut-off: with x = 1 the first term vanishes, leaving 1 /
    // (1 / q).
    return 1.0 / std::sqrt((1 - x * x) * (1 - x * x) + (x / q) * (x / q));
}

void HighPass(Wave& wave, int times) {
    for (int t = 0; t < times; ++t) {
        // Each pass restarts from 0, so a pass's first output equals its first input.
        double previous = 0;
        for (double& value : wave) {
            const double input = value;
            value = input - previous;
            previous = input;
        }
    }
}

void Normalize(Wave& wave, double peak) {
    double largest = 0;
    for (double value : wave)
        largest = std::max(largest, std::fabs(value));
    if (largest == 0)
        return;
    for (double& value : wave)
        value *= peak / largest;
}

std::vector<int16_t> ToPcm(const Wave& wave, int bits) {
    std::vector<int16_t> pcm;
    pcm.reserve(wave.size());
    for (double value : wave) {
        const double clamped = std::clamp(value, -1.0, 1.0);
        const long scaled = std::lround(clamped * (bits == 16 ? 32767 : 127));
        pcm.push_back(static_cast<int16_t>(scaled));
    }
    return pcm;
}

namespace {

// `semitones` above the rate at which C-4 plays (8363 Hz), split into note and 1/128 steps.
void SetTuning(XmSample& sample, double semitones) {
    int note = static_cast<int>(std::lround(semitones));
    int fine = static_cast<int>(std::lround((semitones - note) * 128));
    // Rounding leaves at most half a semitone, so fine stays within -64..64.
    fine = std::clamp(fine, -128, 127);
    sample.relativeNote = static_cast<int8_t>(note);
    sample.finetune = static_cast<int8_t>(fine);
}

} // namespace

void TuneSample(XmSample& sample, double sampleRate, double toneHz) {
    const double middleC = 440.0 * std::pow(2.0, -9.0 / 12);
    SetTuning(sample, 12 * std::log2(sampleRate * middleC / (8363.0 * toneHz)));
}

void TuneDrum(XmSample& sample, double sampleRate) {
    // At 44100 Hz, 12 * log2(44100 / 8363) is about 28.78, stored as relative note 29 and
    // fine-tune -28.
    SetTuning(sample, 12 * std::log2(sampleRate / 8363.0));
}

} // namespace musicgen
