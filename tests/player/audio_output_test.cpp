// The player on the wave device, on the virtual clock: the sizes it derives, the calling order it
// needs, where ticks fall in the output, which blocks the fill thread renders, and that what the
// device plays is the song, frame for frame, through stops, restarts and the end.
#include "audio_output.h"
#include "engine.h"
#include "memory_module.h"
#include "output_settings.h"
#include "platform/clock.h"
#include "platform/testing/faults.h"
#include "platform/wave_output.h"
#include "player/player.h"
#include "song_builder.h"
#include "song_playback.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

using namespace kavrin;

namespace {

using namespace testsupport;
using platform::WaveOutput;

const std::uint8_t noModule[1] = {};

class AudioOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::UseVirtualClock();
        platform::SelectWaveOutput(WaveOutput::Silence);
        ServeModuleFromMemory(noModule, sizeof noModule);
        ticks = 0;
    }
    void TearDown() override {
        SoundClose();
        platform::testing::ClearFaults();
        platform::SelectWaveOutput(WaveOutput::AudioDeviceOrSilence);
        platform::UseRealClock();
    }

    // A silent Song at 82 BPM (1344 frames a tick at 44100 Hz) that counts its ticks.
    static OwnedSong CountingSong(void (*tick)(Song*) = CountTick) {
        OwnedSong song(NewSong({}));
        song->defaultBpm = 82;
        song->tickCallback = tick;
        return song;
    }
    static void CountTick(Song* song) {
        ++ticks;
        SongTick(song);
    }

    // No Song plays: its thread has ended and its mix buffer is released.
    static void ExpectStopped() {
        EXPECT_EQ(currentSong, nullptr);
        EXPECT_EQ(fillThread, nullptr);
        EXPECT_EQ(fillThreadFinished, 1);
        EXPECT_EQ(mixing, 0);
        EXPECT_EQ(mixBuffer, nullptr);
    }

    static inline int ticks = 0;
};

struct DerivedSizes {
    std::int32_t rate;
    std::int32_t blockFrames;
    std::int32_t bufferFrames;
    std::int32_t rampLength;
};

class AudioOutputSizesTest : public AudioOutputTest,
                             public ::testing::WithParamInterface<DerivedSizes> {};

