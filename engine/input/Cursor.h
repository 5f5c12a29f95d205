#pragma once
// The operating-system pointer: its picture with the click point (hot spot), whether it shows,
// and whether it is locked to the window centre or confined to the window. Headless runs draw
// nothing; the state is recorded per engine so game code can set it and tests can read it.

#include "engine/core/Engine.h"
#include "engine/core/Enum.h"
#include "engine/math/Types.h"

#include <memory>
#include <vector>

namespace engine {

class Texture2D;

ENGINE_ENUM(CursorLockMode, None, Locked, Confined)
ENGINE_ENUM(CursorMode, Auto, ForceSoftware)

class Cursor {
public:
    /// Whether the pointer is drawn.
    static bool visible();
    static void SetVisible(bool value);
    /// Free, locked to the centre, or confined to the window.
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
    /// Changes the picture; null goes back to the system arrow. `hotspot` is the click point in
    /// pixels from the picture's top-left.
    static void SetCursor(std::shared_ptr<Texture2D> texture, Vector2 hotspot,
                          CursorMode mode = CursorMode::Auto);

    /// The current picture (null: the system arrow), its click point and mode.
    static const std::shared_ptr<Texture2D>& texture();
    static Vector2 hotspot();
    static CursorMode mode();
    /// How many times SetCursor was called (tests read it).
    static int setCount();
    /// Every lock mode set, in order (tests read it).
    static const std::vector<CursorLockMode>& lockHistory();
};

/// The cursor state one engine keeps.
class CursorModule : public EngineModule {
public:
    /// The values Cursor reads and writes.
    bool visible = true;
    CursorLockMode lockState = CursorLockMode::None;
    std::shared_ptr<Texture2D> texture;
    Vector2 hotspot{0, 0};
    CursorMode mode = CursorMode::Auto;
    int setCount = 0;
    std::vector<CursorLockMode> lockHistory;
};

} // namespace engine
