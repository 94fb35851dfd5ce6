// Writes the module that costs a song-length search the most work per tick: 32 channels, one
// 256-row pattern with a note and an effect that works on every tick in every cell, and the
// header's speed and tempo stored as 65535, which makes every tick one frame long.
//   write_busy_module FILE
#include "xmwriter/xm_writer.h"

#include <cstdio>
#include <fstream>

using namespace xmwriter;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: write_busy_module FILE\n", stderr);
        return 2;
    }
    constexpr std::uint16_t Channels = 32;
    constexpr std::uint16_t Rows = 256;
    constexpr std::uint8_t Vibrato = 4;
    XmPattern pattern{.rows = Rows};
    pattern.cells.assign(Rows * Channels,
                         XmCell{.note = 49, .instrument = 1, .effect = Vibrato, .parameter = 0x8F});
    XmInstrument instrument;
    instrument.samples = {
        {.data = std::vector<std::int16_t>(64, 50), .loopType = 1, .loopLength = 64}};
    XmModule module{.channelCount = Channels,
                    .defaultSpeed = 65535,
                    .defaultBpm = 65535,
                    .orders = {0},
                    .patterns = {pattern},
                    .instruments = {instrument}};
    std::vector<std::uint8_t> bytes = WriteXm(module);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
