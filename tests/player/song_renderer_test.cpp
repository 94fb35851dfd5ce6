#include "engine_fixture.h"

#include "player/effects.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<int> allocations{0};

} // namespace

// Counts the allocations of this test program, to show that playing allocates nothing.
void* operator new(std::size_t size) {
    allocations.fetch_add(1);
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

class SongRendererTest : public EngineTest {
protected:
    void Render(int frames) {
        mix.assign(2 * frames, 1.0f);
        pcm.assign(2 * frames, 0);
        SongRender(song.get(), mix.data(), pcm.data(), frames);
    }

    static void CountingTick(Song* song) {
        ++ticks;
        SongTick(song);
    }

    static inline int ticks = 0;
    std::vector<float> mix;
    std::vector<std::int16_t> pcm;
};

TEST_F(SongRendererTest, ResetStartsThePlayStateAndTheChannelsInUse) {
    MakeSong();
    song->defaultBpm = 82;
    song->tick = 3;
    song->row = 7;
    song->globalVolume = 5;
    channels[0].volume = 40;
    channels[4].volume = 40; // beyond the Song's 4 channels
    Start();
    EXPECT_EQ(song->globalVolume, 64);
    EXPECT_EQ(song->nextRow, -1);
    EXPECT_EQ(song->nextOrder, -1);
    EXPECT_EQ(song->speed, 6);
    EXPECT_EQ(song->tick, 0);
    EXPECT_EQ(song->row, 0);
    EXPECT_EQ(song->samplesToNextTick, 0);
    EXPECT_EQ(song->samplesPerTick, 1344);
    EXPECT_EQ(channels[0].volume, 0);
    EXPECT_EQ(channels[3].voice, &voices[3]);
    EXPECT_EQ(channels[4].volume, 40);
}

TEST_F(SongRendererTest, TicksFallOnExactOutputFramesAcrossCalls) {
    MakeSong();
    song->defaultBpm = 82; // 1344 frames per tick
    song->tickCallback = CountingTick;
    Start();
    ticks = 0;
    Render(884);
    EXPECT_EQ(ticks, 1); // at the very first frame
    EXPECT_EQ(song->samplesToNextTick, 460);
    Render(884);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(song->samplesToNextTick, 920);
}

TEST_F(SongRendererTest, TempoChangeSetsTheLengthOfItsOwnTick) {
    MakeSong();
    Cell(0, 0) = {0, 0, 0, EffectSetSpeed, 0x20};
    Start();
    Render(884);
    EXPECT_EQ(song->samplesToNextTick, 3445 - 884);
}

TEST_F(SongRendererTest, PlaysANoteIntoBothSidesAndClearsTheMixFirst) {
    MakeSong();
    Cell(0, 0) = {49, 1, 0, 0, 0};
    Start();
    Render(1000);
    // Gain 63/255 of the constant sample value 1000 once the 128-frame ramp is done.
    EXPECT_EQ(pcm[2 * 999], 247);
    EXPECT_EQ(pcm[2 * 999 + 1], 247);
    EXPECT_EQ(pcm[0], 0);
}

TEST_F(SongRendererTest, PlayingAllocatesNothing) {
    MakeSong();
    for (int channel = 0; channel < 4; ++channel)
        Cell(0, channel) = {static_cast<std::uint8_t>(40 + channel), 1, 0x40, EffectVibrato, 0x48};
    Start();
    Render(44100);
    std::vector<float> block(2 * 884);
    std::vector<std::int16_t> out(2 * 884);
    int before = allocations.load();
    for (int i = 0; i < 50; ++i)
        SongRender(song.get(), block.data(), out.data(), 884);
    EXPECT_EQ(allocations.load(), before);
}

} // namespace
