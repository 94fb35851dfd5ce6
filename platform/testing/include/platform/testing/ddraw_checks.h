// Reference checks and a look inside DirectDraw objects for tests. While the checks run, released
// objects are kept as empty shells until the next reset, so that a second Release or a late use
// of one is counted instead of touching freed memory. Outside them, as in a shipping program, a
// released object is freed at once.
#pragma once

#include "platform/win32.h"

#include <array>
#include <string>
#include <vector>

namespace platform::testing {

// Labels of the objects alive now ("DirectDraw", "primary surface", "back buffer",
// "off-screen surface", "clipper", "palette"), in order of creation.
std::vector<std::string> LiveDirectDrawObjects();

// Labels of the objects destroyed since the last reset, in the order they went.
std::vector<std::string> DestroyedDirectDrawObjects();

// Release calls on objects already destroyed, and other calls on them.
int DoubleReleases();
int UsesAfterRelease();

// Starts the checks afresh: frees the shells of destroyed objects and zeroes the counters. Call
// only when no pointer to a destroyed object is left.
void ResetDirectDrawChecks();

// Frees the shells as a reset does, and ends the checks: released objects are freed at once.
void EndDirectDrawChecks();

// The pixels of a surface: rows `pitch` bytes apart, 1 byte (8 bits) or 2 bytes (RGB565) each.
struct SurfacePixels {
    int width;
    int height;
    int bitsPerPixel;
    int pitch;
    BYTE* bytes;
};
SurfacePixels SurfaceContents(IDirectDrawSurface4* surface);

// What a clipper holds: its window, or the clip list as handed to SetClipList.
struct ClipperState {
    HWND window;
    bool hasClipList;
    RGNDATAHEADER header;
    std::vector<RECT> rects;
};
ClipperState ClipperContents(IDirectDrawClipper* clipper);

IDirectDrawClipper* AttachedClipper(IDirectDrawSurface4* surface);
IDirectDrawPalette* AttachedPalette(IDirectDrawSurface4* surface);
std::array<PALETTEENTRY, 256> PaletteEntries(IDirectDrawPalette* palette);
ULONG ReferenceCount(IUnknown* object);

// Takes the video memory of every surface away, as a display mode change by another program
// does: blits, flips and GetDC on them fail with DDERR_SURFACELOST until Restore gives it back
// empty. Surfaces in system memory keep theirs.
void LoseSurfaces();

} // namespace platform::testing
