// The platform calls the intro makes, in the intro's order and with its arguments, and what the
// platform answers: results, the messages its window procedure receives, the tick count's step
// and the wave device's position. Built against the real system and against the stand-in, so
// that the two records can be compared line by line.
#include "platform/win32.h"
#include "probe_report.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The whole record, built in call order by Note, NoteReceived, NotePasses, NoteTickStep and the
// wave probe; WinMain hands it to ReportProbe once at the end, so the order of writes is the order
// of the lines the two records compare.
std::ostringstream record;
// Filled by ProbeWindowProc; NoteReceived writes and empties it, while NotePasses and NoteTickStep
// empty it without writing, so messages from their dispatching are not credited to the next call.
std::vector<std::string> received; // what the window procedure got since it was last read

// Uppercase hexadecimal with a 0x prefix, 255 giving "0xFF"; sixteen characters hold the prefix,
// eight digits and the terminator.
std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
}

// A linear search of a fixed table; a number missing from it is still recorded, in hexadecimal, so
// that no message drops out of the comparison.
std::string MessageName(UINT message) {
    struct Named {
        UINT message;
        const char* name;
    };
    static const Named names[] = {
        {0x0001, "WM_CREATE"},
        {0x0002, "WM_DESTROY"},
        {0x0003, "WM_MOVE"},
        {0x0005, "WM_SIZE"},
        {0x0006, "WM_ACTIVATE"},
        {0x0007, "WM_SETFOCUS"},
        {0x0008, "WM_KILLFOCUS"},
        {0x000F, "WM_PAINT"},
        {0x0010, "WM_CLOSE"},
        {0x0012, "WM_QUIT"},
        {0x0014, "WM_ERASEBKGND"},
        {0x0018, "WM_SHOWWINDOW"},
        {0x001C, "WM_ACTIVATEAPP"},
        {0x0020, "WM_SETCURSOR"},
        {0x0024, "WM_GETMINMAXINFO"},
        {0x0046, "WM_WINDOWPOSCHANGING"},
        {0x0047, "WM_WINDOWPOSCHANGED"},
        {0x007C, "WM_STYLECHANGING"},
        {0x007D, "WM_STYLECHANGED"},
        {0x007E, "WM_DISPLAYCHANGE"},
        {0x007F, "WM_GETICON"},
        {0x0081, "WM_NCCREATE"},
        {0x0082, "WM_NCDESTROY"},
        {0x0083, "WM_NCCALCSIZE"},
        {0x0084, "WM_NCHITTEST"},
        {0x0085, "WM_NCPAINT"},
        {0x0086, "WM_NCACTIVATE"},
        {0x0088, "WM_SYNCPAINT"},
        {0x0100, "WM_KEYDOWN"},
        {0x0101, "WM_KEYUP"},
        {0x0200, "WM_MOUSEMOVE"},
        {0x0281, "WM_IME_SETCONTEXT"},
        {0x0282, "WM_IME_NOTIFY"},
        {0x0285, "WM_IME_SELECT"},
        {0x02A1, "WM_MOUSEHOVER"},
        {0x030F, "WM_QUERYNEWPALETTE"},
        {0x031F, "WM_DWMNCRENDERINGCHANGED"},
    };
    for (const Named& named : names)
        if (named.message == message)
            return named.name;
    return Hex(message);
}

// Answers as the intro's window procedure does, and notes every message.
LRESULT CALLBACK ProbeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Every message is noted before it is answered, those passed on to DefWindowProcA too, so the
    // record shows what the system sends and not only what the procedure acts on.
    received.push_back(MessageName(message));
    // WM_PAINT returns without BeginPaint, as the intro's procedure does, which leaves the window
    // invalid; the run counting in NotePasses keeps the resulting repeats to one line.
    if (message == WM_CREATE || message == WM_PAINT)
        return 0;
    // The quit code 0 posted here is the one ProbeQuit later reads from WM_QUIT's wParam.
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The messages the window procedure received since the last line, on a line of their own.
void NoteReceived() {
    // No line at all when nothing came, so a call that brings no messages adds nothing after its
    // own line.
    if (received.empty())
        return;
    record << "  received:";
    for (const std::string& name : received)
        record << ' ' << name;
    record << '\n';
    received.clear();
}

