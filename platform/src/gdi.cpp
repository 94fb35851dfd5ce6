// GDI: bitmap objects, memory and surface device contexts, and the stretch blit that copies a
// bitmap into a surface in the surface's pixel format.
#include "ddraw_objects.h"
#include "faults.h"
#include "gdi_objects.h"
#include "nearest_pixel.h"

#include <limits>
#include <set>
#include <unordered_map>

namespace platform::gdi {

namespace {

// Common base of every object behind a GDI handle; the virtual destructor lets Remove delete a
// bitmap or device context through this base, and makes the type polymorphic so Find can use
// dynamic_cast.
struct GdiObject {
    virtual ~GdiObject() = default;
};

struct BitmapObject : GdiObject {
    Image image;
    // SelectObject and DeleteDC move this count up and down; DeleteObject refuses a bitmap while
    // it is above zero.
    int selections = 0; // device contexts holding it
};

// A memory DC made by CreateCompatibleDC sets only `selected`, and a surface DC made by
// CreateSurfaceDC sets only `surface`; the calls below tell the two kinds apart by testing
// `surface`.
struct DeviceContext : GdiObject {
    BitmapObject* selected = nullptr;  // memory DC: its bitmap
    ddraw::Surface* surface = nullptr; // surface DC: its surface
};

// Handles are checked against this set, so a stale or foreign handle is refused, not followed.
std::set<GdiObject*>& LiveObjects() {
    // A function-local static, so the set exists before the first object is added, whichever call
    // comes first.
    static std::set<GdiObject*> live;
    return live;
}

// The 1 x 1 bitmap a new memory DC holds; SelectObject hands it back.
BitmapObject& DefaultBitmap() {
    // Made on the first call and never removed, since DeleteObject refuses it; it is a single
    // pixel of value 0.
    static BitmapObject* bitmap = [] {
        auto* made = new BitmapObject;
        made->image = {1, 1, {0}};
        LiveObjects().insert(made);
        return made;
    }();
    return *bitmap;
}

// The handle is looked up in the live set before anything is dereferenced; dynamic_cast then gives
// nullptr when the object is of the other kind, so a bitmap handle passed as a DC is refused.
template <typename Object> Object* Find(const void* handle) {
    auto& live = LiveObjects();
    auto found = live.find(static_cast<GdiObject*>(const_cast<void*>(handle)));
    return found == live.end() ? nullptr : dynamic_cast<Object*>(*found);
}

template <typename Object> Object* Add(Object* object) {
    LiveObjects().insert(object);
    return object;
}

// Erased from the set before it is deleted, so the set never holds a freed pointer; callers must
// not touch the object afterwards.
void Remove(GdiObject* object) {
    LiveObjects().erase(object);
    delete object;
}

// Keeps the top 5 bits of red, 6 of green and 5 of blue; 0x00FF8040 gives 31 << 11 | 32 << 5 | 8 =
// 0xFC08.
std::uint16_t ToRgb565(std::uint32_t colour) {
    const std::uint32_t red = (colour >> 16) & 0xFF, green = (colour >> 8) & 0xFF,
                        blue = colour & 0xFF;
    return static_cast<std::uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
}

// The index of the palette entry closest to a colour (the first of equals).
class NearestEntry {
  public:
    explicit NearestEntry(const std::array<PALETTEENTRY, 256>& entries) : entries(entries) {}

    // try_emplace inserts a placeholder 0 only for an unseen colour, which Search then fills, so
    // each distinct colour costs one 256-entry scan.
    std::uint8_t operator()(std::uint32_t colour) {
        auto [cached, inserted] = found.try_emplace(colour, 0);
        if (inserted)
            cached->second = Search(colour);
        return cached->second;
    }

