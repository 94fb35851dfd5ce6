#include "tools/xmplay/terminal_width.h"

#include <sys/ioctl.h>

namespace xmplay {

int TerminalColumns(std::FILE* stream) {
    winsize size{};
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

} // namespace xmplay
