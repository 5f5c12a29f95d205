// The entry point of this program's window module, built into the module (app/CMakeLists.txt):
// the program finds it under this name (app/WindowModuleName.cpp) once the module is loaded.
#include "engine/window/ProvideWindowModules.h"

extern "C" __attribute__((visibility("default"))) void BrisalProvideWindowModules() {
    engine::ProvideWindowModules();
}
