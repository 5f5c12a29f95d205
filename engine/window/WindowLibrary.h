#pragma once
// The window module: the shared library built from the window's sources, with SDL2, OpenGL,
// libpng and libav behind it, that the program loads beside itself only when a window is asked
// for. Loading it runs its entry point, which fills the engine's "window" and "events" slots.
// It stays loaded to the end of the process: the modules it made live in engines until then.
// Its file and its entry point are the program's to name (WindowModuleName).

#include "engine/window/Window.h"

#include <string>

namespace engine {

class WindowLibrary {
public:
    /// Loads the module once; later calls give the first call's result, whatever they name.
    /// False with the reason (the file looked for and the loader's own message) in `error`.
    static bool Load(const WindowModuleName& module, std::string& error);
    /// The path a module file is looked for at: beside the running program.
    static std::string Path(const std::string& file);
};

} // namespace engine
