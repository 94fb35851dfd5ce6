// Ctrl-C and the other signals that end a program ask the running playback or rendering to stop;
// it stops at the next chunk and finishes its file.
#pragma once

namespace xmplay {

// Catches SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE from now on. Only code that polls
// Interrupted() calls it: elsewhere these signals end the program as usual.
void CatchInterrupts();

// True once one of them has arrived.
bool Interrupted();

// The exit status for the signal that arrived: 128 + its number.
int InterruptedStatus();

} // namespace xmplay
