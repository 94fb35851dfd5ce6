/*
 * Checks SongRender and the play-state reset on a Song built by the EngineTest fixture, which
 * provides MakeSong, Start, Cell, channels and voices. Render sizes two stereo buffers for the
 * requested frames and fills the float mix with 1.0. A render that did not clear the mix first
 * would therefore leak those ones into the 16-bit output. A tick callback counts how many ticks
 * fall inside each render call.
 */
#include "engine_fixture.h"

#include "effects.h"

#include <vector>

using namespace kavrin;

namespace {

class SongRendererTest : public EngineTest {
  protected:
    void Render(int frames) {
        // Two floats per frame for left and right; the 1.0 fill is what the final test proves is
        // cleared.
        mix.assign(2 * frames, 1.0f);
        pcm.assign(2 * frames, 0);
        SongRender(song.get(), mix.data(), pcm.data(), frames);
    }

    // The callback receives only the Song, so its count has to live in a static member.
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
    // Trace: the first call ticks at frame 0 and leaves 1344 - 884 = 460 frames. The second call
    // ticks after 460 frames and then renders 424 more, leaving 1344 - 424 = 920.
    Render(884);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(song->samplesToNextTick, 920);
}

TEST_F(SongRendererTest, TempoChangeSetsTheLengthOfItsOwnTick) {
    MakeSong();
    // Parameter 0x20 is taken as a tempo of 32 BPM, not as a speed. The first tick is already 3445
    // frames long, so 884 frames into it, 3445 - 884 frames remain.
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
    // The first frame is still silent because the ramp starts from zero volume.
    EXPECT_EQ(pcm[0], 0);
}

} // namespace