// One "call: result" line, then the messages that arrived since the last line, so each message is
// listed under the call just made.
void Note(const std::string& call, const std::string& result) {
    record << call << ": " << result << '\n';
    NoteReceived();
}

// The two codes the intro tests by name are written as names; any other goes through an unsigned
// cast so a failure code prints as eight hex digits rather than a negative number.
std::string Result(HRESULT result) {
    if (result == DD_OK)
        return "DD_OK";
    if (result == DDERR_SURFACELOST)
        return "DDERR_SURFACELOST";
    return Hex(static_cast<std::uint32_t>(result));
}

// Written as a plain number; 0 means success.
std::string Result(MMRESULT result) {
    return std::to_string(result);
}

// Loop passes as the intro's: one message taken per pass, dispatched. Notes how many passes
// found a message and which messages came.
void NotePasses(const char* when, int passes) {
    // A pass that finds no message still counts towards passes, as in the intro's loop where such
    // a pass draws instead; taken counts only passes that took one.
    int taken = 0;
    std::vector<std::string> peeked;
    MSG message;
    for (int pass = 0; pass < passes; ++pass) {
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            continue;
        ++taken;
        peeked.push_back(MessageName(message.message));
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // With 20 passes of which 3 found a message this writes "20 loop passes after creation: 3 took
    // a message".
    record << passes << " loop passes " << when << ": " << taken << " took a message\n";
    // Runs of one message are counted, so that a message that comes on every pass reads as one.
    for (std::size_t i = 0; i < peeked.size();) {
        // For peeked WM_PAINT, WM_PAINT, WM_PAINT, WM_KEYUP this writes "peeked: WM_PAINT x3" and
        // then "peeked: WM_KEYUP", and i moves past each run.
        std::size_t run = i;
        while (run < peeked.size() && peeked[run] == peeked[i])
            ++run;
        record << "  peeked: " << peeked[i];
        if (run - i > 1)
            record << " x" << run - i;
        record << '\n';
        i = run;
    }
    // The dispatched messages, and any sent while they were handled, reached ProbeWindowProc; they
    // are dropped here since the peeked lines already stand for this stretch.
    received.clear();
}

// The smallest step between two different GetTickCount readings over a tenth of a second,
// read on loop passes as the intro reads it.
void NoteTickStep() {
    MSG message;
    DWORD start = GetTickCount();
    DWORD last = start;
    // The loop cannot end before the count has moved at least once, so this starting value is
    // always replaced; unsigned subtraction keeps the 100 ms test right across the count's wrap.
    DWORD smallest = 0xFFFFFFFF;
    while (last - start < 100) {
        // One message per pass, dispatched without TranslateMessage, so that messages still flow
        // while the count is read.
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        DWORD now = GetTickCount();
        if (now != last && now - last < smallest)
            smallest = now - last;
        last = now;
    }
    received.clear();
    // Steps of 15 or 16 ms are the same timer seen at different moments.
    record << "GetTickCount: smallest step "
           << (smallest >= 15 && smallest <= 16 ? "15-16" : std::to_string(smallest)) << " ms\n";
}

// A borderless 640 x 480 window, the size of the display mode OpenDisplay sets later.
HWND ProbeWindow(HINSTANCE instance) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC;
    windowClass.lpfnWndProc = ProbeWindowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = "PROBECLASS";
    // The atom and the window handle differ from run to run, so only whether each call succeeded
    // is recorded.
    Note("RegisterClassExA", RegisterClassExA(&windowClass) != 0 ? "an atom" : "0");
    HWND window = CreateWindowExA(0, "PROBECLASS", "Probe", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                                  nullptr, nullptr, instance, nullptr);
    Note("CreateWindowExA", window != nullptr ? "a window" : "null");
    return window;
}

