// WINMM wave output: one device, PCM headers played in order, a position in bytes.
#pragma once

#include "platform/win32/types.h"

// The wave handle has its own type, so no other handle can be passed where a wave handle is
// expected.
DECLARE_HANDLE(HWAVEOUT);
using LPHWAVEOUT = HWAVEOUT*;
using MMRESULT = UINT;

// WAVE_MAPPER is 0xFFFFFFFF. wave_output.h says where it sends sound.
#define WAVE_MAPPER (static_cast<UINT>(-1))
#define WAVE_FORMAT_PCM 1
// With no callback, nothing signals a finished buffer: the program polls WHDR_DONE in dwFlags.
#define CALLBACK_NULL 0x00000000

// Results.
#define MMSYSERR_NOERROR 0
// Failures are small positive numbers, not HRESULTs; only 0 means success.
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NODRIVER 6
#define MMSYSERR_NOMEM 7
#define MMSYSERR_NOTSUPPORTED 8
#define MMSYSERR_INVALFLAG 10
#define MMSYSERR_INVALPARAM 11
#define WAVERR_BADFORMAT 32
#define WAVERR_STILLPLAYING 33
#define WAVERR_UNPREPARED 34

#pragma pack(push, 1)
// Packing to 1 gives 18 bytes, and cbSize is 0 for PCM. For 44100 Hz 16-bit stereo, nBlockAlign is
// 2·16/8 = 4 and nAvgBytesPerSec is 44100·4 = 176400.
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
using LPCWAVEFORMATEX = const WAVEFORMATEX*;

// WAVEHDR dwFlags.
#define WHDR_DONE 0x00000001
// waveOutPrepareHeader sets PREPARED, and waveOutWrite adds INQUEUE until the buffer has played,
// when DONE is set. WAVERR_STILLPLAYING is the result for a header still in the queue.
#define WHDR_PREPARED 0x00000002
#define WHDR_BEGINLOOP 0x00000004
#define WHDR_ENDLOOP 0x00000008
#define WHDR_INQUEUE 0x00000010

// dwUser is the program's own, and dwLoops counts repeats between the BEGINLOOP and ENDLOOP
// buffers.
struct WAVEHDR {
    LPSTR lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    DWORD_PTR dwUser;
    DWORD dwFlags;
    DWORD dwLoops;
    WAVEHDR* lpNext;
    DWORD_PTR reserved;
};
using LPWAVEHDR = WAVEHDR*;

// MMTIME wType.
#define TIME_MS 0x0001
#define TIME_SAMPLES 0x0002
#define TIME_BYTES 0x0004

// wType picks the union member. By the waveOutGetPosition convention, the callee may change wType
// to a format it supports, so it is read back before u.
struct MMTIME {
    UINT wType;
    union {
        DWORD ms;
        DWORD sample;
        DWORD cb;
        DWORD ticks;
        struct {
            BYTE hour;
            BYTE min;
            BYTE sec;
            BYTE frame;
            BYTE fps;
            BYTE dummy;
            BYTE pad[2];
        } smpte;
        struct {
            DWORD songptrpos;
        } midi;
    } u;
};
using LPMMTIME = MMTIME*;

MMRESULT WINAPI waveOutOpen(LPHWAVEOUT waveOut, UINT deviceId, LPCWAVEFORMATEX format,
                            DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT WINAPI waveOutClose(HWAVEOUT waveOut);
MMRESULT WINAPI waveOutPrepareHeader(HWAVEOUT waveOut, LPWAVEHDR header, UINT headerSize);
MMRESULT WINAPI waveOutUnprepareHeader(HWAVEOUT waveOut, LPWAVEHDR header, UINT headerSize);
MMRESULT WINAPI waveOutWrite(HWAVEOUT waveOut, LPWAVEHDR header, UINT headerSize);
// waveOutReset stops playback and marks every queued buffer done, so each buffer can then be
// unprepared.
MMRESULT WINAPI waveOutReset(HWAVEOUT waveOut);
// With TIME_BYTES, u.cb counts the bytes played. For example, 352800 bytes at 176400 bytes per
// second is 2 seconds.
MMRESULT WINAPI waveOutGetPosition(HWAVEOUT waveOut, LPMMTIME time, UINT timeSize);
