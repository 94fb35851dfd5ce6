// Opening and closing the wave device, and starting and stopping a Song on it.
#include "audio_output.h"

#include "device_controls.h"
#include "device_position.h"
#include "mixer.h"
#include "module_stream.h"
#include "output_settings.h"
#include "player/player.h"
#include "player_claim.h"
#include "song_memory.h"
#include "song_renderer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace kavrin {

std::int32_t bufferMs = 1000;
std::int32_t blockFrames = 0;
std::int32_t bufferFrames = 0;
HWAVEOUT waveOut = nullptr;
WAVEHDR waveHeader = {};
std::int16_t* pcmBuffer = nullptr;
float* mixBuffer = nullptr;
std::int32_t fillIndex = 0;
Song* currentSong = nullptr;
HANDLE fillThread = nullptr;

std::atomic<std::uint8_t> stopRequested{0};
std::atomic<std::uint8_t> mixing{0};
std::atomic<std::uint8_t> fillThreadFinished{1};

namespace {

void* mixAllocation = nullptr; // mixBuffer lies in it at the first 16-byte boundary

// Only once the device is reset: it no longer reads the buffer.
void ReleasePcmBuffer() {
    waveOutUnprepareHeader(waveOut, &waveHeader, sizeof waveHeader);
    std::free(pcmBuffer);
    pcmBuffer = nullptr;
    waveHeader = {};
}

void ReleaseMixBuffer() {
    std::free(mixAllocation);
    mixAllocation = nullptr;
    mixBuffer = nullptr;
}

// The looping header over a zeroed buffer, prepared.
bool AllocatePcmBuffer() {
    pcmBuffer = static_cast<std::int16_t*>(std::calloc(bufferFrames, 4));
    if (pcmBuffer == nullptr)
        return false;
    waveHeader = {};
    waveHeader.lpData = reinterpret_cast<LPSTR>(pcmBuffer);
    waveHeader.dwBufferLength = static_cast<DWORD>(bufferFrames) * 4;
    waveHeader.dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
    waveHeader.dwLoops = 0xFFFFFFFF;
    waveOutPrepareHeader(waveOut, &waveHeader, sizeof waveHeader);
    return true;
}

bool AllocateMixBuffer() {
    // The alignment needs 15 of the 256 spare bytes: the size the player has always allocated.
    mixAllocation = std::calloc(static_cast<std::size_t>(bufferFrames) * 8 + 256, 1);
    if (mixAllocation == nullptr)
        return false;
    auto address = reinterpret_cast<std::uintptr_t>(mixAllocation);
    mixBuffer = reinterpret_cast<float*>((address + 15) & ~std::uintptr_t{15});
    return true;
}

// Takes back what SongPlay started when it cannot finish.
std::uint8_t AbandonPlay() {
    waveOutReset(waveOut);
    if (pcmBuffer != nullptr)
        ReleasePcmBuffer();
    ReleaseMixBuffer();
    currentSong = nullptr;
    ReleasePlayer(DevicePlayback());
    return 0;
}

// Silent voices with a step of exactly 1.0.
void ClearVoices() {
    for (MixerVoice& voice : voices) {
        voice = MixerVoice{};
        voice.stepWhole = 1;
    }
}

// The first ticks wait for nothing: the whole buffer is rendered before the device starts.
void RenderWholeBuffer() {
    fillIndex = 0;
    RestartBlockPositions();
    do
        FillBlock();
    while (fillIndex != 0);
}

} // namespace

void SetMixRate(std::int32_t rate) {
    outputRate = rate;
    rampLength = rate * 128 / 44100;
    rampStep = 1.0f / static_cast<float>(rampLength);
    ClearVoices();
}

std::int32_t BlockFramesAt(std::int32_t rate) {
    // 20 ms rounded up to 4 frames (882 -> 884): blocks start 16-byte aligned in both buffers.
    return (rate * 20 / 1000 + 3) & ~3;
}

void SetOutputFormat(std::int32_t rate) {
    blockFrames = BlockFramesAt(rate);
    bufferFrames = (bufferMs / 20) * blockFrames * 2;
    SetMixRate(rate);
}

