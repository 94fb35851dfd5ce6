/*
 * Builds one XM module from a FeatureModule: two channels at speed 6 and 125 BPM, and a single
 * pattern whose cells are placed row by row. It then adds three sine instruments and serialises
 * everything with WriteXm. The amigaTable field picks the frequency table through the header
 * flags. The optional shapeSine hook changes instrument Sine after the instruments are built and
 * before writing.
 */
#include "feature_module.h"

#include <cmath>
#include <numbers>

namespace ft2cases {

namespace {

using xmwriter::XmModule;
using xmwriter::XmPattern;
using xmwriter::XmSample;

constexpr int CycleFrames = 16;
constexpr std::uint32_t SineFrames = 1024;
// Half of full scale: two channels on one side never clip.
constexpr double Amplitude = 16383;

std::vector<std::int16_t> SineCycles(std::uint32_t frames, double amplitude) {
    std::vector<std::int16_t> data(frames);
    for (std::uint32_t i = 0; i < frames; ++i)
        data[i] = static_cast<std::int16_t>(
            std::lround(amplitude * std::sin(2 * std::numbers::pi * i / CycleFrames)));
    return data;
}

XmInstrument SineInstrument() {
    XmInstrument instrument;
    instrument.samples.push_back({.data = SineCycles(SineFrames, Amplitude),
                                  .bits = 16,
                                  .loopType = format::xm::ForwardLoopBits,
                                  .loopStart = 0,
                                  .loopLength = SineFrames});
    return instrument;
}

XmInstrument SoftSineInstrument() {
    XmInstrument instrument = SineInstrument();
    instrument.samples[0].volume = 32;
    instrument.samples[0].panning = 0x40;
    return instrument;
}

XmInstrument QuietStartInstrument() {
    constexpr std::uint32_t QuietFrames = 256, TailFrames = 256;
    // The quiet part is 256 frames (16 cycles) and the loud part 1280. The loop covers frames
    // 256..1279, and frames 1280..1535 lie after the loop's end.
    std::vector<std::int16_t> data = SineCycles(QuietFrames, Amplitude / 4);
    std::vector<std::int16_t> loud = SineCycles(SineFrames + TailFrames, Amplitude);
    data.insert(data.end(), loud.begin(), loud.end());
    XmInstrument instrument;
    instrument.samples.push_back({.data = data,
                                  .bits = 16,
                                  .loopType = format::xm::ForwardLoopBits,
                                  .loopStart = QuietFrames,
                                  .loopLength = SineFrames});
    return instrument;
}

} // namespace

std::vector<std::uint8_t> WriteFeatureModule(const FeatureModule& module) {
    XmModule xm;
    xm.channelCount = 2;
    // Flags bit 0 selects the linear frequency table, so it is cleared only for the Amiga table.
    xm.flags = module.amigaTable ? 0 : 1;
    xm.defaultSpeed = 6;
    xm.defaultBpm = 125;
    XmPattern pattern{.rows = static_cast<std::uint16_t>(module.rows)};
    pattern.cells.resize(static_cast<std::size_t>(module.rows) * xm.channelCount);
    for (const PlacedCell& placed : module.cells)
        pattern.cells.at(static_cast<std::size_t>(placed.row) * xm.channelCount + placed.channel) =
            placed.cell;
    xm.patterns = {pattern};
    // The order matters: instrument numbers count from 1, so Sine = 1 is index 0, QuietStart 1 and
    // SoftSine 2.
    xm.instruments = {SineInstrument(), QuietStartInstrument(), SoftSineInstrument()};
    if (module.shapeSine)
        module.shapeSine(xm.instruments[Sine - 1]);
    return xmwriter::WriteXm(xm);
}

} // namespace ft2cases
