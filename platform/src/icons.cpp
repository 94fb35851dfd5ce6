// LoadIconA: the program's icon groups, and the standard icons.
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

} // namespace

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (instance == nullptr)
        return StandardIcon(name);
    const platform::ResourceData* group =
        platform::FindModuleResource(instance, RT_GROUP_ICON, name);
    if (group == nullptr || !IsIconGroup(*group))
        return nullptr;
    return reinterpret_cast<HICON>(const_cast<platform::ResourceData*>(group));
}
