#pragma once
// Panels that fade by themselves: UIFader fades out, CanvasGroupFadeIn fades in when enabled.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class UIFader : public engine::Behaviour {
    ENGINE_COMPONENT(UIFader, engine::Behaviour)
public:
    /// Set once the panel has faded out.
    bool FadeIn = false;
    /// The panel.
    engine::Ref<engine::CanvasGroup> ThisCanvasGroup;
    /// The panel fades while set.
    bool Fade = true;
    /// Alpha lost per second.
    float Speed = 1.0f;

    /// Fields as above.
    static void Reflect(engine::TypeBuilder<UIFader>& t);

protected:
    void Update() override;
};

class CanvasGroupFadeIn : public engine::Behaviour {
    ENGINE_COMPONENT(CanvasGroupFadeIn, engine::Behaviour)
public:
    /// Alpha gained per second.
    static constexpr float kRate = 0.5f;

    /// The group faded in.
    engine::Ref<engine::CanvasGroup> thisGroup;

    /// Field "thisGroup".
    static void Reflect(engine::TypeBuilder<CanvasGroupFadeIn>& t);

protected:
    void OnEnable() override;
    void Update() override;
};

} // namespace brisal
