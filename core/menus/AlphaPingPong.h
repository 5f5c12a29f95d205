#pragma once
// Blinking canvas groups: their alpha follows a triangle wave of the game time.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// The triangle wave 0 → 1 → 0 with period 2 of `t`.
float PingPong01(float t);

class AlphaPingPong : public engine::Behaviour {
    ENGINE_COMPONENT(AlphaPingPong, engine::Behaviour)
public:
    /// Its own group, taken at the first frame.
    engine::Ref<engine::CanvasGroup> thisText;

protected:
    void Start() override;
    void Update() override;
};

class CanavsGroupAlphaPingPong : public engine::Behaviour {
    ENGINE_COMPONENT(CanavsGroupAlphaPingPong, engine::Behaviour)
public:
    /// The group that blinks.
    engine::Ref<engine::CanvasGroup> thisText;

    /// Field "thisText".
    static void Reflect(engine::TypeBuilder<CanavsGroupAlphaPingPong>& t);

protected:
    void OnEnable() override;
    void Update() override;
};

class CanvasGroupAlphaPonger : public engine::Behaviour {
    ENGINE_COMPONENT(CanvasGroupAlphaPonger, engine::Behaviour)
public:
    /// Blinks only while this title screen is visible.
    engine::Ref<engine::CanvasGroup> TitleScreen;
    /// Its own group, taken at the first frame.
    engine::Ref<engine::CanvasGroup> thisGroup;

    /// Field "TitleScreen".
    static void Reflect(engine::TypeBuilder<CanvasGroupAlphaPonger>& t);

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
