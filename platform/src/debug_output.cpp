// Debugger output goes to standard error, where a developer running the program sees it.
#include "platform/win32.h"

#include <cstdio>

void WINAPI OutputDebugStringA(LPCSTR text) {
    if (text != nullptr)
        std::fputs(text, stderr);
}
