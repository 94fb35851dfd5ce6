/*
 * Checks how a Song gives back its memory and how it hands out memory while it lives. The test
 * helpers NewSong and AddSample build Songs, and each test ends with SongFreeData, whose leaks or
 * double frees only show under the address sanitizer. The ownership tests put into instrument
 * slots a sample the test owns itself and a null slot, and SongFreeData must pass over both.
 * SongAllocate is checked on a Song created with only 64 bytes of room, so most requests land past
 * that room.
 */
#include "player/song.h"
#include "song_builder.h"
#include "song_memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace kavrin;

namespace {

using namespace testsupport;

// Leaks and double frees show up under the asan preset.
TEST(SongFreeData, ReleasesEverythingTheSongOwns) {
    Song* song = NewSong({.channelCount = 2, .patternCount = 3, .rows = 16, .instrumentCount = 2});
    AddSample(song, song->instruments[0], {.frames = {1, 2, 3}});
    AddSample(song, song->instruments[0], {.frames = {}});
    AddSample(song, song->instruments[1],
              {.frames = {5, 6}, .loopMode = ForwardLoop, .loopLength = 2});
    SongFreeData(song);
    // The shared EmptySample must come through the free untouched, still without data and with
    // length 0.
    EXPECT_EQ(EmptySample.data, nullptr);
    EXPECT_EQ(EmptySample.length, 0u);
}

TEST(SongFreeData, LeavesSamplesTheSongDoesNotOwn) {
    Song* song = NewSong({.channelCount = 1, .patternCount = 1, .rows = 1, .instrumentCount = 3});
    AddSample(song, song->instruments[0], {.frames = {1, 2, 3, 4}});
    OwnedSample unowned{NewSample({.frames = {7}})};
    // OwnedSample keeps this sample alive past SongFreeData, so reading its first value afterwards
    // shows the free did not release it.
    song->instruments[1].samples[0] = unowned.get();
    // A null slot among the samples must be passed over, not followed.
    song->instruments[1].samples[1] = nullptr;
    SongFreeData(song);
    EXPECT_EQ(unowned->data[0], 7);
}

TEST(SongFreeData, SongWithoutArraysOrNullSong) {
    Song* song = NewSong({.channelCount = 1, .patternCount = 0, .rows = 1, .instrumentCount = 0});
    SongFreeData(song);
    // Freeing a null Song must simply return; nothing is checked beyond surviving the call.
    SongFreeData(nullptr);
}

// Small and large pieces, past the room the Song was created with: each comes zero-filled and
// aligned, and none overlaps another.
TEST(SongAllocate, GivesZeroedAlignedSeparatePiecesAsTheArenaGrows) {
    Song* song = SongCreate(64);
    ASSERT_NE(song, nullptr);
    // Sizes mixing a single byte with pieces bigger than the 64 bytes of starting room.
    const std::size_t sizes[] = {1, 100, 20000, 3, 70000, 5, 16 * 1024, 40};
    std::vector<std::uint8_t*> pieces;
    for (std::size_t size : sizes) {
        auto* piece = static_cast<std::uint8_t*>(SongAllocate(song, size, 1));
        ASSERT_NE(piece, nullptr) << size;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(piece) % alignof(std::max_align_t), 0u) << size;
        EXPECT_EQ(std::vector<std::uint8_t>(piece, piece + size), std::vector<std::uint8_t>(size))
            << size << " bytes not zero-filled";
        // Each piece is filled with its own index plus 1, so any later piece that overlapped it
        // would show up as changed bytes in the check below.
        std::memset(piece, static_cast<int>(pieces.size() + 1), size);
        pieces.push_back(piece);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::vector<std::uint8_t> expected(sizes[i], static_cast<std::uint8_t>(i + 1));
        EXPECT_EQ(std::vector<std::uint8_t>(pieces[i], pieces[i] + sizes[i]), expected)
            << "piece " << i << " overwritten";
    }
    // A request this large must come back as null rather than as a short piece.
    EXPECT_EQ(SongAllocate(song, SIZE_MAX / 4, 4), nullptr) << "a size that overflows";
    SongFreeData(song);
}

} // namespace
