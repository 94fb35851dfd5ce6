// The one header system code includes for the Windows services it calls: windowing, messages,
// time, threads, resources, GDI, DirectDraw and wave output. On Windows it is the SDK; elsewhere
// it is our own stand-in, with the same names, signatures, constants and structure fields. The
// Windows recorder builds with INTRO_STAND_IN, to run on the stand-in there too.
#pragma once

#if defined(_WIN32) && !defined(INTRO_STAND_IN)
// windows.h must come first.
// clang-format off
#include <windows.h>
#include <ddraw.h>
#include <mmsystem.h>
// clang-format on
#else
#include "platform/win32/ddraw.h"
#include "platform/win32/gdi.h"
#include "platform/win32/kernel.h"
#include "platform/win32/stock_objects.h"
#include "platform/win32/threads.h"
#include "platform/win32/types.h"
#include "platform/win32/user.h"
#include "platform/win32/wave.h"
#endif
