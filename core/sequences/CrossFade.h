#pragma once
// The slide intro's veil: a mesh in front of the slide camera whose material alpha fades the
// intro in, blends from slide to slide and fades out at the end, which ends the intro.

#include "engine/core/SingletonRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CrossFade : public engine::Behaviour {
    ENGINE_COMPONENT(CrossFade, engine::Behaviour)
public:
    /// Seconds between two alpha steps.
    static constexpr float kTick = 0.01f;
    /// Seconds the fade-in waits before the first slide shows.
    static constexpr float kFirstSlideDelay = 2.0f;

    /// The first veil created.
    static engine::SingletonRef<CrossFade> Instance;

    /// The veil: a mesh whose material colour's alpha covers the slide.
    engine::Ref<engine::GameObject> CrossfadeObject;
    /// Alpha step per tick.
    float CrossFadeSpeed = 1.0f;
    /// Seconds the veil stays closed between slides.
    float WaitBetweenCrossFade = 1.0f;
    /// The veil belongs to the intro (it drives the slides).
    bool IntroScene = true;
    /// The fade-in has ended (veils outside the intro).
    bool FadeInComplete = false;

    /// Fields as above; handlers "StartFadeIn", "StartCrossFade", "StartFadeOut".
    static void Reflect(engine::TypeBuilder<CrossFade>& t);

    /// Opens the veil (showing the first slide in the intro), then starts the first cross-fade.
    void StartFadeIn();
    /// Closes the veil, moves it to the next slide's camera, shows that slide and opens again.
    void StartCrossFade();
    /// Closes the veil; in the intro the intro then ends.
    void StartFadeOut();

    /// The veil's alpha; 0 without a veil.
    float Alpha() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetAlpha(float alpha) const;
    engine::Routine FadeIn();
    engine::Routine CrossFadeRoutine();
    engine::Routine FadeOut();
    engine::Routine Close();
    engine::Routine Open();
};

} // namespace brisal
