// xmplay's exit statuses.
#pragma once

namespace xmplay {

enum ExitStatus { ExitDone = 0, ExitFailed = 1, ExitUsage = 2, ExitInterrupted = 130 };

} // namespace xmplay
