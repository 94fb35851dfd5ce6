// The pace of the shell's frame loop.
#pragma once

#include "platform/win32.h"

// A frame is due when more than this many milliseconds have passed since the last one ended.
constexpr DWORD FramePace = 25;

// Frames therefore come this many milliseconds apart on a clock that takes every millisecond in
// turn, as the virtual clock of a headless run does.
constexpr DWORD FrameInterval = FramePace + 1;
