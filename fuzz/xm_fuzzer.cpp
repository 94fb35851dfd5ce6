// libFuzzer target: any bytes as an XM module. What loads must keep the Song's limits and play
// for two seconds through the engine and the mixer; the sanitizers watch every access.
#include "player/song_memory.h"
#include "tests/support/memory_module.h"
#include "tests/support/song_limits.h"
#include "tests/support/song_playback.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace kavrin;

using namespace testsupport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Song* song = LoadModuleFromMemory(data, size);
    if (song == nullptr)
        return 0;
    std::string violation = SongLimitViolation(song);
    if (!violation.empty()) {
        std::fprintf(stderr, "loaded song breaks a limit: %s\n", violation.c_str());
        std::abort();
    }
    RenderSongFrames(song, 2 * PlaybackRate);
    SongFreeData(song);
    return 0;
}
