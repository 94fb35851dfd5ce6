// The wave device as the player relies on it: a looping header plays round and round, the position
// counts bytes on the platform's clock and wraps at 32 bits, a playing header cannot be unprepared
// or the device closed, and a reset ends it. On the virtual clock, with the silent or capture
// device.
#include "platform/clock.h"
#include "platform/testing/faults.h"
#include "platform/wave_output.h"
#include "platform/win32.h"
#include "wave_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::WaveOutput;

// What a device reads of a loop between two counts of played bytes: one piece up to each turn.
TEST(WaveLoopTest, ReadsInOnePieceUpToEachTurnOfTheLoop) {
    const std::uint8_t bytes[4] = {10, 11, 12, 13};
    const platform::WaveLoop loop{bytes, 4, 3};
    // From 2 to 11, the pieces are bytes 2 to 3 of the first turn, a whole turn for 4 to 8, then
    // bytes 0 to 2 for 8 to 11; an empty or reversed range yields no piece.
    struct Case {
        std::uint64_t from, to;
        std::vector<std::vector<std::uint8_t>> pieces;
    } cases[] = {
        {0, 4, {{10, 11, 12, 13}}},
        {1, 3, {{11, 12}}},
        {2, 11, {{12, 13}, {10, 11, 12, 13}, {10, 11, 12}}},
        {4, 5, {{10}}},
        {5, 5, {}},
        {6, 5, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<std::uint8_t>> pieces;
        // The callback is called once per piece, with the piece's start and length.
        platform::ReadLoop(loop, c.from, c.to, [&](const std::uint8_t* at, std::uint64_t count) {
            pieces.emplace_back(at, at + count);
        });
        EXPECT_EQ(pieces, c.pieces) << c.from << " to " << c.to;
    }
}

WAVEFORMATEX StereoPcm(DWORD rate) {
    // Two 16-bit channels make four bytes a frame, so the byte rate is rate*4 and the block align
    // is 4.
    return {WAVE_FORMAT_PCM, 2, rate, rate * 4, 4, 16, 0};
}

class WaveOutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // On the virtual clock Sleep moves time exactly, so the positions below are exact counts.
        platform::UseVirtualClock();
        platform::SelectWaveOutput(WaveOutput::Silence);
    }
    void TearDown() override {
        // The device is reset first, because a device with a header still playing refuses to
        // close.
        if (device != nullptr) {
            waveOutReset(device);
            waveOutClose(device);
        }
        platform::testing::ClearFaults();
        // Puts the default selection back for the tests that follow.
        platform::SelectWaveOutput(WaveOutput::AudioDeviceOrSilence);
        platform::UseRealClock();
    }

    MMRESULT Open(DWORD rate = 8000) {
        WAVEFORMATEX format = StereoPcm(rate);
        return waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
    }

    // A prepared header over `frames` frames, looping for ever or played once.
    void Prepare(std::size_t frames, bool loops) {
        // Two samples a frame; iota numbers them 1, 2, 3 and on, so the capture test can check
        // where each byte came from.
        buffer.resize(2 * frames);
        std::iota(buffer.begin(), buffer.end(), std::int16_t{1});
        header = {};
        header.lpData = reinterpret_cast<LPSTR>(buffer.data());
        header.dwBufferLength = static_cast<DWORD>(frames * 4);
        header.dwFlags = loops ? WHDR_BEGINLOOP | WHDR_ENDLOOP : 0;
        // Both loop flags and the largest loop count mark the header as looping for ever.
        header.dwLoops = loops ? 0xFFFFFFFF : 0;
        ASSERT_EQ(waveOutPrepareHeader(device, &header, sizeof header), MMSYSERR_NOERROR);
    }

    DWORD Position() {
        MMTIME time{};
        time.wType = TIME_BYTES;
        EXPECT_EQ(waveOutGetPosition(device, &time, sizeof time), MMSYSERR_NOERROR);
        // The device must answer in the byte form that was asked for.
        EXPECT_EQ(time.wType, static_cast<UINT>(TIME_BYTES));
        return time.u.cb;
    }

    HWAVEOUT device = nullptr;
    std::vector<std::int16_t> buffer;
    WAVEHDR header{};
};

TEST_F(WaveOutTest, OpenChecksItsArguments) {
    WAVEFORMATEX format = StereoPcm(44100);
    // An unknown device id, an unknown callback flag, a null handle pointer, a byte rate that
    // disagrees with the format and 8-bit samples are each refused, and device is never set.
    EXPECT_EQ(waveOutOpen(&device, 3, &format, 0, 0, CALLBACK_NULL),
              static_cast<MMRESULT>(MMSYSERR_BADDEVICEID));
    EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, 0x00030000),
              static_cast<MMRESULT>(MMSYSERR_INVALFLAG));
    EXPECT_EQ(waveOutOpen(nullptr, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL),
              static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
    format.nAvgBytesPerSec = 44100;
    EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL),
              static_cast<MMRESULT>(WAVERR_BADFORMAT));
    format = StereoPcm(44100);
    format.wBitsPerSample = 8;
    EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL),
              static_cast<MMRESULT>(WAVERR_BADFORMAT));
    EXPECT_EQ(device, nullptr);
}

