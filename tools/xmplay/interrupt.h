// Ctrl-C and the other signals that end a program ask the running playback or rendering to stop;
// it stops at the next chunk and finishes its file, and the program then ends by the signal.
#pragma once

namespace xmplay {

// Catches, from now on, every signal whose default action ends the program (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM, ...), but those that only a fault raises; ignores
// SIGXFSZ, so that a write beyond the file size limit fails as a write. Only code that polls
// Interrupted() calls it: elsewhere these signals end the program as usual.
void CatchInterrupts();

// True once one of them has arrived.
bool Interrupted();

// The exit status for the signal that arrived: 128 + its number.
int InterruptedStatus();

// Once everything is cleaned up: ends the program by the signal that arrived, with its default
// action, so that the shell sees it (a loop running xmplay stops too). Returns when none
// arrived, or where a signal cannot end the program so (Windows).
void EndByInterrupt();

} // namespace xmplay
