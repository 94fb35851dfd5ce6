/*
 * Clears windows, window classes, posted messages and the cursor, in that order.
 */
#include "windowing.h"

namespace platform {

void ResetWindowing() {
    ForgetWindows();
    ForgetWindowClasses();
    ForgetMessages();
    ResetCursor();
}

} // namespace platform
