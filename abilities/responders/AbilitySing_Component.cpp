/*
 * Three handlers, one for each sung note, overwrite the same source field and log their own line,
 * so a later note replaces the marker left by an earlier one.
 */
#include "abilities/responders/AbilitySing_Component.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(AbilitySing_Component)

void AbilitySing_Component::Reflect(engine::TypeBuilder<AbilitySing_Component>& t) {
    ENGINE_HANDLER(OnActivateAbilitySing1);
    ENGINE_HANDLER(OnActivateAbilitySing2);
    ENGINE_HANDLER(OnActivateAbilitySing3);
}

// A null marker is stored like any other and clears source.
void AbilitySing_Component::OnActivateAbilitySing1(engine::Component* _marker) {
    source = _marker;
    LogInfo("Sing1 trigger");
}

void AbilitySing_Component::OnActivateAbilitySing2(engine::Component* _marker) {
    source = _marker;
    LogInfo("Sing2 trigger");
}

void AbilitySing_Component::OnActivateAbilitySing3(engine::Component* _marker) {
    source = _marker;
    LogInfo("Sing3 trigger");
}

} // namespace brisal
