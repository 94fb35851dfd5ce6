// The waveOut functions over one device per handle. A header is played whole, or `dwLoops` times
// when it both begins and ends a loop; one header plays at a time. The position counts the bytes
// played since the device was opened or reset, in a 32-bit counter that wraps as it does on
// Windows.
#include "faults.h"
#include "platform/win32.h"
#include "wave_mapper.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

struct WaveOut {
    std::mutex mutex;
    platform::OpenWaveDevice opened;
    platform::WaveFormat format;
    WAVEHDR* playing = nullptr;     // the header in the queue, if any
    std::uint64_t playingBytes = 0; // its bytes times its loops
    bool counting = false;          // the device's count belongs to the position
    std::uint64_t positionBase = 0; // bytes of earlier headers since open or reset
    bool closed = false;            // closed while a call on another thread waited for it
};

// A call holds its device until it returns, so a close on another thread cannot free it midway.
std::mutex handlesMutex;
std::map<HWAVEOUT, std::shared_ptr<WaveOut>> openDevices;

std::shared_ptr<WaveOut> Find(HWAVEOUT handle) {
    std::lock_guard lock(handlesMutex);
    auto found = openDevices.find(handle);
    return found != openDevices.end() ? found->second : nullptr;
}

bool IsSupported(const WAVEFORMATEX& format) {
    return format.wFormatTag == WAVE_FORMAT_PCM &&
           (format.nChannels == 1 || format.nChannels == 2) && format.wBitsPerSample == 16 &&
           format.nBlockAlign == format.nChannels * 2 && format.nSamplesPerSec >= 8000 &&
           format.nSamplesPerSec <= 192000 &&
           format.nAvgBytesPerSec == format.nSamplesPerSec * format.nBlockAlign;
}

std::uint64_t DevicePlayedBytes(WaveOut& waveOut) {
    return waveOut.counting ? waveOut.opened.device->PlayedBytes(waveOut.opened.state) : 0;
}

