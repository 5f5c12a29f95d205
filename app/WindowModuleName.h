#pragma once
// This program's window module: the file built beside `brisal` (app/CMakeLists.txt names it) and
// the entry point it exports (app/WindowEntryPoint.cpp, built into that module).

#include "engine/window/Window.h"

namespace brisal {

engine::WindowModuleName WindowModule();

} // namespace brisal
