// The one header system code includes for the Windows services it calls: windowing, messages,
// time, threads, resources, GDI, DirectDraw and wave output. On Windows it is the SDK; elsewhere
// it is our own stand-in, with the same names, signatures, constants and structure fields.
#pragma once

#ifdef _WIN32
#include <ddraw.h>
#include <mmsystem.h>
#include <windows.h>
#else
#include "platform/win32/kernel.h"
#include "platform/win32/stock_objects.h"
#include "platform/win32/threads.h"
#include "platform/win32/types.h"
#include "platform/win32/user.h"
#include "platform/win32/wave.h"
#endif
