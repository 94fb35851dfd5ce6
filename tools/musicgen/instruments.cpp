/*
 * Synthesises every sample of the module in code and wraps each one in an XM instrument with its
 * envelopes, loop, tuning and vibrato. Each instrument function renders a Wave of doubles at its
 * own rate. The Wave comes either frame by frame from formulas in time or from harmonic Partials
 * summed by AddPartials with a gain per partial. It is then normalised, quantised to 8- or 16-bit
 * PCM by MakeSample, looped and tuned with TuneSample or TuneDrum. Every Noise is seeded with a
 * constant, so each run gives the same module. BuildInstruments returns the instruments in
 * InstrumentNumber order, so the patterns' 1-based numbers find the right one.
 */
#include "instruments.h"

#include <cmath>
#include <stdexcept>

#include "synth.h"

namespace musicgen {
namespace {

using xmwriter::XmEnvelope;
namespace xm = format::xm;

// The decay and sweep formulas below are written in seconds, so each frame index is converted
// here: frame 441 at 44100 is 0.01 s.
double Seconds(size_t frame, double rate) {
    return static_cast<double>(frame) / rate;
}

// Quantises the wave through ToPcm at the given depth and records that same depth, so bits and
// data agree; the loop fields are not touched until SetLoop.
XmSample MakeSample(const char* name, const Wave& wave, int bits) {
    XmSample sample;
    sample.name = name;
    sample.data = ToPcm(wave, bits);
    sample.bits = static_cast<uint8_t>(bits);
    return sample;
}

// The check reads sample.data, so this must follow MakeSample. Bass loops start 6400, length 400,
// inside a wave of 6800 frames, so its loop ends exactly where the wave does.
void SetLoop(XmSample& sample, uint8_t type, uint32_t start, uint32_t length) {
    if (start + length > sample.data.size())
        throw std::logic_error("loop beyond the sample");
    sample.loopType = type;
    sample.loopStart = start;
    sample.loopLength = length;
}

// Envelope points as (tick, value); a negative index leaves sustain or loop off.
XmEnvelope Envelope(std::vector<std::pair<uint16_t, uint16_t>> points, int sustain, int loopStart,
                    int loopEnd) {
    // Every envelope is switched on, and the sustain and loop bits are added only for non-negative
    // indices. These indices count points, not ticks: Bass's sustain 2 is the point (30, 44).
    XmEnvelope envelope;
    envelope.points = std::move(points);
    envelope.type = xm::EnvelopeOn;
    if (sustain >= 0) {
        envelope.type |= xm::EnvelopeSustain;
        envelope.sustainPoint = static_cast<uint8_t>(sustain);
    }
    if (loopStart >= 0) {
        envelope.type |= xm::EnvelopeLoop;
        envelope.loopStart = static_cast<uint8_t>(loopStart);
        envelope.loopEnd = static_cast<uint8_t>(loopEnd);
    }
    return envelope;
}

// A sine auto-vibrato that reaches its depth after `sweep` ticks.
void SetAutoVibrato(XmInstrument& instrument, int sweep, int depth, int rate) {
    // The arguments are narrowed to uint8_t, so values above 255 would wrap.
    instrument.vibratoType = 0;
    instrument.vibratoSweep = static_cast<uint8_t>(sweep);
    instrument.vibratoDepth = static_cast<uint8_t>(depth);
    instrument.vibratoRate = static_cast<uint8_t>(rate);
}

// Takes the sample by value and moves it in, giving a one-sample instrument whose keymap is left
// as constructed.
XmInstrument SingleSampleInstrument(const char* name, XmSample sample) {
    XmInstrument instrument;
    instrument.name = name;
    instrument.samples.push_back(std::move(sample));
    return instrument;
}

// A sine swept down from 170 Hz to 48 Hz with a short noise click.
XmInstrument Kick() {
    const double rate = 44100;
    // 0.42 s at 44100 is 18522 frames.
    Wave wave(static_cast<size_t>(0.42 * rate));
    Noise noise(7);
    // The phase is accumulated from the frequency of each frame rather than computed as sin(2πft),
    // because the frequency changes every frame and the product form would jump; at t = 0 each
    // step is 2π·170/44100.
    double phase = 0;
    for (size_t n = 0; n < wave.size(); ++n) {
        const double t = Seconds(n, rate);
        const double hz = 48 + 122 * std::exp(-t / 0.032);
        phase += 2 * Pi * hz / rate;
        // The min term ramps the body in over the first 1.5 ms, about 66 frames, so the sample
        // does not start with a step.
        const double body = std::sin(phase) * std::exp(-t / 0.30) * std::min(1.0, t / 0.0015);
        const double click = noise.Next() * std::exp(-t / 0.0025) * 0.35;
        // tanh soft-clips the sum, rounding the peaks before Normalize scales everything to 0.85.
        wave[n] = std::tanh(1.6 * (body + click));
    }
    Normalize(wave, 0.85);
    XmSample sample = MakeSample("kick", wave, 16);
    TuneDrum(sample, rate);
    return SingleSampleInstrument("Kick", sample);
}

// Two damped tones for the shell and high-passed noise for the wires.
XmInstrument Snare() {
    const double rate = 22050;
    // 0.32 s at 22050 is 7056 frames; the noise is made and filtered as a whole first so that each
    // frame below can read its filtered value.
    Wave wires(static_cast<size_t>(0.32 * rate));
    Noise noise(11);
    for (double& value : wires)
        value = noise.Next();
    HighPass(wires, 1);
    Wave wave(wires.size());
    for (size_t n = 0; n < wave.size(); ++n) {
        const double t = Seconds(n, rate);
        // The 185 Hz tone decays with a 45 ms constant and the 330 Hz tone with 25 ms, so the
        // lower tone dominates after the first hit.
        const double shell = 0.7 * std::sin(2 * Pi * 185 * t) * std::exp(-t / 0.045) +
                             0.35 * std::sin(2 * Pi * 330 * t) * std::exp(-t / 0.025);
        // The wires decay over 0.10 s, longer than either shell tone, which leaves a noise tail.
        wave[n] = shell + 0.55 * wires[n] * std::exp(-t / 0.10);
    }
    Normalize(wave, 0.95);
    XmSample sample = MakeSample("snare", wave, 8);
    TuneDrum(sample, rate);
    return SingleSampleInstrument("Snare", sample);
}

// Noise and a cluster of square waves, high-passed; the decay tells closed from open.
Wave HatWave(double rate, double seconds, double decay, uint32_t seed) {
    // Each entry is multiplied by 2.3 and turned into a ±1 square by the sign of its sine, so
    // metal ranges over −6..6 before its 0.1 weight.
    static const double Metal[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    Wave wave(static_cast<size_t>(seconds * rate));
    Noise noise(seed);
    for (size_t n = 0; n < wave.size(); ++n) {
        const double t = Seconds(n, rate);
        double metal = 0;
        for (double hz : Metal)
            metal += std::sin(2 * Pi * hz * 2.3 * t) >= 0 ? 1 : -1;
        wave[n] = (0.6 * noise.Next() + 0.1 * metal) * std::exp(-t / decay);
    }
    HighPass(wave, 2);
    Normalize(wave, 0.9);
    return wave;
}

XmInstrument Hats() {
    const double rate = 44100;
    XmInstrument instrument;
    instrument.name = "Hats";
    // Closed is 0.09 s (3969 frames) with a 16 ms decay and open is 0.5 s (22050 frames) with 150
    // ms; the different seeds keep the two noises unrelated. Closed becomes sample 0 and open
    // sample 1.
    XmSample closed = MakeSample("closed hat", HatWave(rate, 0.09, 0.016, 13), 8);
    XmSample open = MakeSample("open hat", HatWave(rate, 0.5, 0.15, 17), 8);
    TuneDrum(closed, rate);
    TuneDrum(open, rate);
    instrument.samples = {closed, open};
    const int openFrom = 12 * 5; // C-5
    // Notes 60 to 95, 36 entries, point at sample 1; the keymap's other entries stay as
    // constructed.
    for (int note = openFrom; note < 96; ++note)
        instrument.keymap[note] = 1;
    return instrument;
}

// A saw through a resonant low-pass whose cut-off falls from bright to dark; the last cycle,
// at the settled cut-off, is the forward loop.
XmInstrument Bass() {
    const double rate = 22050;
    const int period = 400; // 55.125 Hz, near A-1
    const int attackCycles = 16;
    // The 16 attack cycles give the filter time to sweep, and one more cycle is rendered for the
    // loop: 17 × 400 = 6800 frames.
    Wave wave(static_cast<size_t>(period * (attackCycles + 1)));
    std::vector<Partial> partials;
    // Harmonics stop below 9000 Hz, and 163 × 55.125 ≈ 8985 is the last, so there are 163
    // partials; the fundamental is raised to 1.6 over the saw's 1/k weights.
    for (int k = 1; k * rate / period < 9000; ++k)
        partials.push_back({k, (k == 1 ? 1.6 : 1.0) / k, Pi / 2});
    // Time is clamped at settle, 6400 frames or about 0.29 s. Every gain is therefore constant
    // over the last cycle, and the looped cycle repeats without a seam. The cut-off falls from
    // 3020 Hz at t = 0 to about 433 Hz by then.
    const double settle = Seconds(period * attackCycles, rate);
    AddPartials(wave, period, partials, [&](size_t p, size_t n) {
        const double t = std::min(Seconds(n, rate), settle);
        const double cutoff = 420 + 2600 * std::exp(-t / 0.055);
        return LowPassGain(partials[p].cycles * rate / period, cutoff, 1.5);
    });
    Normalize(wave, 0.95);
    XmSample sample = MakeSample("saw bass", wave, 16);
    SetLoop(sample, xm::ForwardLoopBits, period * attackCycles, period);
    // The base pitch is rate / period, 55.125 Hz.
    TuneSample(sample, rate, rate / period);
    XmInstrument instrument = SingleSampleInstrument("Bass", sample);
    // Sustain at point 2 holds the level at 44 while the key is down; after key-off the envelope
    // runs on to 0 at tick 40 and the fade-out applies.
    instrument.volumeEnvelope = Envelope({{0, 64}, {6, 54}, {30, 44}, {40, 0}}, 2, -1, -1);
    instrument.fadeout = 0x400;
    return instrument;
}

// Band-limited saws whose partials are cosines with random signs: each is symmetric about both
// ends of the loop, so a ping-pong loop over half their common period plays them seamlessly.
Wave DetunedSaws(double rate, int halfPeriod, const std::vector<std::pair<int, double>>& voices,
                 double cutoff, uint32_t seed) {
    Noise signs(seed);
    std::vector<Partial> partials;
    // Each voice runs `cycles` whole cycles in the common period 2 × halfPeriod. Harmonic h
    // therefore sits at h × cycles × rate / (2 × halfPeriod) Hz and stops below 7000 Hz; the fixed
    // seed picks the same signs on every run.
    for (auto [cycles, weight] : voices)
        for (int h = 1; h * cycles * rate / (2.0 * halfPeriod) < 7000; ++h)
            partials.push_back({h * cycles, weight / h * (signs.Coin() ? 1 : -1), 0});
    // Only half the period is rendered, plus one frame, because the ping-pong loop plays that half
    // back mirrored.
    Wave wave(halfPeriod + 1);
    AddPartials(wave, 2 * halfPeriod, partials, [&](size_t p, size_t) {
        return LowPassGain(partials[p].cycles * rate / (2.0 * halfPeriod), cutoff, 0.7);
    });
    Normalize(wave, 0.9);
    return wave;
}

XmSample PadSample(const char* name) {
    const double rate = 22050;
    const int halfPeriod = 6744; // 160 cycles of middle C in twice this length
    // The common period is 13488 frames, and 160 cycles in it give 160 × 22050 / 13488 ≈ 261.6 Hz.
    // The 159- and 161-cycle voices beat against it about 1.6 times a second, and 80 cycles adds
    // the octave below.
    Wave wave =
        DetunedSaws(rate, halfPeriod, {{159, 0.8}, {160, 1.0}, {161, 0.8}, {80, 0.45}}, 2200, 23);
    XmSample sample = MakeSample(name, wave, 16);
    SetLoop(sample, xm::PingPongLoopBits, 0, halfPeriod);
    // The same 160-cycle pitch becomes the sample's base frequency.
    TuneSample(sample, rate, 160 * rate / (2.0 * halfPeriod));
    return sample;
}

XmInstrument Pad() {
    XmInstrument instrument = SingleSampleInstrument("Pad", PadSample("saw pad"));
    // Swell in, then breathe slowly; the fade-out is the release.
    instrument.volumeEnvelope =
        Envelope({{0, 0}, {24, 60}, {48, 48}, {96, 56}, {144, 48}}, -1, 2, 4);
    // The volume envelope loops points 2 to 4, ticks 48 to 144, and the panning envelope loops all
    // four points over 288 ticks, from centre 32 to 42, then 22 and back. Neither has a sustain
    // point, so both keep moving while the key is held.
    instrument.panningEnvelope = Envelope({{0, 32}, {96, 42}, {192, 22}, {288, 32}}, -1, 0, 3);
    // A sweep of 0 puts the vibrato at its full depth of 2 at once.
    SetAutoVibrato(instrument, 0, 2, 4);
    instrument.fadeout = 0x180;
    return instrument;
}

// The same pad through a rhythmic gate: one on/off cycle per row at six ticks per row.
XmInstrument Gate() {
    // Gate calls PadSample separately from Pad, so each instrument carries its own copy of the
    // same waveform.
    XmInstrument instrument = SingleSampleInstrument("Gate", PadSample("gated pad"));
    // Looping points 0 to 4 repeats ticks 0 to 6: near full level for two ticks, a drop to 10 by
    // tick 3, near silence, then back to 64.
    instrument.volumeEnvelope = Envelope({{0, 64}, {2, 58}, {3, 10}, {5, 6}, {6, 64}}, -1, 0, 4);
    // The panning loops 16 → 48 → 16 over 24 ticks, which is four rows at six ticks per row.
    instrument.panningEnvelope = Envelope({{0, 16}, {12, 48}, {24, 16}}, -1, 0, 2);
    instrument.fadeout = 0x300;
    return instrument;
}

// Two pulse waves, 25 % and 40 % wide, one cycle apart over the loop.
XmInstrument Lead() {
    const double rate = 44100;
    // 100 cycles in 8400 frames is 525 Hz and 101 cycles is 530.25 Hz, so the two pulses beat 5.25
    // times a second.
    const int period = 8400;
    struct Pulse {
        int cycles;
        double duty;
        double weight;
    };
    // A pulse of duty d has harmonic h at sin(πhd)/h. Harmonics stop below 9000 Hz, which gives 17
    // for the 525 Hz pulse and 16 for the other.
    std::vector<Partial> partials;
    for (Pulse pulse : {Pulse{100, 0.25, 1.0}, Pulse{101, 0.40, 0.6}})
        for (int h = 1; h * pulse.cycles * rate / period < 9000; ++h)
            partials.push_back(
                {h * pulse.cycles, pulse.weight * std::sin(Pi * h * pulse.duty) / h, -Pi / 2});
    Wave wave(period);
    AddPartials(wave, period, partials, [&](size_t p, size_t) {
        return LowPassGain(partials[p].cycles * rate / period, 3500, 0.8);
    });
    Normalize(wave, 0.9);
    XmSample sample = MakeSample("pulse lead", wave, 16);
    SetLoop(sample, xm::ForwardLoopBits, 0, period);
    TuneSample(sample, rate, 100 * rate / period);
    XmInstrument instrument = SingleSampleInstrument("Lead", sample);
    // The attack reaches 64 in two ticks and holds at point 2 (tick 12, level 50) while the key is
    // down; after release it reaches 0 by tick 30.
    instrument.volumeEnvelope = Envelope({{0, 0}, {2, 64}, {12, 50}, {30, 0}}, 2, -1, -1);
    // The panning also holds, at 32 on point 1, while the key is down, and drifts to 40 after
    // release.
    instrument.panningEnvelope = Envelope({{0, 26}, {6, 32}, {24, 40}}, 1, -1, -1);
    // With a sweep of 48, depth 5 is reached only after 48 ticks.
    SetAutoVibrato(instrument, 48, 5, 9);
    instrument.fadeout = 0x300;
    return instrument;
}

// Frequency modulation at an inharmonic ratio, the index falling with the amplitude.
XmInstrument Bell() {
    const double rate = 22050;
    // Three semitones above 440 Hz is about 523.3 Hz, which is also passed to TuneSample as the
    // base pitch.
    const double carrier = 440.0 * std::pow(2.0, 3.0 / 12); // C-5
    // 1.6 s is 35280 frames; the sample has no loop and ends on its own.
    Wave wave(static_cast<size_t>(1.6 * rate));
    for (size_t n = 0; n < wave.size(); ++n) {
        const double t = Seconds(n, rate);
        // The modulation index falls from 2.7 at t = 0 toward 0.3, so the tone starts bright and
        // ends close to a sine.
        const double index = 2.4 * std::exp(-t / 0.35) + 0.3;
        // The modulator is at 3.5 × carrier, and a separate 2.76 × partial decays within 0.2 s.
        const double modulator = std::sin(2 * Pi * carrier * 3.5 * t);
        const double tone = std::sin(2 * Pi * carrier * t + index * modulator) +
                            0.3 * std::sin(2 * Pi * carrier * 2.76 * t) * std::exp(-t / 0.2);
        wave[n] = tone * std::exp(-t / 0.55) * std::min(1.0, t / 0.002);
    }
    Normalize(wave, 0.9);
    XmSample sample = MakeSample("fm bell", wave, 16);
    TuneSample(sample, rate, carrier);
    XmInstrument instrument = SingleSampleInstrument("Bell", sample);
    // With no sustain or loop, the volume envelope runs to 0 at tick 200 whether or not the key is
    // held.
    instrument.volumeEnvelope = Envelope({{0, 64}, {8, 56}, {60, 30}, {200, 0}}, -1, -1, -1);
    instrument.panningEnvelope = Envelope({{0, 22}, {24, 42}, {48, 22}}, -1, 0, 2);
    instrument.fadeout = 0x100;
    return instrument;
}

// A soft square whose brightness falls; the settled half-cycle is a ping-pong loop.
XmInstrument Pluck() {
    const double rate = 44100;
    const int period = 84; // 525 Hz, near C-5
    const int brightCycles = 40;
    Noise signs(29);
    std::vector<Partial> partials;
    // Only odd harmonics are used, as in a square. Below 9000 Hz these are h = 1, 3, …, 17, nine
    // partials, weighted 1/h^1.3, which is softer than a square's 1/h.
    for (int h = 1; h * rate / period < 9000; h += 2)
        partials.push_back({h, (signs.Coin() ? 1 : -1) / std::pow(h, 1.3), 0});
    // 40 bright cycles, half a cycle for the loop and one frame: 3360 + 42 + 1 = 3403 frames.
    Wave wave(period * brightCycles + period / 2 + 1);
    // settle is 3360 frames, about 76 ms. The cut-off falls from 7200 Hz and is frozen there at
    // about 1333 Hz, so the looped half-cycle does not change.
    const double settle = Seconds(period * brightCycles, rate);
    AddPartials(wave, period, partials, [&](size_t p, size_t n) {
        const double t = std::min(Seconds(n, rate), settle);
        return LowPassGain(partials[p].cycles * rate / period, 1200 + 6000 * std::exp(-t / 0.02),
                           0.9);
    });
    Normalize(wave, 0.9);
    XmSample sample = MakeSample("pluck", wave, 8);
    // The loop starts at 3360 with length 42, ending at 3402, inside the 3403 frames.
    SetLoop(sample, xm::PingPongLoopBits, period * brightCycles, period / 2);
    TuneSample(sample, rate, rate / period);
    XmInstrument instrument = SingleSampleInstrument("Pluck", sample);
    // With no sustain, the pluck decays to 0 by tick 40 even while the key is held.
    instrument.volumeEnvelope = Envelope({{0, 64}, {3, 44}, {18, 20}, {40, 0}}, -1, -1, -1);
    instrument.fadeout = 0x400;
    return instrument;
}

// One cycle of a sine with a little second harmonic: sub drops and risers.
XmInstrument Zap() {
    const double rate = 22050;
    // One 64-frame cycle at 22050 is about 344.5 Hz, the pitch TuneSample is given; the drops and
    // risers come from portamento written by the parts.
    const int period = 64;
    Wave wave(period);
    for (int n = 0; n < period; ++n) {
        const double angle = 2 * Pi * n / period;
        wave[n] = std::sin(angle) + 0.2 * std::sin(2 * angle);
    }
    Normalize(wave, 0.9);
    XmSample sample = MakeSample("sine", wave, 8);
    SetLoop(sample, xm::ForwardLoopBits, 0, period);
    TuneSample(sample, rate, rate / period);
    XmInstrument instrument = SingleSampleInstrument("Zap", sample);
    instrument.fadeout = 0x200;
    return instrument;
}

} // namespace

std::vector<XmInstrument> BuildInstruments() {
    // The order must match InstrumentNumber: Kick is 1 and Gate, last here, is 10.
    return {Kick(), Snare(), Hats(), Bass(), Pad(), Lead(), Bell(), Pluck(), Zap(), Gate()};
}

} // namespace musicgen
