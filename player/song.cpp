#include "player/song_memory.h"

#include <cstdlib>

namespace kavrin {

Sample EmptySample;

void SongFreeData(Song* song) {
    if (song == nullptr)
        return;
    if (song->instruments != nullptr) {
        for (int i = 0; i < song->instrumentCount; ++i) {
            Instrument& instrument = song->instruments[i];
            int owned = instrument.sampleCount < MaxSamplesPerInstrument ? instrument.sampleCount
                                                                         : MaxSamplesPerInstrument;
            for (int slot = 0; slot < owned; ++slot) {
                Sample* sample = instrument.samples[slot];
                if (sample == nullptr || sample == &EmptySample)
                    continue;
                std::free(sample->data);
                std::free(sample);
            }
        }
        std::free(song->instruments);
    }
    if (song->patterns != nullptr) {
        for (int i = 0; i < song->patternCount; ++i)
            std::free(song->patterns[i].cells);
        std::free(song->patterns);
    }
    std::free(song);
}

} // namespace kavrin