TEST_P(AudioOutputSizesTest, SoundInitDerivesTheBlockAndBufferSizesFromTheRate) {
    const DerivedSizes& sizes = GetParam();
    for (std::int32_t ignored : {0, 12345}) {
        ASSERT_EQ(SoundInit(sizes.rate, ignored), 1);
        EXPECT_EQ(outputRate, sizes.rate);
        EXPECT_EQ(blockFrames, sizes.blockFrames);
        EXPECT_EQ(bufferFrames, sizes.bufferFrames);
        EXPECT_EQ(BlockCount(), 100);
        EXPECT_EQ(rampLength, sizes.rampLength);
        EXPECT_EQ(rampStep, 1.0f / static_cast<float>(sizes.rampLength));
        EXPECT_EQ(voices[255].stepWhole, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, AudioOutputSizesTest,
                         ::testing::Values(DerivedSizes{22050, 444, 44400, 64},
                                           DerivedSizes{44100, 884, 88400, 128},
                                           DerivedSizes{48000, 960, 96000, 139}),
                         [](const auto& info) { return std::to_string(info.param.rate) + "Hz"; });

TEST_F(AudioOutputTest, SoundInitNeedsTheFileCallbacksAndADevice) {
    SetFileCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(SoundInit(44100, 0), 0);
    EXPECT_EQ(platform::testing::CallCount("waveOutOpen"), 0);
    EXPECT_EQ(waveOut, nullptr);

    ServeModuleFromMemory(noModule, sizeof noModule);
    platform::testing::FailCall("waveOutOpen");
    EXPECT_EQ(SoundInit(44100, 0), 0);
    EXPECT_EQ(waveOut, nullptr);
    OwnedSong song = CountingSong();
    EXPECT_EQ(SongPlay(song.get()), 0);
}

TEST_F(AudioOutputTest, SongPlayBeforeSoundInitFailsAndStartsNothing) {
    OwnedSong song = CountingSong();
    EXPECT_EQ(SongPlay(song.get()), 0);
    EXPECT_EQ(currentSong, nullptr);
    EXPECT_EQ(fillThread, nullptr);
    EXPECT_EQ(ticks, 0);
}

TEST_F(AudioOutputTest, NullSongsFailAndLeaveThePlayerAlone) {
    ASSERT_EQ(SoundInit(44100, 0), 1);
    OwnedSong song = CountingSong();
    ASSERT_EQ(SongPlay(song.get()), 1);
    EXPECT_EQ(SongPlay(nullptr), 0);
    EXPECT_EQ(SongStop(nullptr), 0);
    EXPECT_EQ(SongFree(nullptr), 0);
    EXPECT_EQ(currentSong, song.get());
    EXPECT_NE(fillThread, nullptr);
    EXPECT_EQ(stopRequested, 0);
    SongStop(song.get()); // before the song is freed: its fill thread still reads it
}

TEST_F(AudioOutputTest, SongPlayRendersTheWholeBufferWithTheFirstTickAtTheFirstFrame) {
    ASSERT_EQ(SoundInit(44100, 0), 1);
    OwnedSong song = CountingSong();
    song->samplesToNextTick = 700; // left over from an earlier play
    ASSERT_EQ(SongPlay(song.get()), 1);
    EXPECT_EQ(SongStop(song.get()), 1);
    // Ticks at frames 0, 1344, ..., 65 x 1344 of the 88400.
    EXPECT_EQ(ticks, 66);
    EXPECT_EQ(song->samplesToNextTick, 66 * 1344 - 88400);
    EXPECT_EQ(fillIndex, 0);
}

TEST_F(AudioOutputTest, ATempoChangeInsideATickSetsThatTicksLength) {
    ASSERT_EQ(SoundInit(44100, 0), 1);
    OwnedSong song = CountingSong([](Song* song) {
        if (++ticks == 1)
            SetTempo(song, 125); // 882 frames a tick from this very tick
    });
    ASSERT_EQ(SongPlay(song.get()), 1);
    SongStop(song.get());
    EXPECT_EQ(ticks, 101);
    EXPECT_EQ(song->samplesToNextTick, 101 * 882 - 88400);
}

TEST_F(AudioOutputTest, ATickOfNoFramesStillEndsEveryBlock) {
    ASSERT_EQ(SoundInit(44100, 0), 1);
    OwnedSong song = CountingSong([](Song* song) { song->samplesPerTick = 0; });
    EXPECT_EQ(SongPlay(song.get()), 1);
    SongStop(song.get()); // before the song is freed
}

// The blocks the fill thread renders in one poll, from fillIndex on.
std::vector<std::int32_t> BlocksRendered(std::int32_t fillIndex, std::int32_t playBlock) {
    std::vector<std::int32_t> blocks;
    while (BlockIsDue(fillIndex, playBlock)) {
        blocks.push_back(fillIndex);
        fillIndex = (fillIndex + 1) % BlockCount();
    }
    return blocks;
}

std::vector<std::int32_t> Blocks(std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> blocks(last - first + 1);
    std::iota(blocks.begin(), blocks.end(), first);
    return blocks;
}

TEST_F(AudioOutputTest, TheFillThreadRendersTheBlocksTheDeviceHasLeft) {
    ASSERT_EQ(SoundInit(44100, 0), 1);
    std::vector<std::int32_t> fiftyToZero = Blocks(50, 99);
    fiftyToZero.push_back(0);
    struct Case {
        std::int32_t playBlock, fillIndex;
        std::vector<std::int32_t> rendered;
    } cases[] = {
        {5, 3, {3, 4}}, {5, 50, {}}, {1, 50, fiftyToZero}, {0, 97, {97, 98, 99}},
        {0, 0, {}},     {1, 0, {0}}, {2, 1, {1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlocksRendered(c.fillIndex, c.playBlock), c.rendered)
            << "playBlock " << c.playBlock << ", fillIndex " << c.fillIndex;
}

// The fill thread sleeps through the polls that cannot find a new play block. On a device that
// counts whole frames of elapsed milliseconds (as the silent and capture devices do), it must wake
// no later than the first 5 ms poll that finds the next block, so that every block is rendered at
// the same moment as by polling every 5 ms; it may wake one poll early.
TEST_F(AudioOutputTest, TheFillThreadSleepsUntilThePollThatFindsTheNextBlock) {
    for (std::int32_t rate : {8000, 22050, 44100, 48000, 96000}) {
        ASSERT_EQ(SoundInit(rate, 0), 1);
        auto framesAt = [rate](std::uint64_t ms) { return ms * rate / 1000; };
        for (std::uint64_t ms = 0; ms < 2000; ++ms) {
            std::uint64_t block = framesAt(ms) / blockFrames;
            std::uint32_t firstPollInNextBlock = 1;
            while (framesAt(ms + PollMs * firstPollInNextBlock) / blockFrames == block)
                ++firstPollInNextBlock;
            std::uint32_t polls = PollsUntilNextBlock(framesAt(ms));
            ASSERT_LE(polls, firstPollInNextBlock) << rate << " Hz, at " << ms << " ms";
            ASSERT_GE(polls + 1, firstPollInNextBlock) << rate << " Hz, at " << ms << " ms";
        }
    }
}

TEST_F(AudioOutputTest, ThePlayPositionStaysRightAcrossTheWrapOfTheDevicesCounter) {
    ASSERT_EQ(SoundInit(44100, 0), 1);
    std::uint64_t beforeWrap = 0xFFFFFFFFull - 1000;
    std::uint64_t played = ExtendPosition(0, static_cast<DWORD>(beforeWrap));
    EXPECT_EQ(played, beforeWrap);
    std::uint64_t afterWrap = beforeWrap + 5000;
    played = ExtendPosition(played, static_cast<DWORD>(afterWrap));
    EXPECT_EQ(played, afterWrap);
    // The 32-bit reading alone names another block: 2^32 bytes is no whole number of buffers.
    EXPECT_NE(PlayBlockAt(afterWrap / 4), PlayBlockAt(static_cast<DWORD>(afterWrap) / 4));
    EXPECT_EQ(PlayBlockAt(afterWrap / 4), static_cast<std::int32_t>(afterWrap / 4 % 88400 / 884));
}

TEST_F(AudioOutputTest, APositionThatGoesBackIsADeviceCountingAgainNotAStepForward) {
    ASSERT_EQ(SoundInit(44100, 0), 1);
    EXPECT_EQ(ExtendPosition(0x1'0000'1000, 0x800), 0x800u);
    EXPECT_EQ(ExtendPosition(5000, 0), 0u);
    EXPECT_EQ(ExtendPosition(5000, 5000u + 0x7FFF'FFFFu), 5000u + 0x7FFF'FFFFull);

    // A reset while the Song plays: the device stops and counts from 0 again, and the fill
    // thread renders nothing more.
    OwnedSong song = CountingSong();
    ASSERT_EQ(SongPlay(song.get()), 1);
    Sleep(302); // between two polls: the fill thread waits in its sleep
    waveOutReset(waveOut);
    const int ticksAtReset = ticks;
    Sleep(200);
    EXPECT_EQ(SongStop(song.get()), 1);
    EXPECT_EQ(ticks, ticksAtReset);
}

TEST_F(AudioOutputTest, ASecondSongStopReleasesNothingAndDoesNotWait) {
    ASSERT_EQ(SoundInit(44100, 0), 1);
    OwnedSong song = CountingSong();
    ASSERT_EQ(SongPlay(song.get()), 1);
    Sleep(100);
    EXPECT_EQ(SongStop(song.get()), 1);
    ExpectStopped();
    EXPECT_NE(pcmBuffer, nullptr); // the device still loops it
    DWORD stoppedAt = GetTickCount();
    EXPECT_EQ(SongStop(song.get()), 1);
    EXPECT_EQ(GetTickCount(), stoppedAt);
    ExpectStopped();
}

TEST_F(AudioOutputTest, SoundCloseStopsASongStillPlayingAndReleasesTheBuffer) {
    ASSERT_EQ(SoundInit(44100, 0), 1);
    OwnedSong song = CountingSong();
    ASSERT_EQ(SongPlay(song.get()), 1);
    Sleep(100);
    SoundClose();
    ExpectStopped();
    EXPECT_EQ(pcmBuffer, nullptr);
    EXPECT_EQ(waveOut, nullptr);
    EXPECT_EQ(SongPlay(song.get()), 0);
}

// A stop that comes before the thread has even started must still wait for its end, or the next
// play would have two fill threads at once.
TEST_F(AudioOutputTest, StopRightAfterPlayLeavesNoThreadBehind) {
    ASSERT_EQ(SoundInit(44100, 0), 1);
    OwnedSong song = CountingSong();
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(SongPlay(song.get()), 1);
        ASSERT_EQ(SongStop(song.get()), 1);
        ExpectStopped();
    }
}

TEST_F(AudioOutputTest, AFailedThreadStartUndoesSongPlay) {
    ASSERT_EQ(SoundInit(44100, 0), 1);
    OwnedSong song = CountingSong();
    platform::testing::FailCall("CreateThread");
    EXPECT_EQ(SongPlay(song.get()), 0);
    ExpectStopped();
    EXPECT_EQ(pcmBuffer, nullptr);
    EXPECT_EQ(SongPlay(song.get()), 1);
    SongStop(song.get()); // before the song is freed
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The frames of a WAV file the capture device wrote (a 44-byte header, then 16-bit stereo).
std::vector<std::int16_t> CapturedFrames(const std::string& path) {
    std::vector<std::uint8_t> bytes = ReadFile(path);
    std::remove(path.c_str());
    std::vector<std::int16_t> values;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
        values.push_back(static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8));
    return values;
}

std::vector<std::int16_t> Frames(const std::vector<std::int16_t>& pcm, std::size_t first,
                                 std::size_t count) {
    return {pcm.begin() + 2 * first, pcm.begin() + 2 * (first + count)};
}

// The intro's module, played through the capture device.
class CapturedPlaybackTest : public AudioOutputTest {
  protected:
    void SetUp() override {
        AudioOutputTest::SetUp();
        module = ReadFile(MODULE_PATH);
        ASSERT_FALSE(module.empty());
        platform::SelectWaveOutput(WaveOutput::Capture, wavPath);
        song = Load();
        ASSERT_EQ(SoundInit(44100, 0), 1);
    }

    OwnedSong Load() { return LoadXm(module); }

    // The module's first frames as the device-free renderer makes them.
    std::vector<std::int16_t> Expected(std::size_t frames) {
        OwnedSong copy = Load();
        return RenderSongFrames(copy.get(), static_cast<std::int32_t>(frames));
    }

    // Closes the device and reads what it played.
    std::vector<std::int16_t> Captured() {
        SoundClose();
        return CapturedFrames(wavPath);
    }

    static std::size_t FramesIn(DWORD milliseconds) { return milliseconds * 44100ull / 1000; }

    // One file for each test, which may run beside the others.
    std::string wavPath =
        testing::TempDir() + testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav";
    std::vector<std::uint8_t> module;
    OwnedSong song;
};

TEST_F(CapturedPlaybackTest, TheDevicePlaysTheSongFrameForFrameAndThenRepeatsTheLastBuffer) {
    ASSERT_EQ(SongPlay(song.get()), 1);
    Sleep(3000);
    SongStop(song.get());
    DWORD stoppedAt = GetTickCount(); // 3050: the stop waits one 50 ms look
    Sleep(4000);
    std::vector<std::int16_t> captured = Captured();

    ASSERT_EQ(captured.size(), 2 * FramesIn(7050));
    std::size_t stopFrame = FramesIn(stoppedAt);
    EXPECT_EQ(Frames(captured, 0, stopFrame), Expected(stopFrame));
    // After the stop nothing is rendered: the device goes round the same two seconds.
    std::size_t repeating = stopFrame + 88400;
    EXPECT_EQ(Frames(captured, repeating, captured.size() / 2 - repeating),
              Frames(captured, repeating - 88400, captured.size() / 2 - repeating));
    EXPECT_NE(Frames(captured, 0, stopFrame), std::vector<std::int16_t>(2 * stopFrame));
}

TEST_F(CapturedPlaybackTest, SongPlayAfterSongStopStartsTheSongAgainOnAResetDevice) {
    ASSERT_EQ(SongPlay(song.get()), 1);
    Sleep(1000);
    SongStop(song.get());
    std::size_t firstRun = FramesIn(GetTickCount());
    ASSERT_EQ(SongPlay(song.get()), 1);
    DWORD restartedAt = GetTickCount();
    Sleep(2500);
    EXPECT_EQ(SongFree(song.release()), 1);
    std::size_t secondRun = FramesIn(GetTickCount() - restartedAt);
    std::vector<std::int16_t> captured = Captured();

    ASSERT_EQ(captured.size(), 2 * (firstRun + secondRun));
    std::vector<std::int16_t> expected = Expected(secondRun);
    EXPECT_EQ(Frames(captured, 0, firstRun), Frames(expected, 0, firstRun));
    EXPECT_EQ(Frames(captured, firstRun, secondRun), expected);
}

TEST_F(CapturedPlaybackTest, SongFreeWhileTheFillThreadRendersStopsAndReleasesCleanly) {
    OwnedSong other = Load();
    ASSERT_EQ(SongPlay(song.get()), 1);
    Sleep(777);
    // Any Song stops the player; the one given is released.
    EXPECT_EQ(SongFree(other.release()), 1);
    ExpectStopped();
    EXPECT_EQ(SongFree(song.release()), 1);
}

} // namespace
