/*
 * Builds Songs and Samples the way the loader lays them out. FillSample fills a zeroed Sample from
 * a SampleSetup and takes the frame-data allocator as a parameter. NewSample passes calloc, for a
 * standalone Sample that SampleDeleter frees. AddSample passes SongAllocate, so the data lives in
 * the Song's arena. NewSong creates the Song with SongCreate and takes patterns, cells and
 * instruments from that same arena.
 */
#include "song_builder.h"
#include "song_memory.h"

#include <cstdlib>
#include <cstring>

using namespace kavrin;

namespace testsupport {

namespace {

// Extra values allocated after the frames, with room for the guard value and the zeros after it.
constexpr std::size_t GuardValues = 8;

template <typename T> T* Allocate(std::size_t count) {
    return static_cast<T*>(std::calloc(count, sizeof(T)));
}

std::int16_t GuardValue(const Sample& sample) {
    // Forward loop: the loop's first frame; ping-pong: its last; any other mode: 0, the same as
    // the zeros around it.
    switch (sample.loopMode) {
    case ForwardLoop:
        return sample.data[sample.loopStart];
    case PingPongLoop:
        return sample.data[sample.loopStart + sample.loopLength - 1];
    default:
        return 0;
    }
}

// Fills in the zeroed sample, its data allocated by allocate(values) when it has frames.
template <typename AllocateValues>
Sample* FillSample(Sample* sample, const SampleSetup& setup, AllocateValues allocate) {
    sample->length = static_cast<std::uint32_t>(setup.frames.size());
    sample->loopMode = setup.loopMode;
    sample->volume = setup.volume;
    sample->panning = setup.panning;
    sample->finetune = setup.finetune;
    sample->relativeNote = setup.relativeNote;
    sample->bits = 16;
    if (setup.loopMode == ForwardLoop || setup.loopMode == PingPongLoop) {
        sample->loopStart = setup.loopStart;
        sample->loopLength = setup.loopLength;
    } else {
        // Without a loop the range is the whole sample, from the loopStart left at 0.
        sample->loopLength = sample->length;
    }
    if (sample->length == 0)
        return sample;
    // A 3-frame sample gets 11 values, the last 8 after its frames.
    sample->data = allocate(sample->length + GuardValues);
    std::memcpy(sample->data, setup.frames.data(), setup.frames.size() * sizeof(std::int16_t));
    // With no loop, loopStart + loopLength equals length, so the guard lands just after the
    // frames.
    if (sample->loopLength > 0)
        sample->data[sample->loopStart + sample->loopLength] = GuardValue(*sample);
    return sample;
}

} // namespace

Sample* NewSample(const SampleSetup& setup) {
    return FillSample(Allocate<Sample>(1), setup,
                      [](std::size_t count) { return Allocate<std::int16_t>(count); });
}

Song* NewSong(const SongSetup& setup) {
    Song* song = SongCreate(0);
    song->channelCount = setup.channelCount;
    song->songLength = 1;
    song->referencedPatternCount = 1;
    song->defaultSpeed = 6;
    song->defaultBpm = 125;
    song->initialGlobalVolume = 64;
    song->patternCount = setup.patternCount;
    // Taken from the Song's arena, so SongFreeData releases them along with the Song.
    song->patterns = SongAllocate<Pattern>(song, static_cast<std::size_t>(setup.patternCount));
    for (int i = 0; i < setup.patternCount; ++i) {
        song->patterns[i].rows = setup.rows;
        // One cell per channel in each row, row after row, matching CellAt's row * channelCount +
        // channel.
        song->patterns[i].cells =
            SongAllocate<NoteCell>(song, static_cast<std::size_t>(setup.rows) * setup.channelCount);
    }
    song->instrumentCount = setup.instrumentCount;
    song->instruments = SongAllocate<Instrument>(song, setup.instrumentCount);
    for (int i = 0; i < setup.instrumentCount; ++i) {
        // Unused slots point at the shared EmptySample, so no slot is null.
        for (Sample*& slot : song->instruments[i].samples)
            slot = &EmptySample;
    }
    return song;
}

Sample* AddSample(Song* song, Instrument& instrument, const SampleSetup& setup) {
    // Aborts rather than write past the instrument's last slot.
    if (instrument.sampleCount >= MaxSamplesPerInstrument)
        std::abort();
    Sample* sample = FillSample(SongAllocate<Sample>(song, 1), setup, [song](std::size_t count) {
        return SongAllocate<std::int16_t>(song, count);
    });
    instrument.samples[instrument.sampleCount] = sample;
    ++instrument.sampleCount;
    return sample;
}

NoteCell& CellAt(Song& song, int pattern, int row, int channel) {
    return song.patterns[pattern].cells[row * song.channelCount + channel];
}

void SampleDeleter::operator()(Sample* sample) const {
    if (sample == nullptr)
        return;
    // free ignores the null data of a sample with no frames.
    std::free(sample->data);
    std::free(sample);
}

} // namespace testsupport
