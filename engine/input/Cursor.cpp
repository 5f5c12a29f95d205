/*
 * Reads and writes the pointer state held by the current engine's CursorModule. Each call looks
 * the module up again, so the static functions follow whichever engine is current, and even a
 * getter throws when that engine has no such module.
 */
#include "engine/input/Cursor.h"

#include <stdexcept>

namespace engine {

namespace {
CursorModule& State() {
    auto* m = Engine::Current().GetModule<CursorModule>();
    if (!m)
        throw std::logic_error("the engine has no cursor module");
    return *m;
}
} // namespace

bool Cursor::visible() {
    return State().visible;
}
void Cursor::SetVisible(bool value) {
    State().visible = value;
}
CursorLockMode Cursor::lockState() {
    return State().lockState;
}
void Cursor::SetLockState(CursorLockMode mode) {
    CursorModule& s = State();
    s.lockState = mode;
    // Repeats are recorded too: setting Locked twice adds two entries.
    s.lockHistory.push_back(mode);
}
void Cursor::SetCursor(std::shared_ptr<Texture2D> texture, Vector2 hotspot, CursorMode mode) {
    CursorModule& s = State();
    s.texture = std::move(texture);
    s.hotspot = hotspot;
    s.mode = mode;
    ++s.setCount;
}
// The reference is to the module's own pointer, so a later SetCursor changes what it shows.
const std::shared_ptr<Texture2D>& Cursor::texture() {
    return State().texture;
}
Vector2 Cursor::hotspot() {
    return State().hotspot;
}
CursorMode Cursor::mode() {
    return State().mode;
}
int Cursor::setCount() {
    return State().setCount;
}
const std::vector<CursorLockMode>& Cursor::lockHistory() {
    return State().lockHistory;
}

} // namespace engine
