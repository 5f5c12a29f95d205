/*
 * Shows the neutral pointer when the credits start, swaps between two pointer images through
 * handlers registered by name, and passes the skip button on to CreditButtonScript.
 */
#include "core/sequences/SkipCredits.h"

#include "core/sequences/CreditButtonScript.h"

#include "engine/core/Reflection.h"
#include "engine/render/Texture2D.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(SkipCredits)

void SkipCredits::Reflect(engine::TypeBuilder<SkipCredits>& t) {
    ENGINE_FIELD(CursorSetting);
    ENGINE_FIELD(MouseCursorNeutral);
    ENGINE_FIELD(MouseCursorUI);
    ENGINE_HANDLER(SkipCreditsButton);
    ENGINE_HANDLER(SetMouseNeutral);
    ENGINE_HANDLER(SetMouseUI);
}

void SkipCredits::Start() {
    // Gives the credits a pointer image from the start, before either handler has been called.
    SetMouseNeutral();
}

void SkipCredits::SkipCreditsButton() {
    CreditButtonScript::ReturnToMenu();
}

void SkipCredits::SetMouseNeutral() {
    engine::Cursor::SetCursor(MouseCursorNeutral, {0.0f, 0.0f}, CursorSetting);
}

void SkipCredits::SetMouseUI() {
    engine::Cursor::SetCursor(MouseCursorUI, {0.0f, 0.0f}, CursorSetting);
}

} // namespace brisal
