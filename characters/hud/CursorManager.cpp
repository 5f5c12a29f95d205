#include "characters/hud/CursorManager.h"

#include "characters/hub/CharactersManager.h"

#include "engine/core/Reflection.h"
#include "engine/input/Cursor.h"
#include "engine/render/Texture2D.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CursorManager)

engine::Ref<CursorManager> CursorManager::instance;

void CursorManager::Reflect(engine::TypeBuilder<CursorManager>& t) {
    ENGINE_FIELD(MouseDisabled);
    ENGINE_FIELD(MouseUI);
    ENGINE_FIELD(Walk);
    ENGINE_FIELD(WalkReduced);
    ENGINE_FIELD(WalkRestricted);
    ENGINE_FIELD(cursorOffset);
    ENGINE_HANDLER(OnToggleMouseCursor);
    ENGINE_HANDLER(OnUpdateLockState);
}

namespace {

bool ControllerScheme() {
    return CharactersManager::Instance &&
           CharactersManager::Instance->CurrentControlScheme == E_ControlScheme::Controller;
}

} // namespace

void CursorManager::Awake() {
    if (!instance)
        instance = this;
}

void CursorManager::Start() {
    engine::Cursor::SetLockState(engine::CursorLockMode::Confined);
    engine::Cursor::SetVisible(!ControllerScheme());
    engine::Cursor::SetCursor(MouseDisabled, engine::Vector2(0, 0));
}

void CursorManager::OnDestroy() {
    if (instance.Get() == this)
        instance.Reset();
}

void CursorManager::SetCursor(cursorStates cursorState) {
    if (cursorState == _cursor)
        return;
    _cursor = cursorState;
    engine::Cursor::SetVisible(!ControllerScheme());
    if (CharactersManager::Instance &&
        CharactersManager::Instance->CurrentCharacterState == E_CharacterStates::LockedCinematic) {
        engine::Cursor::SetCursor(MouseDisabled, engine::Vector2(0, 0));
        return;
    }
    switch (cursorState) {
    case cursorStates::mouseDisabled:
        engine::Cursor::SetCursor(MouseDisabled, engine::Vector2(0, 0));
        break;
    case cursorStates::mouseUI:
        engine::Cursor::SetCursor(MouseUI, engine::Vector2(0, 0));
        break;
    case cursorStates::walk:
        engine::Cursor::SetCursor(Walk, cursorOffset);
        break;
    case cursorStates::walkReduced:
        engine::Cursor::SetCursor(WalkReduced, cursorOffset);
        break;
    case cursorStates::walkRestricted:
        engine::Cursor::SetCursor(WalkRestricted, cursorOffset);
        break;
    }
}

void CursorManager::OnToggleMouseCursor(bool _toggle) {
    engine::Cursor::SetVisible(_toggle);
}

void CursorManager::OnUpdateLockState() {
    const engine::CursorLockMode mode = engine::Cursor::lockState();
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    engine::Cursor::SetLockState(mode);
}

} // namespace brisal
