#pragma once
// What a window module's entry point calls. The program writes that entry point (a C function
// under the name it gives in WindowModuleName) and builds it into the module; this header needs
// no other engine header, so that file compiles with nothing but the source root to include.

namespace engine {

/// Fills the module order's "window" and "events" slots: engines made while a window is asked for
/// open it and feed its events.
void ProvideWindowModules();

} // namespace engine
