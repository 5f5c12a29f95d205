/*
 * Keeps one window request for the whole process, which stays in force until it is replaced or
 * cancelled; a request is stored only once WindowLibrary has loaded its module.
 */
#include "engine/window/Window.h"

#include "engine/base/Log.h"
#include "engine/window/WindowLibrary.h"

namespace engine {

namespace {
// Built at the first call, so it is ready even during static initialisation.
std::optional<WindowOptions>& Request() {
    static std::optional<WindowOptions> request;
    return request;
}
} // namespace

bool Window::Load(const WindowModuleName& module, std::string& error) {
    return WindowLibrary::Load(module, error);
}

bool Window::Request(WindowOptions options) {
    std::string error;
    if (!WindowLibrary::Load(options.module, error)) {
        Log::Error("[Window] No window: {}", error);
        return false;
    }
    ::engine::Request() = std::move(options);
    return true;
}

void Window::Cancel() {
    ::engine::Request().reset();
}

const std::optional<WindowOptions>& Window::Requested() {
    return ::engine::Request();
}

} // namespace engine