void FillBlock() {
    bool silent = PrepareDeviceBlock(*currentSong);
    BlockStart start = StartOfBlock(*currentSong, SongFramesRendered(), silent, DeviceSongEnded());
    std::size_t firstFrame = static_cast<std::size_t>(fillIndex) * blockFrames;
    if (silent) {
        std::fill_n(pcmBuffer + 2 * firstFrame, 2 * blockFrames, std::int16_t{0});
    } else {
        SongRender(currentSong, mixBuffer + 2 * firstFrame, pcmBuffer + 2 * firstFrame,
                   blockFrames);
        CountSongBlock(blockFrames);
    }
    NoteBlockWritten(start, fillIndex);
    fillIndex += 1;
    if (fillIndex == BlockCount())
        fillIndex = 0;
}

} // namespace kavrin

using namespace kavrin;

std::uint8_t SoundInit(std::int32_t rate, std::int32_t) {
    if (!FileCallbacksComplete())
        return 0;
    SoundClose();
    // Opening sets the rate the host API may be rendering at.
    if (!ClaimPlayer(DevicePlayback()))
        return 0;
    ReleasePlayer(DevicePlayback());
    outputRate = rate;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = static_cast<DWORD>(rate);
    format.nAvgBytesPerSec = static_cast<DWORD>(rate) * 4;
    format.nBlockAlign = 4;
    format.wBitsPerSample = 16;
    format.cbSize = 0;
    if (waveOutOpen(&waveOut, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        waveOut = nullptr;
        return 0;
    }
    SetOutputFormat(rate);
    return 1;
}

void SoundClose() {
    // A Song still playing is stopped first: its thread must not outlive the device.
    if (currentSong != nullptr)
        SongStop(currentSong);
    if (waveOut == nullptr)
        return;
    waveOutReset(waveOut);
    if (pcmBuffer != nullptr)
        ReleasePcmBuffer();
    waveOutClose(waveOut);
    waveOut = nullptr;
}

std::uint8_t SongPlay(Song* song) {
    if (song == nullptr || waveOut == nullptr)
        return 0;
    SongStop(song);
    // A song rendered through the host API holds the voices.
    if (!ClaimPlayer(DevicePlayback()))
        return 0;
    // The device still loops the previous buffer; it lets go of it before the header is reused.
    if (pcmBuffer != nullptr) {
        waveOutReset(waveOut);
        ReleasePcmBuffer();
    }
    // No voice goes on with an earlier Song's samples, which may have been freed since.
    ClearVoices();
    SongResetPlayState(song);
    StartDeviceTracking(*song);
    currentSong = song;
    if (!AllocatePcmBuffer() || !AllocateMixBuffer())
        return AbandonPlay();
    RenderWholeBuffer();
    waveOutWrite(waveOut, &waveHeader, sizeof waveHeader);
    stopRequested = 0;
    fillThread = CreateThread(nullptr, 0, FillThread, nullptr, 0, nullptr);
    if (fillThread == nullptr)
        return AbandonPlay();
    SetThreadPriority(fillThread, THREAD_PRIORITY_TIME_CRITICAL);
    return 1;
}

std::uint8_t SongStop(Song* song) {
    if (song == nullptr)
        return 0;
    stopRequested = 1;
    while (mixing) {
    }
    if (fillThread != nullptr) {
        while (!fillThreadFinished)
            Sleep(50);
        // The flag may be an earlier thread's, or this one may still be returning: nothing is
        // released, and no new thread starts, before it has ended.
        WaitForSingleObject(fillThread, INFINITE);
        CloseHandle(fillThread);
        fillThread = nullptr;
    }
    ReleaseMixBuffer();
    if (currentSong != nullptr)
        StopDeviceTracking(*currentSong);
    // Fails while the device loops the header; the flag is cleared all the same.
    waveOutUnprepareHeader(waveOut, &waveHeader, sizeof waveHeader);
    waveHeader.dwFlags &= ~WHDR_PREPARED;
    currentSong = nullptr;
    ReleasePlayer(DevicePlayback());
    return 1;
}

std::uint8_t SongFree(Song* song) {
    if (song == nullptr)
        return 0;
    while (mixing) {
    }
    SongStop(song);
    SongFreeData(song);
    return 1;
}
