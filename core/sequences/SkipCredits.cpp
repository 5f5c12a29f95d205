#include "core/sequences/SkipCredits.h"

#include "core/sequences/CreditButtonScript.h"

#include "engine/core/Reflection.h"
#include "engine/render/Texture2D.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(SkipCredits)

void SkipCredits::Reflect(engine::TypeBuilder<SkipCredits>& t) {
    t.Field("CursorSetting", &SkipCredits::CursorSetting);
    t.Field("MouseCursorNeutral", &SkipCredits::MouseCursorNeutral);
    t.Field("MouseCursorUI", &SkipCredits::MouseCursorUI);
    t.Handler("SkipCreditsButton", &SkipCredits::SkipCreditsButton);
    t.Handler("SetMouseNeutral", &SkipCredits::SetMouseNeutral);
    t.Handler("SetMouseUI", &SkipCredits::SetMouseUI);
}

void SkipCredits::Start() {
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
