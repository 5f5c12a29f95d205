#include "engine/window/WindowLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>

namespace engine {

namespace {
struct LoadResult {
    bool loaded = false;
    std::string error;
};

LoadResult LoadOnce(const WindowModuleName& module) {
    LoadResult result;
    if (module.file.empty() || module.entryPoint.empty()) {
        result.error = "the program names no window module file and entry point";
        return result;
    }
    const std::string path = WindowLibrary::Path(module.file);
    // Every symbol is bound now, so a module that does not match this program fails here, with
    // the name it misses, and not in the middle of a frame.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        result.error = "the window module '" + path + "' could not be loaded (" + (why ? why : "no reason given") +
                       "); this program may have been built without SDL2, OpenGL, libpng or libav";
        return result;
    }
    auto* entry = reinterpret_cast<void (*)()>(::dlsym(handle, module.entryPoint.c_str()));
    if (!entry) {
        result.error = "the window module '" + path + "' has no entry point " + module.entryPoint;
        ::dlclose(handle);
        return result;
    }
    entry();
    result.loaded = true;
    return result;
}
} // namespace

std::string WindowLibrary::Path(const std::string& file) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return file; // the loader's own search, then
    return (program.parent_path() / file).string();
}

bool WindowLibrary::Load(const WindowModuleName& module, std::string& error) {
    static std::once_flag once;
    static LoadResult result;
    std::call_once(once, [&module] { result = LoadOnce(module); });
    error = result.error;
    return result.loaded;
}

} // namespace engine
