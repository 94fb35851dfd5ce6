// LoadIconA: the program's icon groups, and the standard icons; the pixels of an icon group's
// largest image.
#include "icon_pixels.h"
#include "platform/resources.h"

#include <cstdint>

namespace {

constexpr std::uintptr_t firstStandardIcon = 32512; // IDI_APPLICATION
constexpr std::uintptr_t standardIconCount = 6;     // up to IDI_WINLOGO
const char standardIcons[standardIconCount] = {};   // their addresses are the handles

HICON StandardIcon(LPCSTR name) {
    if (!IS_INTRESOURCE(name))
        return nullptr;
    std::uintptr_t index = reinterpret_cast<std::uintptr_t>(name) - firstStandardIcon;
    if (index >= standardIconCount)
        return nullptr;
    return reinterpret_cast<HICON>(const_cast<char*>(&standardIcons[index]));
}

std::uint16_t ReadWord(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

// An icon group holds the icon file: a 6-byte header (reserved 0, type 1, count) and a
// 16-byte entry per image.
bool IsIconGroup(const platform::ResourceData& resource) {
    if (resource.size < 6)
        return false;
    std::uint16_t count = ReadWord(resource.bytes + 4);
    return ReadWord(resource.bytes) == 0 && ReadWord(resource.bytes + 2) == 1 && count > 0 &&
           resource.size >= 6u + 16u * count;
}

std::uint32_t ReadLong(const unsigned char* bytes) {
    return ReadWord(bytes) | static_cast<std::uint32_t>(ReadWord(bytes + 2)) << 16;
}

bool IsStandardIcon(HICON icon) {
    auto* at = reinterpret_cast<const char*>(icon);
    return at >= standardIcons && at < standardIcons + standardIconCount;
}

// An image of 32 bits per pixel stored as a device-independent bitmap: a 40-byte header whose
// height counts the colour rows and the mask rows, then the colour rows from the bottom up.
bool ReadBitmapImage(const unsigned char* image, std::uint32_t size, platform::IconPixels& pixels) {
    if (size < 40 || ReadLong(image) != 40 || ReadWord(image + 14) != 32 || ReadLong(image + 16) != 0)
        return false;
    auto width = static_cast<std::int32_t>(ReadLong(image + 4));
    auto height = static_cast<std::int32_t>(ReadLong(image + 8)) / 2;
    if (width <= 0 || height <= 0 || width > 256 || height > 256 ||
        size < 40u + 4u * static_cast<std::uint32_t>(width * height))
        return false;
    pixels.width = width;
    pixels.height = height;
    pixels.argb.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.argb[static_cast<std::size_t>(y) * width + x] =
                ReadLong(image + 40 + 4 * ((height - 1 - y) * width + x));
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
    for (int entry = 0; entry < ReadWord(group.bytes + 4); ++entry) {
        const unsigned char* at = group.bytes + 6 + 16 * entry;
        int width = at[0] == 0 ? 256 : at[0];
        std::uint32_t bytes = ReadLong(at + 8), offset = ReadLong(at + 12);
        if (offset <= group.size && bytes <= group.size - offset && width > bestWidth) {
            best = entry;
            bestWidth = width;
        }
    }
    if (best < 0)
        return false;
    const unsigned char* at = group.bytes + 6 + 16 * best;
    return ReadBitmapImage(group.bytes + ReadLong(at + 12), ReadLong(at + 8), pixels);
}

} // namespace platform

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (instance == nullptr)
        return StandardIcon(name);
    const platform::ResourceData* group =
        platform::FindModuleResource(instance, RT_GROUP_ICON, name);
    if (group == nullptr || !IsIconGroup(*group))
        return nullptr;
    return reinterpret_cast<HICON>(const_cast<platform::ResourceData*>(group));
}
