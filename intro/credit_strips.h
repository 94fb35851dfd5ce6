// The four credit strips that cross the middle of the screen one after another: each enters from
// the right, slows down until its centre reaches the screen's centre, then speeds up and leaves.
#pragma once

// Starts the first strip (at the right edge, 6 pixels per frame).
void StartCreditStrips();

// Draws the strip of the current sequencer state and moves it; when it has left the screen
// the sequencer goes on to the next state.
void DrawCreditStrip();
