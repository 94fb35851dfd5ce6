// DirectDraw palettes: 256 entries, copied when the palette is made.
#include "ddraw_objects.h"

#include <algorithm>

namespace platform::ddraw {

Palette::Palette(DirectDrawObject& owner, const PALETTEENTRY* from)
    : TrackedObject("palette"), owner(&owner) {
    std::copy_n(from, entries.size(), entries.begin());
    owner.AddRefObject();
}

void Palette::Destroy() {
    owner->ReleaseObject();
}

} // namespace platform::ddraw
