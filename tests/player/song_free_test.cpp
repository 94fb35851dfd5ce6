#include "player/song.h"
#include "player/song_memory.h"
#include "tests/support/song_builder.h"

#include <gtest/gtest.h>

using namespace kavrin;

namespace {

using namespace testsupport;

// Leaks and double frees show up under the asan preset.
TEST(SongFreeData, ReleasesEverythingTheSongOwns) {
    Song* song = NewSong({.channelCount = 2, .patternCount = 3, .rows = 16, .instrumentCount = 2});
    AddSample(song->instruments[0], NewSample({.frames = {1, 2, 3}}));
    AddSample(song->instruments[0], NewSample({.frames = {}}));
    AddSample(song->instruments[1],
              NewSample({.frames = {5, 6}, .loopMode = ForwardLoop, .loopLength = 2}));
    SongFreeData(song);
    EXPECT_EQ(EmptySample.data, nullptr);
    EXPECT_EQ(EmptySample.length, 0u);
}

TEST(SongFreeData, PartlyLoadedSongFreesOnlyWhatWasOwned) {
    // The load stopped at instrument 1: its sampleCount is still 0 though a slot is filled in,
    // and instrument 2 was never reached.
    Song* song = NewSong({.channelCount = 1, .patternCount = 1, .rows = 1, .instrumentCount = 3});
    AddSample(song->instruments[0], NewSample({.frames = {1, 2, 3, 4}}));
    OwnedSample unowned{NewSample({.frames = {7}})};
    song->instruments[1].samples[0] = unowned.get();
    song->instruments[1].samples[1] = nullptr;
    SongFreeData(song);
    EXPECT_EQ(unowned->data[0], 7);
}

TEST(SongFreeData, SongWithoutArraysOrNullSong) {
    Song* song = NewSong({.channelCount = 1, .patternCount = 0, .rows = 1, .instrumentCount = 0});
    SongFreeData(song);
    SongFreeData(nullptr);
}

} // namespace
