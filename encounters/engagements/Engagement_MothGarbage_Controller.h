#pragma once
// The moths by the garbage can in Pink Hills: Reduze's use of the panel opens the can, and under
// four camera shots two moths fly to two pieces of fluff and carry them off while a third piece
// drifts away. The task is saved once the last piece is gone; a later load shows the open can
// without moths or fluff and the panel spent. "OnUse" during the sequence or after it is ignored.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

#include <memory>

namespace engine {
class Animator;
class AudioClip;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeAbility_Object;

class Engagement_MothGarbage_Controller : public engine::Behaviour {
    ENGINE_COMPONENT(Engagement_MothGarbage_Controller, engine::Behaviour)
public:
    /// Seconds between the sequence's steps.
    static constexpr float kCanDelay = 2.0f;
    static constexpr float kOpenDelay = 3.0f;
    static constexpr float kRiseDelay = 1.0f;
    /// The fluff is carried until this share of the flight; then the moths are gone from view.
    static constexpr float kCarryEnd = 0.8f;

    engine::Ref<engine::Animator> Moth1;
    engine::Ref<engine::Animator> Moth2;
    /// The carriers the fluff hangs from.
    engine::Ref<engine::GameObject> Moth1Parent;
    engine::Ref<engine::GameObject> Moth2Parent;
    engine::Ref<engine::Animator> GarbageCan;
    /// The panel's marker, spent once the task is done.
    engine::Ref<ReduzeAbility_Object> Interactable;
    engine::Ref<engine::GameObject> AudioLocation;
    /// The fluff the moths fetch (their first targets).
    engine::Ref<engine::GameObject> Fluff1;
    engine::Ref<engine::GameObject> Fluff2;
    /// Where the moths carry the fluff.
    engine::Ref<engine::GameObject> Moth1End;
    engine::Ref<engine::GameObject> Moth2End;
    /// The third piece, and where it drifts.
    engine::Ref<engine::GameObject> FakeFluff;
    engine::Ref<engine::GameObject> FakeFluffEndLocation;
    engine::AnimationCurve thisCurve = engine::AnimationCurve::DefaultEaseInOut();
    /// Seconds of each moth flight, and of the third piece's drift.
    float duration = 4.0f;
    float fakeFluffDuration = 3.0f;
    std::shared_ptr<engine::AudioClip> OpenCloseAudioClip;
    /// A looping sound shown while the moths fly.
    engine::Ref<engine::GameObject> MothFlyAudio;
    engine::Ref<engine::GameObject> CameraLocation1;
    engine::Ref<engine::GameObject> CameraLocation2;
    engine::Ref<engine::GameObject> CameraLocation3;
    engine::Ref<engine::GameObject> CameraLocation4;
    engine::Vector3 moth1StartPosition{0.0f};
    engine::Vector3 moth2StartPosition{0.0f};
    engine::Vector3 fakeFluffPosition{0.0f};
    /// Saved once the sequence has run.
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<Engagement_MothGarbage_Controller>& t);

    /// The panel was used: the sequence starts, unless it runs or has run.
    void OnUse();

protected:
    void Start() override;

private:
    engine::Routine Sequence();
    /// Each moth from where it is towards its target by the curve, until the curve's time `until`.
    engine::Routine FlyMoths(engine::GameObject* target1, engine::GameObject* target2, float until);

    bool running_ = false;
};

} // namespace brisal
