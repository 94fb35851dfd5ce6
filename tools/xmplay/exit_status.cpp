/*
 * Prints xmplay's one-line failure message and returns the given exit status.
 */
#include "exit_status.h"

#include <cstdio>

namespace xmplay {

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "xmplay: %s\n", message.c_str());
    return status;
}

} // namespace xmplay
