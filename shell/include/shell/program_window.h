// The program's window and instance, which the shell makes and its plug-in draws into and loads
// its resources from.
#pragma once

#include "platform/win32.h"

// The one window of the program; Esc posts its WM_DESTROY here.
extern HWND introWindow;
// The program's instance handle, for loading its resources.
extern HINSTANCE introInstance;
