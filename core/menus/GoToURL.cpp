/*
 * Hands the scene's address to the platform when the button's handler runs; an empty one is logged
 * as an error and nothing is opened.
 */
#include "core/menus/GoToURL.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Platform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(GoToURL)

void GoToURL::Reflect(engine::TypeBuilder<GoToURL>& t) {
    ENGINE_FIELD(URL);
    ENGINE_HANDLER(GoToHttp);
}

void GoToURL::GoToHttp() {
    if (URL.empty()) {
        engine::Log::Error("[GoToURL] '{}' has no URL to open", name());
        return;
    }
    engine::Platform::OpenURL(URL);
}

} // namespace brisal
