#pragma once
// The cross-fade overlay of the cinematic shot camera: fades in and follows the main camera while a
// cinematic runs, and fades out at each shot switch.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class FadeOutImageBehaviour : public engine::Behaviour {
    ENGINE_COMPONENT(FadeOutImageBehaviour, engine::Behaviour)
public:
    /// The camera that renders the overlay.
    engine::Ref<engine::GameObject> FadeCamera;
    /// The overlay.
    engine::Ref<engine::CanvasGroup> thisCanvasGroup;
    /// Alpha change per second.
    float fadeSpeed = 0.5f;
    /// The overlay is fading out.
    bool fadeOut = false;
    /// The overlay is fading in and follows the main camera.
    bool fadeIn = false;

    /// Fields as above; handlers "OnFadeIn", "OnCrossFade".
    static void Reflect(engine::TypeBuilder<FadeOutImageBehaviour>& t);

    /// A cinematic starts: the overlay fades in.
    void OnFadeIn();
    /// A shot switch: the overlay fades out.
    void OnCrossFade();

protected:
    void Update() override;
};

} // namespace brisal
