// The window procedure of the intro's window class.
#pragma once

#include "platform/win32.h"

LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
