#include "engine/window/Window.h"

#include "engine/window/WindowModule.h"

namespace engine {

namespace {
std::optional<WindowOptions>& Request() {
    static std::optional<WindowOptions> request;
    return request;
}
} // namespace

void Window::Request(WindowOptions options) {
    ProvideWindowModules();
    ::engine::Request() = std::move(options);
}

void Window::Cancel() {
    ::engine::Request().reset();
}

const std::optional<WindowOptions>& Window::Requested() {
    return ::engine::Request();
}

} // namespace engine
