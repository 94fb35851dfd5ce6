// xmplay's exit statuses, and the one line it prints when it fails.
#pragma once

#include <string>

namespace xmplay {

enum ExitStatus { ExitDone = 0, ExitFailed = 1, ExitUsage = 2, ExitInterrupted = 130 };

// Prints "xmplay: message" on standard error; returns status.
int Fail(ExitStatus status, const std::string& message);

} // namespace xmplay