// The interfaces OpenDisplay fills in; any left null by a failed step stays null, and CloseDisplay
// releases only those that are set.
struct Display {
    IDirectDraw4* directDraw = nullptr;
    IDirectDrawSurface4* primary = nullptr;
    IDirectDrawSurface4* back = nullptr;
    IDirectDrawSurface4* image = nullptr;
    IDirectDrawClipper* clipper = nullptr;
};

// Zeroed with dwSize filled in, since DirectDraw checks dwSize against the structure it expects.
DDSURFACEDESC2 SurfaceDesc(DWORD flags, DWORD caps) {
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = flags;
    desc.ddsCaps.dwCaps = caps;
    return desc;
}

// The full-screen display as the intro sets it up.
bool OpenDisplay(HWND window, Display& display) {
    // The first interface is used only to ask for IDirectDraw4 and released straight after;
    // display.directDraw keeps the reference QueryInterface added.
    IDirectDraw* first = nullptr;
    Note("DirectDrawCreate", Result(DirectDrawCreate(nullptr, &first, nullptr)));
    // Without the interface nothing more can be asked; WinMain still runs CloseDisplay on the
    // empty Display.
    if (first == nullptr)
        return false;
    HRESULT query =
        first->QueryInterface(IID_IDirectDraw4, reinterpret_cast<LPVOID*>(&display.directDraw));
    first->Release();
    Note("QueryInterface(IDirectDraw4)", Result(query));
    if (FAILED(query))
        return false;
    // Full-screen exclusive access, which the following display-mode change needs.
    const DWORD level = DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX;
    Note("SetCooperativeLevel(full screen, exclusive)",
         Result(display.directDraw->SetCooperativeLevel(window, level)));
    Note("SetDisplayMode(640, 480, 16)",
         Result(display.directDraw->SetDisplayMode(640, 480, 16, 0, 0)));
    // A flipping primary with one back buffer made with it; the back buffer is then fetched from
    // the primary rather than created on its own.
    DDSURFACEDESC2 primary = SurfaceDesc(DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                                         DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX);
    primary.dwBackBufferCount = 1;
    Note("CreateSurface(primary, one back buffer)",
         Result(display.directDraw->CreateSurface(&primary, &display.primary, nullptr)));
    // Only a missing primary stops the set-up here, since the next step asks the primary; other
    // failures are only noted.
    if (display.primary == nullptr)
        return false;
    DDSCAPS2 backCaps = {};
    backCaps.dwCaps = DDSCAPS_BACKBUFFER;
    Note("GetAttachedSurface(back buffer)",
         Result(display.primary->GetAttachedSurface(&backCaps, &display.back)));
    DDSURFACEDESC2 image = SurfaceDesc(DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH,
                                       DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY);
    image.dwWidth = 24;
    image.dwHeight = 24;
    Note("CreateSurface(24 x 24 off-screen, video memory)",
         Result(display.directDraw->CreateSurface(&image, &display.image, nullptr)));
    // Success needs both the back buffer and the image, the two surfaces DrawFrame draws with.
    return display.back != nullptr && display.image != nullptr;
}

// Fills the whole surface (no destination rectangle); the colour is a raw pixel value in the
// surface's own format.
void Fill(IDirectDrawSurface4* surface, const char* name, DWORD colour) {
    DDBLTFX fx;
    std::memset(&fx, 0, sizeof fx);
    fx.dwSize = sizeof fx;
    fx.dwFillColor = colour;
    Note(std::string("Blt(colour fill, ") + name + ")",
         Result(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx)));
}

