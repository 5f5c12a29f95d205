#pragma once
// The window module: the shared library built from the window's sources, with SDL2, OpenGL,
// libpng and libav behind it, that the program loads beside itself only when a window is asked
// for. Loading it runs its entry point, which fills the engine's "window" and "events" slots.
// It stays loaded to the end of the process: the modules it made live in engines until then.

#include <string>

namespace engine {

class WindowLibrary {
public:
    /// The name of the entry point the module exports (a C function taking and giving nothing).
    static constexpr const char* kEntryPoint = "BrisalProvideWindowModules";

    /// Loads the module once; later calls give the first call's result. False with the reason
    /// (the file looked for and the loader's own message) in `error`.
    static bool Load(std::string& error);
    /// The file the module is looked for in: beside the running program.
    static std::string Path();
};

} // namespace engine
