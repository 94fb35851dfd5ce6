// xmplay's exit statuses, and the one line it prints when it fails.
#pragma once

#include <string>

namespace xmplay {

// A signal ends the program with 128 + its number (InterruptedStatus).
enum ExitStatus { ExitDone = 0, ExitFailed = 1, ExitUsage = 2 };

// Prints "xmplay: message" on standard error; returns status.
int Fail(int status, const std::string& message);

} // namespace xmplay