// A clipper holding the screen's rectangle on the back buffer, as the intro sets it.
void ClipToScreen(Display& display) {
    // A clipper tied to no window, so its rectangle must be given directly through SetClipList.
    Note("CreateClipper", Result(display.directDraw->CreateClipper(0, &display.clipper, nullptr)));
    if (display.clipper == nullptr)
        return;
    // A region header followed straight by its one rectangle, the layout RGNDATA has, so the block
    // can be passed as RGNDATA: one rectangle of sizeof(RECT) bytes, bounded by the screen.
    struct {
        RGNDATAHEADER header;
        RECT screen;
    } list = {{sizeof(RGNDATAHEADER), RDH_RECTANGLES, 1, sizeof(RECT), {0, 0, 640, 480}},
              {0, 0, 640, 480}};
    Note("SetClipList(the screen)",
         Result(display.clipper->SetClipList(reinterpret_cast<RGNDATA*>(&list), 0)));
    Note("SetClipper(back buffer)", Result(display.back->SetClipper(display.clipper)));
}

// One frame as the intro draws it: the image through GDI, keyed blits inside and across the
// screen's edge, the flip.
void DrawFrame(Display& display) {
    HDC dc = nullptr;
    // The device context is released at once with nothing drawn; only the answers to the pair are
    // recorded.
    Note("GetDC(image)", Result(display.image->GetDC(&dc)));
    if (dc != nullptr)
        Note("ReleaseDC(image)", Result(display.image->ReleaseDC(dc)));
    // A key from 0 to 0: pixels of value 0 in the image are left out of the DDBLT_KEYSRC blits.
    DDCOLORKEY key = {0, 0};
    Note("SetColorKey(image, source key 0)",
         Result(display.image->SetColorKey(DDCKEY_SRCBLT, &key)));
    Fill(display.back, "back buffer", 0);
    Fill(display.image, "image", 0xF800);
    RECT source = {0, 0, 24, 24};
    RECT inside = {100, 100, 124, 124};
    Note("Blt(keyed, inside the screen)",
         Result(display.back->Blt(&inside, display.image, &source, DDBLT_KEYSRC | DDBLT_WAIT,
                                  nullptr)));
    // From 630 to 654 across and from 470 to 494 down, so 14 of the 24 columns and rows lie past
    // the 640 x 480 screen.
    RECT across = {630, 470, 654, 494};
    Note("Blt(keyed, across the screen's corner)",
         Result(display.back->Blt(&across, display.image, &source, DDBLT_KEYSRC | DDBLT_WAIT,
                                  nullptr)));
    // The clipper is set only after the first blit across the corner, so that the record has the
    // answer without a clipper and with one.
    ClipToScreen(display);
    Note("Blt(keyed, across the screen's corner, clipped)",
         Result(display.back->Blt(&across, display.image, &source, DDBLT_KEYSRC | DDBLT_WAIT,
                                  nullptr)));
    Note("Flip(DDFLIP_WAIT)", Result(display.primary->Flip(nullptr, DDFLIP_WAIT)));
    // Restore on surfaces that were never lost, to record what the platform answers then.
    Note("Restore(primary, not lost)", Result(display.primary->Restore()));
    Note("Restore(image, not lost)", Result(display.image->Restore()));
}

// Releases in the order clipper, image, primary, DirectDraw; NoteReceived then lists messages that
// came during the release.
void CloseDisplay(Display& display) {
    if (display.clipper != nullptr)
        display.clipper->Release();
    if (display.image != nullptr)
        display.image->Release();
    if (display.primary != nullptr)
        display.primary->Release();
    if (display.directDraw != nullptr)
        display.directDraw->Release();
    NoteReceived();
}

// Asks for bytes; the device may answer in another unit by changing wType, so the record says
// which came back, and the byte count is returned whatever the unit.
DWORD Position(HWAVEOUT waveOut, const char* when) {
    MMTIME time;
    std::memset(&time, 0, sizeof time);
    time.wType = TIME_BYTES;
    MMRESULT result = waveOutGetPosition(waveOut, &time, sizeof time);
    Note(std::string("waveOutGetPosition ") + when,
         Result(result) + (time.wType == TIME_BYTES ? ", in bytes" : ", not in bytes"));
    return time.u.cb;
}

