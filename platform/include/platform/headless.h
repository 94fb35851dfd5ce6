// The headless backend, on which tests and the recorder run the program: no window, no input;
// what the program presents goes to a capture.
#pragma once

#include "platform/frame.h"
#include "platform/win32/types.h"

#include <functional>
#include <string>

namespace platform {

using FrameCapture = std::function<void(const Frame&)>;

struct HeadlessRun {
    DWORD startTick = 0;  // where the virtual clock starts
    FrameCapture capture; // receives every presented frame; may be empty
    std::string wavPath;  // where the played sound is written; empty: the sound is silent
    // After this many presented frames the run ends the program as a viewer does, with Esc;
    // 0: the program ends by itself, or when the capture calls EndHeadlessRun.
    int frames = 0;
};

// Runs WinMain as the process entry does, but on the headless backend and a fresh virtual clock,
// with the window classes, windows and messages of an earlier run forgotten. Returns WinMain's
// result. Defined in the platform_entry library.
int RunWinMainHeadless(const HeadlessRun& run = {});

// Ends the program of the headless run as a viewer does: Esc to its window. For a capture that
// decides by what it sees when to stop.
void EndHeadlessRun();

// Why the sound capture of the last run could not open or stopped writing its WAV file (which it
// then removed), in one line; empty while every byte reached the file.
std::string CaptureWaveProblem();

// Why the system refused a thread the program asked for during the last headless run, in one
// line; empty while it refused none. The program may go on without it (the intro goes on silent
// when its music cannot play), but a recording is then not what the program makes.
std::string RefusedThreadProblem();

// Whether the cursor shows over the headless screen.
bool HeadlessCursorVisible();

} // namespace platform
