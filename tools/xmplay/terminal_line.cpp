#include "tools/xmplay/terminal_line.h"

#include <unistd.h>

namespace xmplay {

TerminalLine::TerminalLine(bool enabled, Streams streams) {
    if (!enabled)
        return;
    if (isatty(STDERR_FILENO))
        stream_ = stderr;
    else if (streams == Streams::ErrorOrOutput && isatty(STDOUT_FILENO))
        stream_ = stdout;
}

TerminalLine::~TerminalLine() {
    Close();
}

void TerminalLine::Close() {
    if (written_)
        std::fputc('\n', stream_);
    stream_ = nullptr;
    written_ = false;
}

void TerminalLine::Show(const std::string& text) {
    if (stream_ == nullptr)
        return;
    // Back to the start of the line, the text, and the rest of the old text erased.
    std::fprintf(stream_, "\r%s\033[K", text.c_str());
    std::fflush(stream_);
    written_ = true;
}

} // namespace xmplay