// The looping buffer as the player plays it: opened, written, polled, reset and closed.
void ProbeWaveOutput() {
    // Four bytes per frame, two channels of 16 bits, so 44100 x 4 = 176400 bytes a second.
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.nAvgBytesPerSec = 44100 * 4;
    format.nBlockAlign = 4;
    format.wBitsPerSample = 16;
    HWAVEOUT waveOut = nullptr;
    Note("waveOutOpen(mapper, 44100 Hz 16-bit stereo)",
         Result(waveOutOpen(&waveOut, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL)));
    if (waveOut == nullptr)
        return;
    // Two seconds of stereo: 2 x 44100 x 2 samples, 352800 bytes, silent since static storage
    // starts zeroed and kept alive for as long as the device plays it.
    static std::int16_t samples[2 * 44100 * 2];
    WAVEHDR header = {};
    header.lpData = reinterpret_cast<LPSTR>(samples);
    header.dwBufferLength = sizeof samples;
    header.dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
    // Begin and end loop flags on the same header loop this one buffer, the count being the
    // largest the field holds.
    header.dwLoops = 0xFFFFFFFF;
    Note("waveOutPrepareHeader", Result(waveOutPrepareHeader(waveOut, &header, sizeof header)));
    Note("waveOutWrite(looping)", Result(waveOutWrite(waveOut, &header, sizeof header)));
    DWORD before = Position(waveOut, "at the start");
    Sleep(200);
    DWORD after = Position(waveOut, "200 ms later");
    // After 200 ms at 176400 bytes a second the position should have moved about 35280 bytes; only
    // the direction is recorded, as the exact amount varies from run to run.
    record << "  the position " << (after > before ? "advanced" : "did not advance") << '\n';
    // Records the answer to an unprepare while the buffer is still queued and looping.
    Note("waveOutUnprepareHeader(while looping)",
         Result(waveOutUnprepareHeader(waveOut, &header, sizeof header)));
    // The reset stops playback and hands the buffer back; the position is then checked against 0
    // and the header unprepared again.
    Note("waveOutReset", Result(waveOutReset(waveOut)));
    DWORD reset = Position(waveOut, "after the reset");
    record << "  the position " << (reset == 0 ? "is 0" : "is not 0") << '\n';
    Note("waveOutUnprepareHeader", Result(waveOutUnprepareHeader(waveOut, &header, sizeof header)));
    Note("waveOutClose", Result(waveOutClose(waveOut)));
}

// Esc's way out: WM_DESTROY posted to the window comes back through the loop, its handling
// posts the quit message.
void ProbeQuit(HWND window) {
    Note("PostMessageA(WM_DESTROY)", PostMessageA(window, WM_DESTROY, 0, 0) ? "TRUE" : "FALSE");
    MSG message;
    // Bounded so that a WM_QUIT that never comes ends the probe with a line instead of a wait; the
    // posted WM_DESTROY is dispatched to ProbeWindowProc, which posts the quit.
    for (int pass = 0; pass < 1000; ++pass) {
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            continue;
        // WM_QUIT is read, not dispatched; its wParam carries PostQuitMessage's code.
        if (message.message == WM_QUIT) {
            Note("PeekMessageA", "WM_QUIT, code " + std::to_string(message.wParam));
            return;
        }
        DispatchMessageA(&message);
    }
    Note("PeekMessageA", "no WM_QUIT in 1000 passes");
}

} // namespace

// The probes run in the intro's order: window, message passes, cursor, display, frame, release,
// timer, sound, quit; the record is reported even when the window fails, then holding only the
// class and window lines.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    HWND window = ProbeWindow(instance);
    if (window != nullptr) {
        NotePasses("after creation", 20);
        // ShowCursor answers with the new display count, recorded as a number.
        Note("ShowCursor(FALSE)", std::to_string(ShowCursor(FALSE)));
        Display display;
        if (OpenDisplay(window, display)) {
            NotePasses("after the display's set-up", 20);
            DrawFrame(display);
            NotePasses("after a frame", 20);
        }
        CloseDisplay(display);
        NoteTickStep();
        ProbeWaveOutput();
        ProbeQuit(window);
    }
    ReportProbe(record.str());
    return 0;
}
