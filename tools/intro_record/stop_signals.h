// The signals that ask a recording to stop: SIGINT, SIGTERM, SIGHUP and SIGQUIT are noted, so that
// the recording ends after the current frame with complete files; SIGPIPE and SIGXFSZ are
// ignored, so that a reader that goes away or a file beyond the size limit shows as a failed
// write.
#pragma once

void CatchStopSignals();

// The signal that asked to stop, or 0 while none has.
int StopSignal();

// Its name, as "SIGINT".
const char* StopSignalName();
