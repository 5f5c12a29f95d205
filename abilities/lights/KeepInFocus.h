#pragma once
// The depth-of-field keeper on the main camera: keeps the focus on Rovuza, or on Rovuza and Reduze,
// and lets the gameplay camera suspend it during fixed shots. So far the target choice and the
// switch; the focus tracking itself comes with the light-reactive objects.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class KeepInFocus : public engine::Behaviour {
    ENGINE_COMPONENT(KeepInFocus, engine::Behaviour)
public:
    /// Focus targets while Reduze is hidden, and otherwise.
    std::vector<engine::Ref<engine::Transform>> focusTargetsRovuza;
    std::vector<engine::Ref<engine::Transform>> focusTargetsRovuzaAndReduze;
    /// A copy of one of the two.
    std::vector<engine::Ref<engine::Transform>> focusTargets;
    /// Focus tracking is on.
    bool isEnabled = true;

    static void Reflect(engine::TypeBuilder<KeepInFocus>& t);

    /// Focus on Rovuza alone (true) or on Rovuza and Reduze (false).
    void OnRovuzaAlone(bool _toggle);
    /// A fixed shot begins: tracking stops until ResetFocus.
    void OnDisableFocus();
    /// Tracking comes back after `_delay` seconds; a pending one is not cancelled.
    void OnResetFocus(float _delay);
    void ResetFocus();

protected:
    void Awake() override;
};

} // namespace brisal
