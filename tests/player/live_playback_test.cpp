// The player on SDL's audio device with its "dummy" driver, which takes the sound in real time on
// a thread of SDL's own: the caller, the fill thread and SDL's callback meet as in live play, for
// ThreadSanitizer to watch.
#include "audio_output.h"
#include "memory_module.h"
#include "platform/wave_output.h"
#include "platform/win32.h"
#include "player/player.h"
#include "sdl2_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using namespace testsupport;

std::vector<std::uint8_t> ReadModule() {
    std::ifstream file(MODULE_PATH, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What the device has taken since the last SongPlay started it.
DWORD BytesPlayed() {
    MMTIME time{};
    time.wType = TIME_BYTES;
    waveOutGetPosition(waveOut, &time, sizeof time);
    return time.u.cb;
}

TEST(LivePlayback, StartPlayRestartStopAndFreeOnSdlsAudioThread) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::UseSdl2Audio();
    platform::SelectWaveOutput(platform::WaveOutput::AudioDeviceOnly);
    const std::vector<std::uint8_t> module = ReadModule();
    ASSERT_FALSE(module.empty());
    ServeModuleFromMemory(module.data(), module.size());

    ASSERT_EQ(SoundInit(44100, 0), 1) << platform::WaveOutputProblem();
    Song* song = SongLoad("TRACK", nullptr);
    ASSERT_NE(song, nullptr);
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(SongPlay(song), 1); // from the start again: as a seek to it
        Sleep(300);
        EXPECT_GT(BytesPlayed(), 0u) << "SDL's thread took no sound";
    }
    EXPECT_EQ(SongStop(song), 1);
    Sleep(50); // the device goes on looping the last buffer
    ASSERT_EQ(SongPlay(song), 1);
    Sleep(300);
    EXPECT_EQ(SongFree(song), 1);
    SoundClose();
}

} // namespace
