// The module's resource table and the KERNEL32/USER32 calls that read it.
#include "platform/resources.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// The one module of the process. Its address is the module handle.
struct Module {
    // Only the pointer is kept, so the caller's array must outlive every lookup.
    const platform::ResourceData* entries = nullptr;
    std::size_t count = 0;
};
Module processModule;

HMODULE ProcessModuleHandle() {
    return reinterpret_cast<HMODULE>(&processModule);
}

// A key is matched three ways: an integer resource number, a "#12" string for number 12 (a bare
// "#" or "#12x" is refused by the end checks), or a name compared without case.
bool KeyMatches(const platform::ResourceKey& key, LPCSTR wanted) {
    if (IS_INTRESOURCE(wanted)) {
        return key.text == nullptr && key.number == reinterpret_cast<std::uintptr_t>(wanted);
    }
    if (wanted[0] == '#') {
        char* end = nullptr;
        unsigned long number = std::strtoul(wanted + 1, &end, 10);
        return key.text == nullptr && *end == '\0' && end != wanted + 1 && number == key.number;
    }
    return key.text != nullptr && strcasecmp(key.text, wanted) == 0;
}

} // namespace

namespace platform {

bool SetModuleResources(const ResourceData* entries, std::size_t count) {
    processModule.entries = entries;
    processModule.count = count;
    return true;
}

const ResourceData* FindModuleResource(HMODULE module, LPCSTR type, LPCSTR name) {
    // A null module means the process's own module.
    if (module != nullptr && module != ProcessModuleHandle())
        return nullptr;
    if (type == nullptr || name == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < processModule.count; ++i) {
        const ResourceData& entry = processModule.entries[i];
        if (KeyMatches(entry.type, type) && KeyMatches(entry.name, name))
            return &entry;
    }
    return nullptr;
}

} // namespace platform

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
    return moduleName == nullptr ? ProcessModuleHandle() : nullptr;
}

HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    auto* found = platform::FindModuleResource(module, type, name);
    return reinterpret_cast<HRSRC>(const_cast<platform::ResourceData*>(found));
}

// The returned handle is the data pointer itself, which is why LockResource passes it straight
// through.
HGLOBAL WINAPI LoadResource(HMODULE, HRSRC resource) {
    if (resource == nullptr)
        return nullptr;
    auto* entry = reinterpret_cast<const platform::ResourceData*>(resource);
    return const_cast<unsigned char*>(entry->bytes);
}

LPVOID WINAPI LockResource(HGLOBAL loaded) {
    return loaded;
}

DWORD WINAPI SizeofResource(HMODULE, HRSRC resource) {
    if (resource == nullptr)
        return 0;
    return reinterpret_cast<const platform::ResourceData*>(resource)->size;
}

int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) {
    if (buffer == nullptr || bufferMax <= 0)
        return 0;
    // Emptied first, so a failed lookup still leaves a terminated string.
    buffer[0] = '\0';
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), RT_STRING);
    if (found == nullptr)
        return 0;
    auto* entry = reinterpret_cast<const platform::ResourceData*>(found);
    int length = static_cast<int>(entry->size);
    // Truncated to leave room for the terminator: with 10 bytes of text and bufferMax 5, four
    // characters are copied and 4 is returned.
    if (length > bufferMax - 1)
        length = bufferMax - 1;
    std::memcpy(buffer, entry->bytes, static_cast<std::size_t>(length));
    buffer[length] = '\0';
    return length;
}

int WINAPI lstrlenA(LPCSTR text) {
    return text == nullptr ? 0 : static_cast<int>(std::strlen(text));
}
