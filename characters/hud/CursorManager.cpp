/*
 * Sets the system pointer's picture, visibility and lock mode, and swaps between mouse pointer and
 * controller highlight. SetCursor changes the picture when the requested look differs from
 * `_cursor`. Under the controller scheme Update shows the pointer on mouse movement, counts
 * HideMouseTimer down, then hides the pointer, locks it and leaves Delay to confine it again. The
 * highlight belongs to the UIManager, and the selected button to the event system.
 */
#include "characters/hud/CursorManager.h"

#include "characters/hub/CharactersManager.h"
#include "characters/hud/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Cursor.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"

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
    ENGINE_HANDLER(Delay);
}

namespace {

bool ControllerScheme() {
    return CharactersManager::Instance &&
           CharactersManager::Instance->CurrentControlScheme == E_ControlScheme::Controller;
}

// Must stay equal to the handler name registered in Reflect, since Update schedules Delay through
// it.
const engine::Name kDelay("Delay");

engine::GameObject* Highlight() {
    const UIManager* ui = UIManager::Instance.Get();
    return ui && ui->ControllerFeedbackImage ? ui->ControllerFeedbackImage->gameObject() : nullptr;
}

void ShowHighlight(bool value) {
    if (engine::GameObject* highlight = Highlight(); highlight && highlight->activeSelf() != value)
        highlight->SetActive(value);
}

} // namespace

// A second manager leaves `instance` alone, so the first one awake keeps the role until it is
// destroyed.
void CursorManager::Awake() {
    if (!instance)
        instance = this;
}

void CursorManager::Start() {
    engine::Cursor::SetLockState(engine::CursorLockMode::Confined);
    engine::Cursor::SetVisible(!ControllerScheme());
    // Set directly because `_cursor` already starts as mouseDisabled: SetCursor would take the
    // request for a repeat and return without setting a picture.
    engine::Cursor::SetCursor(MouseDisabled, engine::Vector2(0, 0));
}

void CursorManager::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the registered manager.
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

void CursorManager::Delay() {
    if (UIManager* ui = UIManager::Instance.Get())
        ui->ShowConsoleCursor();
    engine::Cursor::SetLockState(engine::CursorLockMode::Confined);
}

void CursorManager::Update() {
    if (!ControllerScheme())
        return;
    engine::EventSystem* events = engine::EventSystem::current();
    // A mouse movement hands the screen to the mouse for a second: the pointer shows and the
    // controller's highlight goes.
    if (engine::Input::GetAxis("Mouse X") != 0.0f || engine::Input::GetAxis("Mouse Y") != 0.0f) {
        // Movement in any later frame sets the full second again, so the countdown runs out one
        // second after the last movement.
        HideMouseTimer = 1.0f;
        engine::Cursor::SetVisible(true);
        if (events)
            events->SetSelectedGameObject(nullptr);
        ShowHighlight(false);
    }
    if (engine::Cursor::visible()) {
        if (HideMouseTimer > 0.0f)
            HideMouseTimer -= engine::Time::deltaTime();
        // Also true when the pointer was made visible elsewhere, for example by
        // OnToggleMouseCursor, with no time on the timer: it is then hidden at the next Update
        // under the controller scheme.
        if (HideMouseTimer <= 0.0f) {
            // Back to the controller: the highlight returns at the last button it was on.
            ShowHighlight(true);
            engine::Cursor::SetVisible(false);
            // The lock is brief: Delay sets the mode back to Confined 0.1 s later.
            engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
            Invoke(kDelay, 0.1f);
            const UIManager* ui = UIManager::Instance.Get();
            if (events && ui && ui->prevSelected)
                events->SetSelectedGameObject(ui->prevSelected.Get());
        }
    }
    // Runs after the hand-back above, so a highlight just switched on goes off again if there was
    // no previous button to select.
    if (events && !events->currentSelectedGameObject()) {
        if (engine::GameObject* highlight = Highlight(); highlight && highlight->activeSelf())
            highlight->SetActive(false);
    }
}

} // namespace brisal
