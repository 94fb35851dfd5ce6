#include "terminal_width.h"

#include <io.h>
#include <windows.h>

namespace xmplay {

int TerminalColumns(std::FILE* stream) {
    auto console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(console, &info))
        return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

} // namespace xmplay

namespace xmplay {

// The console reports no resizes to a program that only writes to it: the width is read each time.
void FollowResizes() {}

bool TerminalResized() {
    return true;
}

} // namespace xmplay
