// Ctrl-C asks the running playback or rendering to stop; it stops at the next block.
#pragma once

namespace xmplay {

// Catches SIGINT and SIGTERM from now on.
void CatchInterrupts();

// True once an interrupt has arrived.
bool Interrupted();

} // namespace xmplay
