// The shell's process-wide values. The intro's set-up reads the window and the instance.
#pragma once

#include "platform/win32.h"

// The one window of the program; Esc posts its WM_DESTROY here.
extern HWND introWindow;
// The program's instance handle, for loading its resources.
extern HINSTANCE introInstance;
// GetTickCount at the end of the last frame (or of set-up): the frame pace counts from here.
extern DWORD lastFrameTick;
