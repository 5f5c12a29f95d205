#include "app/WindowModuleName.h"

namespace brisal {

engine::WindowModuleName WindowModule() {
    // The file name comes from the build, which makes the module under it.
    return {BRISAL_WINDOW_MODULE_FILE, "BrisalProvideWindowModules"};
}

} // namespace brisal
