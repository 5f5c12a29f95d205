#pragma once
// A spider that screams when Reduze comes near and, 3 s later, glides over 6 s to its new place.
// The volume stays armed: a later entry screams again, but the glide has already ended, so the
// spider stays where it went. Nothing is saved.

#include "encounters/cinematics/CinematicSteps.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

#include <memory>

namespace engine {
class Animator;
class AudioClip;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CinematicTriggerSpiderScare : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicTriggerSpiderScare, engine::Behaviour)
public:
    static constexpr float kGlideDelay = 3.0f;

    /// Enabled by the scare; trigger "Scare".
    engine::Ref<engine::Animator> SpiderAnimator;
    std::shared_ptr<engine::AudioClip> SpiderHorn;
    engine::Ref<engine::GameObject> Spider;
    /// The spider's final place and facing.
    engine::Ref<engine::GameObject> SpiderLerpTo;
    engine::AnimationCurve thisCurve = CinematicSteps::DefaultCurve();
    float duration = 6.0f;

    // Run time.
    engine::Vector3 startPos{0, 0, 0};
    engine::Quaternion startRot{};
    float t = 0.0f;
    bool animate = false;

    static void Reflect(engine::TypeBuilder<CinematicTriggerSpiderScare>& t);

    void TriggerEnter(engine::GameObject* other);
    void DelayTrigger();

protected:
    void Update() override;
};

} // namespace brisal
