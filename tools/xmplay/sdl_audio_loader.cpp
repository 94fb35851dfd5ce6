#include "sdl_audio_loader.h"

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

// Beside the program (a build or an unpacked copy of one), then where it is installed, then
// where it was built: a program copied elsewhere still finds the module.
std::filesystem::path FindModule() {
    for (const std::filesystem::path& folder :
         {ProgramDirectory(), std::filesystem::path(XMPLAY_INSTALLED_MODULE_DIR),
          std::filesystem::path(XMPLAY_BUILT_MODULE_DIR)}) {
        std::error_code error;
        if (std::filesystem::exists(folder / ModuleName, error))
            return folder / ModuleName;
    }
    return {};
}

} // namespace

bool UseSdlAudio(std::string& why) {
    const std::filesystem::path path = FindModule();
    if (path.empty()) {
        why = std::string("cannot play live: SDL's audio module ") + ModuleName +
              " is neither beside the program nor in " + XMPLAY_INSTALLED_MODULE_DIR +
              " (-o FILE.wav renders without it)";
        return false;
    }
    // Stays loaded until the program ends: the device's callbacks live in it.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto use = module != nullptr ? reinterpret_cast<void (*)()>(dlsym(module, "XmplayUseSdl2Audio"))
                                 : nullptr;
    if (use == nullptr) {
        why = "cannot load SDL's audio module: " + std::string(dlerror());
        return false;
    }
    use();
    return true;
}

} // namespace xmplay
