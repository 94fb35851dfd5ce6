// Where the show stands in its cycle: the scroller, then the four credit strips in turn.
#pragma once

// True while the scroller runs, false while a credit strip crosses the screen. A cycle ends with
// the frame in which the scroller returns after the strips.
bool ShowingScroller();
