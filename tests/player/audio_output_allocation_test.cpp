// The fill thread runs time-critical and must not allocate; SongPlay allocates the buffers and
// must fail cleanly when it cannot. This program links counting allocation functions.
#include "allocation_counter.h"
#include "audio_output.h"
#include "memory_module.h"
#include "platform/wave_output.h"
#include "player/player.h"
#include "song_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

using namespace kavrin;

namespace {

using namespace testsupport;

class AudioOutputAllocationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ifstream file(MODULE_PATH, std::ios::binary);
        module.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        song = LoadXm(module);
        ASSERT_NE(song, nullptr);
        platform::SelectWaveOutput(platform::WaveOutput::Silence);
        ASSERT_EQ(SoundInit(44100, 0), 1);
    }
    void TearDown() override {
        FailCalloc(0);
        SoundClose();
        platform::SelectWaveOutput(platform::WaveOutput::AudioDeviceOrSilence);
    }

    std::vector<std::uint8_t> module;
    OwnedSong song;
};

// On the real clock: the thread polls and renders as it does in the intro.
TEST_F(AudioOutputAllocationTest, NothingIsAllocatedWhilePlaying) {
    ASSERT_EQ(SongPlay(song.get()), 1);
    long before = AllocationCount();
    Sleep(150);
    long after = AllocationCount();
    SongStop(song.get());
    EXPECT_EQ(after, before);
    EXPECT_NE(fillIndex, 0); // the thread has rendered blocks meanwhile
}

TEST_F(AudioOutputAllocationTest, SongPlayFailsCleanlyWithoutMemoryForEitherBuffer) {
    if (!ReplacesCAllocation())
        GTEST_SKIP() << "the sanitizers keep calloc to themselves";
    for (int failing : {1, 2}) { // the PCM buffer, the mix buffer
        FailCalloc(failing);
        EXPECT_EQ(SongPlay(song.get()), 0) << "calloc " << failing;
        EXPECT_EQ(currentSong, nullptr);
        EXPECT_EQ(pcmBuffer, nullptr);
        EXPECT_EQ(mixBuffer, nullptr);
        EXPECT_EQ(fillThread, nullptr);
        EXPECT_FALSE(waveHeader.dwFlags & WHDR_PREPARED);
    }
    FailCalloc(0);
    EXPECT_EQ(SongPlay(song.get()), 1);
}

} // namespace
