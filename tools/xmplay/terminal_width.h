// The width of the terminal a stream writes to, and whether the window was resized.
#pragma once

#include <cstdio>

namespace xmplay {

// The terminal's columns; 0 when the stream is no terminal or it cannot tell.
int TerminalColumns(std::FILE* stream);

// Notes resizes of the terminal's window from now on (SIGWINCH, where there is one).
void FollowResizes();

// Whether the window may have been resized since the last call: always true where resizes are
// not reported.
bool TerminalResized();

} // namespace xmplay
