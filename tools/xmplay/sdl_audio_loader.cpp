#include "tools/xmplay/sdl_audio_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace xmplay {

namespace {

constexpr const char* ModuleName = "xmplay_sdl_audio.so";

std::filesystem::path ProgramDirectory() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

} // namespace

bool UseSdlAudio(std::string& why) {
    const std::string path = (ProgramDirectory() / ModuleName).string();
    // Stays loaded until the program ends: the device's callbacks live in it.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        why = std::string("no audio device: ") + dlerror();
        return false;
    }
    auto use = reinterpret_cast<void (*)()>(dlsym(module, "XmplayUseSdl2Audio"));
    if (use == nullptr) {
        why = std::string("no audio device: ") + dlerror();
        return false;
    }
    use();
    return true;
}

} // namespace xmplay
