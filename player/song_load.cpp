#include "player/player.h"

#include "player/module_stream.h"
#include "player/song_memory.h"
#include "player/xm_loader.h"

#include <cstdlib>

using namespace kavrin;

Song* SongLoad(const char* name, SampleLoader sampleLoader) {
    auto* song = static_cast<Song*>(std::calloc(1, sizeof(Song)));
    if (!song)
        return nullptr;
    ModuleStream* stream = ModuleStreamOpen(name);
    if (!stream) {
        std::free(song);
        return nullptr;
    }
    song->sampleLoader = sampleLoader;
    std::uint8_t parsed = ParseXm(song, stream);
    ModuleStreamClose(stream);
    if (!parsed) {
        SongFreeData(song);
        return nullptr;
    }
    return song;
}
