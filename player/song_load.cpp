#include "player/player.h"

#include "module_stream.h"
#include "xm_loader.h"

#include <cstdlib>

using namespace kavrin;

Song* SongLoad(const char* name, SampleLoader sampleLoader) {
    ModuleStream* stream = ModuleStreamOpen(name);
    if (!stream)
        return nullptr;
    // One read of the whole module: the loader then works on the bytes in memory.
    std::int32_t size = 0;
    std::uint8_t* bytes = ModuleStreamReadAll(stream, &size);
    ModuleStreamClose(stream);
    Song* song = ParseXm(bytes, size, sampleLoader);
    std::free(bytes);
    return song;
}