// Marks the playing header done once the device has played all of it.
void Refresh(WaveOut& waveOut) {
    if (waveOut.playing == nullptr || DevicePlayedBytes(waveOut) < waveOut.playingBytes)
        return;
    waveOut.playing->dwFlags = (waveOut.playing->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    waveOut.playing = nullptr;
}

bool IsHeader(const WAVEHDR* header, UINT headerSize) {
    return header != nullptr && headerSize == sizeof(WAVEHDR);
}

bool LoopsItself(const WAVEHDR& header) {
    return (header.dwFlags & WHDR_BEGINLOOP) && (header.dwFlags & WHDR_ENDLOOP);
}

// Plays the header from its start; the device's count so far joins the position.
void Start(WaveOut& waveOut, WAVEHDR& header) {
    std::uint32_t frameBytes = waveOut.format.frameBytes;
    platform::WaveLoop loop{reinterpret_cast<const std::uint8_t*>(header.lpData),
                            header.dwBufferLength / frameBytes * frameBytes,
                            LoopsItself(header) && header.dwLoops > 0 ? header.dwLoops : 1};
    header.dwFlags = (header.dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    waveOut.positionBase += DevicePlayedBytes(waveOut);
    waveOut.playing = &header;
    waveOut.playingBytes = std::uint64_t{loop.length} * loop.loops;
    waveOut.counting = true;
    waveOut.opened.device->Play(waveOut.opened.state, loop);
    Refresh(waveOut); // a buffer of less than a frame is done at once
}

// Runs `call` on the open device with its lock held and its header brought up to date.
template <typename Call> MMRESULT OnDevice(HWAVEOUT handle, Call call) {
    std::shared_ptr<WaveOut> waveOut = Find(handle);
    if (waveOut == nullptr)
        return MMSYSERR_INVALHANDLE;
    std::lock_guard lock(waveOut->mutex);
    if (waveOut->closed)
        return MMSYSERR_INVALHANDLE;
    Refresh(*waveOut);
    return call(*waveOut);
}

// The handle goes at once; the device's memory goes with the last call that holds it.
void Forget(HWAVEOUT handle) {
    std::lock_guard lock(handlesMutex);
    openDevices.erase(handle);
}

} // namespace

MMRESULT WINAPI waveOutOpen(LPHWAVEOUT handle, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR,
                            DWORD_PTR, DWORD flags) {
    if (handle == nullptr || format == nullptr)
        return MMSYSERR_INVALPARAM;
    if (deviceId != WAVE_MAPPER && deviceId != 0)
        return MMSYSERR_BADDEVICEID;
    if (flags != CALLBACK_NULL)
        return MMSYSERR_INVALFLAG;
    if (!IsSupported(*format))
        return WAVERR_BADFORMAT;
    if (platform::CallFails("waveOutOpen"))
        return MMSYSERR_NODRIVER;
    platform::WaveFormat wanted{format->nSamplesPerSec, format->nBlockAlign, format->nChannels};
    platform::OpenWaveDevice opened = platform::OpenMappedWaveDevice(wanted);
    if (opened.device == nullptr)
        return MMSYSERR_NODRIVER;
    auto waveOut = std::make_shared<WaveOut>();
    waveOut->opened = opened;
    waveOut->format = wanted;
    *handle = reinterpret_cast<HWAVEOUT>(waveOut.get());
    std::lock_guard lock(handlesMutex);
    openDevices[*handle] = std::move(waveOut);
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI waveOutClose(HWAVEOUT handle) {
    return OnDevice(handle, [handle](WaveOut& waveOut) -> MMRESULT {
        if (waveOut.playing != nullptr)
            return WAVERR_STILLPLAYING;
        waveOut.opened.device->Close(waveOut.opened.state);
        waveOut.closed = true;
        Forget(handle);
        return MMSYSERR_NOERROR;
    });
}

MMRESULT WINAPI waveOutPrepareHeader(HWAVEOUT handle, LPWAVEHDR header, UINT headerSize) {
    return OnDevice(handle, [header, headerSize](WaveOut&) -> MMRESULT {
        if (!IsHeader(header, headerSize) || header->lpData == nullptr)
            return MMSYSERR_INVALPARAM;
        header->dwFlags |= WHDR_PREPARED;
        return MMSYSERR_NOERROR;
    });
}

MMRESULT WINAPI waveOutUnprepareHeader(HWAVEOUT handle, LPWAVEHDR header, UINT headerSize) {
    return OnDevice(handle, [header, headerSize](WaveOut&) -> MMRESULT {
        if (!IsHeader(header, headerSize))
            return MMSYSERR_INVALPARAM;
        if (header->dwFlags & WHDR_INQUEUE)
            return WAVERR_STILLPLAYING;
        header->dwFlags &= ~WHDR_PREPARED;
        return MMSYSERR_NOERROR;
    });
}

MMRESULT WINAPI waveOutWrite(HWAVEOUT handle, LPWAVEHDR header, UINT headerSize) {
    return OnDevice(handle, [header, headerSize](WaveOut& waveOut) -> MMRESULT {
        if (!IsHeader(header, headerSize))
            return MMSYSERR_INVALPARAM;
        if (!(header->dwFlags & WHDR_PREPARED))
            return WAVERR_UNPREPARED;
        if (header->dwFlags & WHDR_INQUEUE)
            return WAVERR_STILLPLAYING;
        // The system plays one buffer at a time; it never queues a second.
        if (waveOut.playing != nullptr)
            return MMSYSERR_NOTSUPPORTED;
        Start(waveOut, *header);
        return MMSYSERR_NOERROR;
    });
}

MMRESULT WINAPI waveOutReset(HWAVEOUT handle) {
    return OnDevice(handle, [](WaveOut& waveOut) -> MMRESULT {
        waveOut.opened.device->Stop(waveOut.opened.state);
        if (waveOut.playing != nullptr)
            waveOut.playing->dwFlags = (waveOut.playing->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
        waveOut.playing = nullptr;
        waveOut.counting = false;
        waveOut.positionBase = 0;
        return MMSYSERR_NOERROR;
    });
}

MMRESULT WINAPI waveOutGetPosition(HWAVEOUT handle, LPMMTIME time, UINT timeSize) {
    return OnDevice(handle, [time, timeSize](WaveOut& waveOut) -> MMRESULT {
        if (time == nullptr || timeSize < sizeof(MMTIME))
            return MMSYSERR_INVALPARAM;
        // Bytes are the only format kept; a request for another gets bytes, as Windows does for
        // the formats a driver lacks.
        time->wType = TIME_BYTES;
        time->u.cb = static_cast<DWORD>(waveOut.positionBase + DevicePlayedBytes(waveOut));
        return MMSYSERR_NOERROR;
    });
}
