// Stand-ins for the intro's hooks until the display and the show are in: nothing is drawn.
#include "intro/intro_hooks.h"

#include "platform/win32.h"

// Hides the cursor as the intro's own set-up does.
int IntroSetup() {
    ShowCursor(FALSE);
    return 1;
}

int IntroFrame() {
    return 1;
}

int IntroShutdown() {
    return 1;
}
