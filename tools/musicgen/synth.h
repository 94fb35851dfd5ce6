// Building blocks for the synthesised samples: noise, harmonic sums, filters, conversion.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/xmwriter/xm_writer.h"

namespace musicgen {

using xmwriter::XmSample;

using Wave = std::vector<double>;

constexpr double Pi = 3.14159265358979323846;

// Deterministic white noise in -1..1 (xorshift32).
class Noise {
  public:
    explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
    double Next();
    bool Coin() { return Next() >= 0; }

  private:
    uint32_t state;
};

// One sinusoid of a periodic wave: `cycles` whole cycles every `period` frames, so a loop of
// `period` frames repeats it exactly.
struct Partial {
    int cycles;
    double amplitude;
    double phase; // radians
};

// Adds the partials into `wave` from `first` on. `gain(partial, frame)` scales each partial over
// time; it must be constant where the wave is looped.
template <typename Gain>
void AddPartials(Wave& wave, int period, const std::vector<Partial>& partials, Gain gain,
                 size_t first = 0) {
    for (size_t p = 0; p < partials.size(); ++p) {
        const Partial& partial = partials[p];
        for (size_t n = first; n < wave.size(); ++n) {
            const long long step = (static_cast<long long>(partial.cycles) * n) % period;
            const double angle = 2 * Pi * static_cast<double>(step) / period + partial.phase;
            wave[n] += partial.amplitude * gain(p, n) * std::cos(angle);
        }
    }
}

// Magnitude of a resonant two-pole low-pass at `hz` for cut-off `cutoff` and quality `q`.
double LowPassGain(double hz, double cutoff, double q);

// First-difference high-pass, applied `times` times.
void HighPass(Wave& wave, int times);

// Scales the wave so that its largest magnitude is `peak`.
void Normalize(Wave& wave, double peak);

// Converts -1..1 to sample values of the given width (8 or 16 bits).
std::vector<int16_t> ToPcm(const Wave& wave, int bits);

// Sets relative note and fine-tune so that note C-4 plays a tone of `toneHz` recorded at
// `sampleRate` at the pitch of middle C (for drums: so that C-4 plays the sample at its rate).
void TuneSample(XmSample& sample, double sampleRate, double toneHz);
void TuneDrum(XmSample& sample, double sampleRate);

} // namespace musicgen