TEST_F(WaveOutTest, OpenFailsWhereATestSaysSo) {
    platform::testing::FailCall("waveOutOpen");
    // The armed call fails once, and the next open succeeds.
    EXPECT_EQ(Open(), static_cast<MMRESULT>(MMSYSERR_NODRIVER));
    EXPECT_EQ(Open(), static_cast<MMRESULT>(MMSYSERR_NOERROR));
}

TEST_F(WaveOutTest, WithoutAnAudioDeviceTheMapperFallsBackToSilenceUnlessToldNot) {
    platform::SelectWaveOutput(WaveOutput::AudioDeviceOnly);
    // The test expects no audio device to be reachable, so when told to use only one, open fails
    // and a problem is recorded.
    EXPECT_EQ(Open(), static_cast<MMRESULT>(MMSYSERR_NODRIVER));
    EXPECT_NE(platform::WaveOutputProblem(), "");

    platform::SelectWaveOutput(WaveOutput::AudioDeviceOrSilence);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Open(), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    std::string said = testing::internal::GetCapturedStderr();
    // Falling back to silence is reported in exactly one line on standard error.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(platform::WaveOutputProblem(), "");
}

TEST_F(WaveOutTest, ALoopingHeaderPlaysRoundAndRoundUntilReset) {
    ASSERT_EQ(Open(8000), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    Prepare(800, true); // 100 ms
    EXPECT_EQ(Position(), 0u);
    ASSERT_EQ(waveOutWrite(device, &header, sizeof header), MMSYSERR_NOERROR);
    // A header that is already queued cannot be written again.
    EXPECT_EQ(waveOutWrite(device, &header, sizeof header),
              static_cast<MMRESULT>(WAVERR_STILLPLAYING));
    Sleep(5);
    EXPECT_EQ(Position(), 40u * 4); // 8 frames a millisecond
    Sleep(1000);
    // After 1005 ms, 8040 frames make 32160 bytes, far past the 3200-byte buffer: the position
    // counts every byte played, not the place in the loop.
    EXPECT_EQ(Position(), 8040u * 4); // past the buffer's end: it loops

    EXPECT_TRUE(header.dwFlags & WHDR_INQUEUE);
    // While the header is queued, it cannot be unprepared and the device cannot be closed.
    EXPECT_EQ(waveOutUnprepareHeader(device, &header, sizeof header),
              static_cast<MMRESULT>(WAVERR_STILLPLAYING));
    EXPECT_TRUE(header.dwFlags & WHDR_PREPARED);
    EXPECT_EQ(waveOutClose(device), static_cast<MMRESULT>(WAVERR_STILLPLAYING));

    EXPECT_EQ(waveOutReset(device), MMSYSERR_NOERROR);
    // Reset marks the header done and takes it out of the queue; it also sets the position to 0
    // and stops the count, as the sleep after it shows.
    EXPECT_EQ(header.dwFlags & (WHDR_INQUEUE | WHDR_DONE), static_cast<DWORD>(WHDR_DONE));
    EXPECT_EQ(Position(), 0u);
    Sleep(100);
    EXPECT_EQ(Position(), 0u);
    EXPECT_EQ(waveOutUnprepareHeader(device, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_FALSE(header.dwFlags & WHDR_PREPARED);
    // Once unprepared, the header must be prepared again before it is written.
    EXPECT_EQ(waveOutWrite(device, &header, sizeof header),
              static_cast<MMRESULT>(WAVERR_UNPREPARED));
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    device = nullptr;
}

TEST_F(WaveOutTest, AHeaderWithoutLoopPlaysOnceAndIsDone) {
    ASSERT_EQ(Open(8000), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    Prepare(800, false);
    ASSERT_EQ(waveOutWrite(device, &header, sizeof header), MMSYSERR_NOERROR);
    Sleep(50);
    // At 50 ms only half of the 100 ms buffer has played.
    EXPECT_FALSE(header.dwFlags & WHDR_DONE);
    Sleep(100);
    // At 150 ms the position has stopped at the buffer's 3200 bytes instead of running on.
    EXPECT_EQ(Position(), 800u * 4);
    EXPECT_EQ(header.dwFlags & (WHDR_INQUEUE | WHDR_DONE), static_cast<DWORD>(WHDR_DONE));
    EXPECT_EQ(waveOutUnprepareHeader(device, &header, sizeof header), MMSYSERR_NOERROR);
}

TEST_F(WaveOutTest, ThePositionIsA32BitCounterThatWraps) {
    ASSERT_EQ(Open(44100), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    Prepare(88400, true);
    ASSERT_EQ(waveOutWrite(device, &header, sizeof header), MMSYSERR_NOERROR);
    // 6 h 47 min is 24,420,000 ms; at 44100 frames of 4 bytes a second that is 4,307,688,000
    // bytes, so the expected position is 4,307,688,000 - 2^32 = 12,720,704.
    const std::uint64_t ms = (6 * 3600 + 47 * 60) * 1000ull; // just past 2^32 bytes
    Sleep(static_cast<DWORD>(ms));
    std::uint64_t bytes = ms * 44100 / 1000 * 4;
    ASSERT_GT(bytes, 0xFFFFFFFFull);
    EXPECT_EQ(Position(), static_cast<DWORD>(bytes));
}

TEST_F(WaveOutTest, OtherHandlesAndHeadersAreRefused) {
    EXPECT_EQ(waveOutReset(nullptr), static_cast<MMRESULT>(MMSYSERR_INVALHANDLE));
    // The address of a header is not a device handle.
    EXPECT_EQ(waveOutClose(reinterpret_cast<HWAVEOUT>(&header)),
              static_cast<MMRESULT>(MMSYSERR_INVALHANDLE));
    ASSERT_EQ(Open(), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    // A size one short of the structure is refused, both for headers and for positions.
    EXPECT_EQ(waveOutPrepareHeader(device, &header, sizeof header - 1),
              static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
    MMTIME time{};
    EXPECT_EQ(waveOutGetPosition(device, &time, sizeof time - 1),
              static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
}

std::vector<char> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uint32_t U32At(const std::vector<char>& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    // Little-endian: bytes 40 1F 00 00 build 0x00001F40 = 8000.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes.at(offset + i));
    return value;
}

// A handle closed while another thread asks for its position: that thread gets either the
// position or "invalid handle", and never reaches a device already freed. The sanitizers catch
// a call that does.
TEST_F(WaveOutTest, AHandleClosedWhileAnotherThreadQueriesItIsRefusedThere) {
    // Many rounds make it likely that some close lands in the middle of a query.
    for (int round = 0; round < 200; ++round) {
        ASSERT_EQ(Open(), MMSYSERR_NOERROR);
        std::atomic<bool> asking{false};
        // The handle is copied into the lambda, because this thread sets device to null after the
        // close.
        std::thread prober([&, handle = device] {
            MMTIME time{};
            time.wType = TIME_BYTES;
            asking = true;
            MMRESULT result;
            // Keeps asking until a call fails; the only failure allowed is an invalid handle.
            do
                result = waveOutGetPosition(handle, &time, sizeof time);
            while (result == MMSYSERR_NOERROR);
            EXPECT_EQ(result, MMSYSERR_INVALHANDLE);
        });
        // Spins until the prober has started, so the close races a live query.
        while (!asking) {
        }
        EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
        prober.join();
        device = nullptr;
    }
}

TEST_F(WaveOutTest, TheCaptureDeviceWritesWhatItPlays) {
    std::string path = testing::TempDir() + "wave_out_capture.wav";
    platform::SelectWaveOutput(WaveOutput::Capture, path);
    ASSERT_EQ(Open(8000), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    Prepare(800, true);
    ASSERT_EQ(waveOutWrite(device, &header, sizeof header), MMSYSERR_NOERROR);
    Sleep(250); // two and a half times round
    waveOutReset(device);
    Sleep(100); // nothing plays after a reset
    waveOutUnprepareHeader(device, &header, sizeof header);
    ASSERT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    device = nullptr;

    std::vector<char> file = ReadFile(path);
    std::remove(path.c_str());
    // At 8000 frames a second, 250 ms is 2000 frames of 4 bytes; neither the reset nor the sleep
    // after it adds anything.
    const std::size_t played = 2000 * 4;
    // The data follows a 44-byte RIFF header.
    ASSERT_EQ(file.size(), 44 + played);
    EXPECT_EQ(std::string(file.data(), 4), "RIFF");
    // The RIFF size counts every byte but the first 8: 36 header bytes plus the data.
    EXPECT_EQ(U32At(file, 4), 36 + played);
    EXPECT_EQ(std::string(file.data() + 8, 8), "WAVEfmt ");
    // Offset 24 holds the sample rate and offset 40 the data length, as in the standard WAV
    // header.
    EXPECT_EQ(U32At(file, 24), 8000u);
    EXPECT_EQ(U32At(file, 40), played);
    const char* bufferBytes = reinterpret_cast<const char*>(buffer.data());
    for (std::size_t i = 0; i < played; ++i)
        ASSERT_EQ(file[44 + i], bufferBytes[i % header.dwBufferLength]) << "byte " << i;
}

} // namespace
