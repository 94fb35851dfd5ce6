// What tests may look at inside DirectDraw objects.
#include "ddraw_objects.h"

#include "platform/testing/ddraw_checks.h"

namespace platform::testing {

using namespace platform::ddraw;

// The interface pointer is cast straight to the platform's Surface, so it must be one this
// platform created. `bytes` points into the surface's own buffer, not a copy.
SurfacePixels SurfaceContents(IDirectDrawSurface4* surface) {
    PixelBuffer& pixels = static_cast<Surface*>(surface)->Pixels();
    return {pixels.width, pixels.height, pixels.bitsPerPixel, pixels.pitch, pixels.bytes.data()};
}

ClipperState ClipperContents(IDirectDrawClipper* clipper) {
    const auto* held = static_cast<Clipper*>(clipper);
    // The rects are copied into the returned ClipperState.
    return {held->Window(), held->HasClipList(), held->Header(), held->Rects()};
}

IDirectDrawClipper* AttachedClipper(IDirectDrawSurface4* surface) {
    return static_cast<Surface*>(surface)->AttachedClipper();
}

IDirectDrawPalette* AttachedPalette(IDirectDrawSurface4* surface) {
    return static_cast<Surface*>(surface)->AttachedPalette();
}

std::array<PALETTEENTRY, 256> PaletteEntries(IDirectDrawPalette* palette) {
    return static_cast<Palette*>(palette)->Entries();
}

ULONG ReferenceCount(IUnknown* object) {
    // A reference dynamic_cast throws std::bad_cast when the object is not a TrackedObject.
    return dynamic_cast<TrackedObject&>(*object).References();
}

void LoseSurfaces() {
    LoseVideoMemory();
}

} // namespace platform::testing
