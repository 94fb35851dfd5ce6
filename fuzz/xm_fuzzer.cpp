// libFuzzer target: any bytes as an XM module, through the player's public API. What loads must
// keep the Song's limits and play for two seconds through the engine and the mixer; the
// sanitizers watch every access.
#include "player/kavrin_player.h"
#include "player/player.h"
#include "tests/support/song_limits.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace testsupport;

namespace {

constexpr int Rate = 44100;
constexpr long Frames = 2 * Rate;

// The loaded records stay within the limits the engine and the mixer rely on.
void CheckLimits(const std::uint8_t* data, std::size_t size) {
    kavrin_serve_memory(data, size);
    Song* song = SongLoad("fuzz.xm", nullptr);
    if (song == nullptr)
        return;
    std::string violation = SongLimitViolation(song);
    if (!violation.empty()) {
        std::fprintf(stderr, "loaded song breaks a limit: %s\n", violation.c_str());
        std::abort();
    }
    SongFree(song);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckLimits(data, size);
    kavrin_song* song = kavrin_load_memory(data, size, nullptr);
    if (song == nullptr)
        return 0;
    static std::int16_t frames[2 * Frames];
    kavrin_set_looping(song, 1);
    if (kavrin_start(song, Rate) == KAVRIN_OK)
        kavrin_render_int16(song, frames, Frames);
    kavrin_free(song);
    return 0;
}
