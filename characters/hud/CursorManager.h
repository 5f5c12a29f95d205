#pragma once
// The game's pointer looks and lock state, a singleton. So far only the lock refresh that a
// resolution change needs; the pointer looks come later.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace brisal {

class CursorManager : public engine::Behaviour {
    ENGINE_COMPONENT(CursorManager, engine::Behaviour)
public:
    /// The registered manager: the first one created.
    static engine::Ref<CursorManager> instance;

    /// Sets the lock mode to none and back to the mode it had, so the window applies it again.
    void OnUpdateLockState();

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace brisal
