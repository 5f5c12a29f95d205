#include "characters/hud/CursorManager.h"

#include "engine/core/Reflection.h"
#include "engine/input/Cursor.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CursorManager)

engine::Ref<CursorManager> CursorManager::instance;

void CursorManager::Awake() {
    if (!instance)
        instance = this;
}

void CursorManager::OnDestroy() {
    if (instance.Get() == this)
        instance.Reset();
}

void CursorManager::OnUpdateLockState() {
    const engine::CursorLockMode mode = engine::Cursor::lockState();
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    engine::Cursor::SetLockState(mode);
}

} // namespace brisal
