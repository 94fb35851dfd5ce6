// LoadIconA: the program's icon groups, and the standard icons; the pixels of an icon group's
// largest image.
#include "format/bmp_layout.h"
#include "format/ico_layout.h"
#include "format/little_endian.h"
#include "icon_pixels.h"
#include "platform/resources.h"

#include <cstdint>

namespace {

constexpr std::uintptr_t FirstStandardIcon = 32512; // IDI_APPLICATION
constexpr std::uintptr_t StandardIconCount = 6;     // up to IDI_WINLOGO
const char standardIcons[StandardIconCount] = {};   // their addresses are the handles

HICON StandardIcon(LPCSTR name) {
    if (!IS_INTRESOURCE(name))
        return nullptr;
    std::uintptr_t index = reinterpret_cast<std::uintptr_t>(name) - FirstStandardIcon;
    if (index >= StandardIconCount)
        return nullptr;
    return reinterpret_cast<HICON>(const_cast<char*>(&standardIcons[index]));
}

namespace ico = format::ico;
using format::LoadU16;
using format::LoadU32;
using format::bmp::InfoHeaderSize;

bool IsStandardIcon(HICON icon) {
    auto* at = reinterpret_cast<const char*>(icon);
    return at >= standardIcons && at < standardIcons + StandardIconCount;
}

// An image of 32 bits per pixel stored as a device-independent bitmap: an info header whose
// height counts the colour rows and the mask rows, then the colour rows from the bottom up.
bool ReadBitmapImage(const unsigned char* image, std::uint32_t size, platform::IconPixels& pixels) {
    if (size < InfoHeaderSize || LoadU32(image) != InfoHeaderSize || LoadU16(image + 14) != 32 ||
        LoadU32(image + 16) != 0)
        return false;
    auto width = static_cast<std::int32_t>(LoadU32(image + 4));
    auto height = static_cast<std::int32_t>(LoadU32(image + 8)) / 2;
    if (width <= 0 || height <= 0 || width > 256 || height > 256 ||
        size < InfoHeaderSize + 4u * static_cast<std::uint32_t>(width * height))
        return false;
    pixels.width = width;
    pixels.height = height;
    pixels.argb.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.argb[static_cast<std::size_t>(y) * width + x] =
                LoadU32(image + InfoHeaderSize + 4 * ((height - 1 - y) * width + x));
    return true;
}

} // namespace

namespace platform {

bool ReadIconPixels(HICON icon, IconPixels& pixels) {
    if (icon == nullptr || IsStandardIcon(icon))
        return false;
    const auto& group = *reinterpret_cast<const ResourceData*>(icon);
    // The largest entry (a width byte of 0 means 256) whose image lies within the group.
    int best = -1, bestWidth = 0;
    for (int entry = 0; entry < ico::ImageCount(group.bytes); ++entry) {
        const unsigned char* at = ico::Entry(group.bytes, entry);
        int width = at[ico::EntryWidthField] == 0 ? 256 : at[ico::EntryWidthField];
        std::uint32_t bytes = LoadU32(at + ico::EntryBytesField);
        std::uint32_t offset = LoadU32(at + ico::EntryOffsetField);
        if (offset <= group.size && bytes <= group.size - offset && width > bestWidth) {
            best = entry;
            bestWidth = width;
        }
    }
    if (best < 0)
        return false;
    const unsigned char* at = ico::Entry(group.bytes, best);
    return ReadBitmapImage(group.bytes + LoadU32(at + ico::EntryOffsetField),
                           LoadU32(at + ico::EntryBytesField), pixels);
}

} // namespace platform

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (instance == nullptr)
        return StandardIcon(name);
    const platform::ResourceData* group =
        platform::FindModuleResource(instance, RT_GROUP_ICON, name);
    if (group == nullptr || !ico::IsIconDirectory(group->bytes, group->size))
        return nullptr;
    return reinterpret_cast<HICON>(const_cast<platform::ResourceData*>(group));
}
