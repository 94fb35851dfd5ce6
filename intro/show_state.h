// Everything the show owns: its static objects, constructed empty before WinMain runs and
// destroyed after it returns in reverse order, and the sequencer's plain values.
#pragma once

#include "display/display_device.h"
#include "display/image_surface.h"
#include "display/sprite_image.h"
#include "sine_scroller.h"

struct Song;

// Sequencer states: the scroller, then the four credit strips in turn (6 to 9).
enum : int {
    ScrollerState = 2,
    FirstStripState = 6,
};

extern DisplayDevice introDisplay;
// The background is as large as the screen; the credit strips start at its right edge.
constexpr int BackgroundWidth = 640;
constexpr int BackgroundHeight = 480;
// A credit strip: its bitmap, the bitmap's width and the surface it is loaded into. All are 18
// pixels high.
constexpr int StripHeight = 18;
struct CreditStrip {
    int bitmap;
    int width;
    ImageSurface image{};
};

extern ImageSurface background;
// In the order they cross the screen: the first in FirstStripState, each next in the next state.
extern CreditStrip creditStrips[4];
extern SpriteImage ball;
extern SineScroller scroller;

extern int sequencerState;
extern float stripX;     // left edge of the moving strip
extern float stripSpeed; // pixels it moves left per frame
extern float swarmTime;  // phase of the ball swarm
extern Song* introSong;
