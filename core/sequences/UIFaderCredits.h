#pragma once
// Fades one group of credit widgets out from the start and, on request, back in 4 s later.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class UIFaderCredits : public engine::Behaviour {
    ENGINE_COMPONENT(UIFaderCredits, engine::Behaviour)
public:
    /// Seconds ActivateFadeOut waits before the group fades back in.
    static constexpr float kReturnDelay = 4.0f;

    /// The group faded.
    engine::Ref<engine::CanvasGroup> ThisCanvasGroup;
    /// True fades the group out, false fades it in.
    bool Fade = true;
    /// Opacity per second.
    float Speed = 1.0f;

    /// Fields as above; handler "ActivateFadeOut".
    static void Reflect(engine::TypeBuilder<UIFaderCredits>& t);

    /// After 4 s the group fades back in (Fade becomes false).
    void ActivateFadeOut();

protected:
    void Update() override;

private:
    engine::Routine FadeBackLater();
};

} // namespace brisal
