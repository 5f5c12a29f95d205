/*
 * Registers the probe component and binds its six handlers by name, so that event bindings in
 * scene data can call them.
 */
#include "tests/engine/ui/UiTestScene.h"

namespace brisal::test {

ENGINE_REGISTER_COMPONENT(UiProbe)

void UiProbe::Reflect(engine::TypeBuilder<UiProbe>& t) {
    t.Handler("OnPlay", &UiProbe::OnPlay);
    t.Handler("OnHover", &UiProbe::OnHover);
    t.Handler("OnLeave", &UiProbe::OnLeave);
    t.Handler("OnCount", &UiProbe::OnCount);
    t.Handler("OnFlag", &UiProbe::OnFlag);
    t.Handler("OnValue", &UiProbe::OnValue);
}

} // namespace brisal::test
