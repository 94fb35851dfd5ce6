// The width of the terminal a stream writes to.
#pragma once

#include <cstdio>

namespace xmplay {

// The terminal's columns; 0 when the stream is no terminal or it cannot tell.
int TerminalColumns(std::FILE* stream);

} // namespace xmplay
