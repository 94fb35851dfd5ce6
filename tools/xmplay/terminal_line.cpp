#include "tools/xmplay/terminal_line.h"

#include "tools/xmplay/terminal_width.h"

#include <unistd.h>

namespace xmplay {

namespace {

// Lines on files and pipes, and terminals that cannot tell their width.
constexpr int DefaultWidth = 80;

} // namespace

TerminalLine::TerminalLine(bool enabled, Streams streams) : enabled(enabled) {
    if (!enabled)
        return;
    if (isatty(STDERR_FILENO))
        stream = stderr;
    else if (streams == Streams::ErrorOrOutput && isatty(STDOUT_FILENO))
        stream = stdout;
    if (stream == nullptr)
        return;
    FollowResizes();
    columns = TerminalColumns(stream);
}

TerminalLine::~TerminalLine() {
    Close();
}

void TerminalLine::Close() {
    if (written)
        std::fputc('\n', stream);
    stream = nullptr;
    enabled = false;
    written = false;
}

int TerminalLine::Width() {
    if (stream != nullptr && TerminalResized())
        columns = TerminalColumns(stream);
    if (columns <= 0)
        return DefaultWidth;
    // The last column is left free: a cursor there wraps the line on some terminals.
    return columns - 1;
}

void TerminalLine::Print(const std::string& text) {
    if (!enabled)
        return;
    std::FILE* out = stream != nullptr ? stream : stderr;
    if (written)
        std::fputs("\r\033[K", out);
    std::fprintf(out, "%s\n", text.c_str());
    std::fflush(out);
    written = false;
}

void TerminalLine::Finish(const std::string& text) {
    if (stream != nullptr)
        Show(text);
    else if (enabled)
        Print(text);
    Close();
}

void TerminalLine::Show(const std::string& text) {
    if (stream == nullptr)
        return;
    // Back to the start of the line, the text, and the rest of the old text erased.
    std::fprintf(stream, "\r%s\033[K", text.c_str());
    std::fflush(stream);
    written = true;
}

} // namespace xmplay