  private:
    // Squared distance in RGB; the largest, 3 * 255 * 255 = 195075, fits in an int, and the strict
    // comparison keeps the lowest index among equals.
    std::uint8_t Search(std::uint32_t colour) const {
        const int red = (colour >> 16) & 0xFF, green = (colour >> 8) & 0xFF, blue = colour & 0xFF;
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (int i = 0; i < 256; ++i) {
            const int dr = entries[i].peRed - red, dg = entries[i].peGreen - green,
                      db = entries[i].peBlue - blue;
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        return static_cast<std::uint8_t>(best);
    }

    // A reference: the palette's entries must outlive this object, which in StretchBlt lives only
    // for one call.
    const std::array<PALETTEENTRY, 256>& entries;
    std::unordered_map<std::uint32_t, std::uint8_t> found;
};

struct Stretch {
    int x, y, width, height;
};

// The destination is clipped to the target, but each source pixel is worked out from the offset to
// dest's own origin, so clipping does not shift the picture: with dest.x -2, dest.width 4 and
// source.width 2, x 0 is offset 2 and reads source pixel source.x + 2 * 2 / 4 = source.x + 1.
template <typename Convert>
void StretchInto(ddraw::PixelBuffer& target, const Stretch& dest, const Image& image,
                 const Stretch& source, Convert convert) {
    const int top = std::max(dest.y, 0), bottom = std::min(dest.y + dest.height, target.height);
    const int left = std::max(dest.x, 0), right = std::min(dest.x + dest.width, target.width);
    for (int y = top; y < bottom; ++y) {
        const std::int64_t sourceY =
            source.y + platform::NearestSourcePixel(y - dest.y, source.height, dest.height);
        // The offset stays below dest.height, so sourceY stays within the source area, which
        // StretchBlt has checked lies inside the image.
        const std::uint32_t* sourceRow = image.pixels.data() + sourceY * image.width;
        for (int x = left; x < right; ++x) {
            const std::int64_t sourceX =
                source.x + platform::NearestSourcePixel(x - dest.x, source.width, dest.width);
            // `convert` gets the whole row and indexes it by pixel, so it alone knows the target's
            // bytes per pixel.
            convert(target.Row(y), x, sourceRow[sourceX]);
        }
    }
}

} // namespace

// The handle is the GdiObject pointer, the same value Add stored, so Find locates it again.
HBITMAP CreateBitmapFromImage(Image image) {
    auto* bitmap = Add(new BitmapObject);
    bitmap->image = std::move(image);
    return reinterpret_cast<HBITMAP>(static_cast<GdiObject*>(bitmap));
}

// The DC keeps only a pointer to the surface, so the surface must stay alive until
// DeleteSurfaceDC.
HDC CreateSurfaceDC(ddraw::Surface& surface) {
    auto* dc = Add(new DeviceContext);
    dc->surface = &surface;
    return reinterpret_cast<HDC>(static_cast<GdiObject*>(dc));
}

void DeleteSurfaceDC(HDC handle) {
    if (auto* dc = Find<DeviceContext>(handle))
        Remove(dc);
}

} // namespace platform::gdi

using namespace platform::gdi;

// A reference DC may be null or a live DC; any other handle is refused. The new DC starts out
// holding the shared 1 x 1 bitmap.
HDC WINAPI CreateCompatibleDC(HDC reference) {
    if (platform::CallFails("CreateCompatibleDC"))
        return nullptr;
    if (reference != nullptr && Find<DeviceContext>(reference) == nullptr)
        return nullptr;
    auto* dc = Add(new DeviceContext);
    dc->selected = &DefaultBitmap();
    return reinterpret_cast<HDC>(static_cast<GdiObject*>(dc));
}

BOOL WINAPI DeleteDC(HDC handle) {
    auto* dc = Find<DeviceContext>(handle);
    // A surface's DC goes back through ReleaseDC, never here.
    if (dc == nullptr || dc->surface != nullptr)
        return FALSE;
    // Releases the DC's hold on its bitmap, so DeleteObject can free that bitmap later.
    --dc->selected->selections;
    Remove(dc);
    return TRUE;
}

// Only memory DCs take a bitmap. The previous bitmap's handle is returned; selecting the same
// bitmap again lowers and then raises its count, leaving it unchanged.
HGDIOBJ WINAPI SelectObject(HDC handle, HGDIOBJ object) {
    auto* dc = Find<DeviceContext>(handle);
    auto* bitmap = Find<BitmapObject>(object);
    if (dc == nullptr || dc->surface != nullptr || bitmap == nullptr)
        return nullptr;
    // A bitmap is in at most one device context at a time.
    if (bitmap->selections > 0 && bitmap != dc->selected && bitmap != &DefaultBitmap())
        return nullptr;
    BitmapObject* previous = dc->selected;
    --previous->selections;
    ++bitmap->selections;
    dc->selected = bitmap;
    return static_cast<GdiObject*>(previous);
}

// The bits are as this layer keeps them: 32 bits per pixel, top row first.
int WINAPI GetObjectA(HANDLE object, int size, LPVOID buffer) {
    // Only bitmaps are described; any other handle gives 0, and a null buffer asks for the size
    // the record needs.
    auto* bitmap = Find<BitmapObject>(object);
    if (bitmap == nullptr)
        return 0;
    if (buffer == nullptr)
        return sizeof(BITMAP);
    if (size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    BITMAP* record = static_cast<BITMAP*>(buffer);
    *record = BITMAP{};
    record->bmWidth = bitmap->image.width;
    record->bmHeight = bitmap->image.height;
    // Four bytes per pixel with rows packed, so there is no padding; bmBits points into the
    // bitmap's own pixels and is valid until DeleteObject.
    record->bmWidthBytes = bitmap->image.width * 4;
    record->bmPlanes = 1;
    record->bmBitsPixel = 32;
    record->bmBits = bitmap->image.pixels.data();
    return sizeof(BITMAP);
}

BOOL WINAPI DeleteObject(HGDIOBJ object) {
    auto* bitmap = Find<BitmapObject>(object);
    // A bitmap still held by a DC, or the shared default, is kept.
    if (bitmap == nullptr || bitmap->selections > 0 || bitmap == &DefaultBitmap())
        return FALSE;
    Remove(bitmap);
    return TRUE;
}

// Only a copy from a memory DC to a surface DC with SRCCOPY and positive sizes on both sides is
// done.
BOOL WINAPI StretchBlt(HDC destination, int xDest, int yDest, int wDest, int hDest, HDC source,
                       int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop) {
    if (platform::CallFails("StretchBlt"))
        return FALSE;
    auto* to = Find<DeviceContext>(destination);
    auto* from = Find<DeviceContext>(source);
    if (to == nullptr || to->surface == nullptr || from == nullptr || from->surface != nullptr ||
        rop != SRCCOPY || wDest <= 0 || hDest <= 0 || wSrc <= 0 || hSrc <= 0)
        return FALSE;
    const Image& image = from->selected->image;
    // Written as xSrc > width - wSrc so that xSrc + wSrc cannot overflow: with width 10 and xSrc
    // 4, wSrc 6 passes (4 > 4 is false) and wSrc 7 is refused.
    if (xSrc < 0 || ySrc < 0 || xSrc > image.width - wSrc || ySrc > image.height - hSrc)
        return FALSE;
    const Stretch dest{xDest, yDest, wDest, hDest}, sourceArea{xSrc, ySrc, wSrc, hSrc};
    platform::ddraw::PixelBuffer& target = to->surface->Pixels();
    // 16-bit targets take RGB565; any other depth is written one byte per pixel as a palette index
    // and needs an attached palette.
    if (target.bitsPerPixel == 16) {
        StretchInto(target, dest, image, sourceArea, [](std::uint8_t* row, int x, std::uint32_t c) {
            reinterpret_cast<std::uint16_t*>(row)[x] = ToRgb565(c);
        });
        return TRUE;
    }
    const platform::ddraw::Palette* palette = to->surface->AttachedPalette();
    if (palette == nullptr)
        return FALSE;
    NearestEntry nearest(palette->Entries());
    StretchInto(target, dest, image, sourceArea,
                [&](std::uint8_t* row, int x, std::uint32_t c) { row[x] = nearest(c); });
    return TRUE;
}
