// Stand-ins for the intro's hooks until the display and the show are in: nothing is drawn.
#include "intro/intro_hooks.h"

int IntroSetup() { return 1; }

int IntroFrame() { return 1; }

int IntroShutdown() { return 1; }
