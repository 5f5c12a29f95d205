#include "engine/window/WindowLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>

#ifndef BRISAL_WINDOW_MODULE_FILE
#define BRISAL_WINDOW_MODULE_FILE "brisal-window.so"
#endif

namespace engine {

namespace {
struct LoadResult {
    bool loaded = false;
    std::string error;
};

LoadResult LoadOnce() {
    LoadResult result;
    const std::string path = WindowLibrary::Path();
    // Every symbol is bound now, so a module that does not match this program fails here, with
    // the name it misses, and not in the middle of a frame.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        result.error = "the window module '" + path + "' could not be loaded (" + (why ? why : "no reason given") +
                       "); this brisal may have been built without SDL2, OpenGL, libpng or libav";
        return result;
    }
    auto* entry = reinterpret_cast<void (*)()>(::dlsym(handle, WindowLibrary::kEntryPoint));
    if (!entry) {
        result.error = "the window module '" + path + "' has no entry point " + WindowLibrary::kEntryPoint;
        ::dlclose(handle);
        return result;
    }
    entry();
    result.loaded = true;
    return result;
}
} // namespace

std::string WindowLibrary::Path() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return BRISAL_WINDOW_MODULE_FILE; // the loader's own search, then
    return (program.parent_path() / BRISAL_WINDOW_MODULE_FILE).string();
}

bool WindowLibrary::Load(std::string& error) {
    static std::once_flag once;
    static LoadResult result;
    std::call_once(once, [] { result = LoadOnce(); });
    error = result.error;
    return result.loaded;
}

} // namespace engine
