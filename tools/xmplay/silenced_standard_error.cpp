/*
 * Points descriptor 2 at /dev/null while the object lives, and keeps a duplicate of the original
 * that the destructor puts back.
 */
#include "tools/xmplay/silenced_standard_error.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace xmplay {

SilencedStandardError::SilencedStandardError() : saved_(dup(STDERR_FILENO)) {
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        // Flushed first, so text already buffered reaches the real standard error and not
        // /dev/null.
        std::fflush(stderr);
        dup2(null, STDERR_FILENO);
        close(null);
    }
}

SilencedStandardError::~SilencedStandardError() {
    if (saved_ >= 0) {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
}

} // namespace xmplay
