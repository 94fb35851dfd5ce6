#include "intro/intro_objects.h"

// Defined in one file so that they are constructed in this order and destroyed in reverse.
DisplayDevice introDisplay;
ImageSurface background;
ImageSurface creditStrip106;
ImageSurface creditStrip103;
ImageSurface creditStrip104;
ImageSurface creditStrip105;
SpriteImage ball;
SineScroller scroller;

int sequencerState = ScrollerState;
float stripX = 0.0f;
float stripSpeed = 0.0f;
float swarmTime = 0.0f;
Song* introSong = nullptr;
