// The program's own resources, as compiled from its resource script by tools/rc and linked into
// the executable. The compiled table registers itself before main runs; the Win32 resource calls
// (FindResourceA, LoadStringA, LoadImageA, ...) then find them through the module handle.
#pragma once

#include "platform/win32.h"

#include <cstddef>

namespace platform {

// A resource type or name: a number, or (when text is set) a case-insensitive string.
struct ResourceKey {
    WORD number;
    const char* text;
};

struct ResourceData {
    ResourceKey type;
    ResourceKey name;
    const unsigned char* bytes;
    DWORD size;
};

// Makes entries the resources of the process's own module. The table is not copied.
// Returns true so that a generated file can call it from a static initialiser.
bool SetModuleResources(const ResourceData* entries, std::size_t count);

// The resource of the given type and name, or null. Type and name follow the Win32 convention:
// a pointer below 0x10000 is a number (MAKEINTRESOURCE), otherwise a zero-terminated string;
// a string "#123" also stands for the number 123.
const ResourceData* FindModuleResource(HMODULE module, LPCSTR type, LPCSTR name);

} // namespace platform
