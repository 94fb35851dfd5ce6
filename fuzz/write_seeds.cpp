// Writes seed modules for the XM fuzz target into the folder given: small modules built with the
// tests' XM writer that between them use every part of the format the loader reads.
#include "xm_writer.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

std::vector<std::int16_t> Wave(int length, int step) {
    std::vector<std::int16_t> values(length);
    for (int i = 0; i < length; ++i)
        values[i] = static_cast<std::int16_t>((i * step) % 200 - 100);
    return values;
}

// Every effect number, the ones that leave the row or slow the song last.
constexpr std::uint8_t Effects[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12,
                                    14, 16, 17, 20, 21, 25, 27, 29, 33, 15, 13, 11};
constexpr int EffectCount = static_cast<int>(std::size(Effects));

// Notes of instrument 2 on the first channel; on the second, notes of the enveloped instrument 1
// on even rows and the effects in turn from the firstEffect-th on, one a row.
XmPattern Melody(std::uint16_t channels, int firstEffect) {
    XmPattern pattern{.rows = 16};
    pattern.cells.resize(16 * channels);
    for (int row = 0; row < 16; ++row) {
        XmCell& effect = pattern.cells[row * channels + 1];
        effect = {.effect = Effects[(firstEffect + row) % EffectCount], .parameter = 0x23};
        if (row % 2 != 0)
            continue;
        pattern.cells[row * channels] = {.note = static_cast<std::uint8_t>(40 + row),
                                         .instrument = 2};
        effect.note = 52;
        effect.instrument = 1;
        effect.volume = 0x30;
    }
    pattern.cells[15 * channels] = {.note = xm::KeyOffNote};
    return pattern;
}

XmInstrument Enveloped() {
    XmInstrument instrument;
    instrument.samples = {{.data = Wave(64, 7), .loopType = 1, .loopStart = 8, .loopLength = 32},
                          {.data = Wave(128, 3), .bits = 16, .loopType = 2, .loopLength = 128}};
    for (int note = 48; note < 96; ++note)
        instrument.keymap[note] = 1;
    instrument.volumeEnvelope = {.points = {{0, 64}, {10, 40}, {30, 20}, {60, 0}},
                                 .sustainPoint = 1,
                                 .loopStart = 1,
                                 .loopEnd = 2,
                                 .type = 7};
    instrument.panningEnvelope = {.points = {{0, 32}, {20, 64}, {40, 0}}, .type = 1};
    instrument.vibratoDepth = 8;
    instrument.vibratoRate = 4;
    instrument.vibratoSweep = 16;
    instrument.fadeout = 512;
    return instrument;
}

std::vector<XmModule> SeedModules() {
    XmModule song;
    song.channelCount = 4;
    song.orders = {0, 1, 0, 2};
    song.restartPosition = 1;
    song.patterns = {Melody(4, 0), Melody(4, 16)};
    song.instruments = {Enveloped(), XmInstrument{}};
    song.instruments[1].samples = {{.data = Wave(300, 11), .bits = 16}};

    XmModule amiga = song;
    amiga.flags = 0;
    amiga.defaultSpeed = 3;
    amiga.defaultBpm = 200;

    XmModule empty;
    empty.patterns = {XmPattern{.rows = 64, .packed = std::vector<std::uint8_t>{}}};
    empty.instruments = {XmInstrument{}};
    return {song, amiga, empty};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    std::vector<XmModule> modules = SeedModules();
    for (std::size_t i = 0; i < modules.size(); ++i) {
        std::vector<std::uint8_t> bytes = WriteXm(modules[i]);
        std::ofstream file(std::string(argv[1]) + "/seed" + std::to_string(i) + ".xm",
                           std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    return 0;
}
