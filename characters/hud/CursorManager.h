#pragma once
// The game's pointer looks and lock state, a singleton. The walk looks tell the player at a glance
// whether a click walks all the way, only part of the way, or not at all.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <memory>

namespace engine {
class Texture2D;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CursorManager : public engine::Behaviour {
    ENGINE_COMPONENT(CursorManager, engine::Behaviour)
public:
    /// The pointer looks: off the ground, over a button, a full walk, a part walk, no walk.
    enum class cursorStates { mouseDisabled = 0, mouseUI = 1, walk = 2, walkReduced = 3, walkRestricted = 4 };

    /// The registered manager: the first one created.
    static engine::Ref<CursorManager> instance;

    /// The pictures of the five looks (set in the scene).
    std::shared_ptr<engine::Texture2D> MouseDisabled;
    std::shared_ptr<engine::Texture2D> MouseUI;
    std::shared_ptr<engine::Texture2D> Walk;
    std::shared_ptr<engine::Texture2D> WalkReduced;
    std::shared_ptr<engine::Texture2D> WalkRestricted;
    /// The look shown now.
    cursorStates _cursor = cursorStates::mouseDisabled;
    /// The click point of the three walk looks.
    engine::Vector2 cursorOffset{16, 16};
    /// Seconds left before the system pointer hides under the controller scheme.
    float HideMouseTimer = 0.0f;

    /// Fields: the five pictures and `cursorOffset`; handlers "OnToggleMouseCursor", "OnUpdateLockState",
    /// "Delay".
    static void Reflect(engine::TypeBuilder<CursorManager>& t);

    /// Shows the look of `cursorState`; the look already shown is left alone. Locked in a
    /// cinematic, every look shows the disabled picture.
    void SetCursor(cursorStates cursorState);
    /// The pointer shown or hidden.
    void OnToggleMouseCursor(bool _toggle);
    /// Sets the lock mode to none and back to the mode it had, so the window applies it again.
    void OnUpdateLockState();
    /// Places the controller highlight and confines the pointer again (called 0.1 s after the
    /// pointer hid under the controller scheme).
    void Delay();

protected:
    void Awake() override;
    void Start() override;
    /// Under the controller scheme: a mouse movement shows the pointer for a second and hides the
    /// controller highlight; then the pointer hides and the highlight returns.
    void Update() override;
    void OnDestroy() override;
};

} // namespace brisal
