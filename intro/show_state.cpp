#include "show_state.h"

// Defined in one file so that they are constructed in this order and destroyed in reverse.
DisplayDevice introDisplay;
ImageSurface background;
CreditStrip creditStrips[4] = {{106, 314}, {103, 210}, {104, 136}, {105, 238}};
SpriteImage ball;
SineScroller scroller;

int sequencerState = ScrollerState;
float stripX = 0.0f;
float stripSpeed = 0.0f;
float swarmTime = 0.0f;
Song* introSong = nullptr;
