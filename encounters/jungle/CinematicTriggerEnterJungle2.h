#pragma once
// The beetle drops Reduze: from the region's load on, Reduze's body rides at a point inside the
// beetle (held there at the end of every frame); when Reduze comes near, the beetle drops him and its
// cogs, closes its lid and rampages away under two shots. It is a member of the arrival chain and
// saves nothing by itself: the chain's "OnSave" ends the hold at once and marks it done, so that a
// later load removes its beetle and itself and shows the fallen cogs.

#include "encounters/cinematics/CinematicSteps.h"
#include "encounters/jungle/JungleGlide.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"

#include <memory>

namespace engine {
class Animator;
class AudioClip;
class Collider;
class GameObject;
class NavMeshAgent;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CameraController;

class CinematicTriggerEnterJungle2 : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicTriggerEnterJungle2, engine::Behaviour)
public:
    /// Seconds from the end of the sequence to the beetle's removal.
    static constexpr float kBeetleGone = 20.0f;

    /// This volume's own beetle, with its animator ("Idle", "DropReduze", "CloseLid", "RampageAway2").
    engine::Ref<engine::NavMeshAgent> TransportBeetje;
    engine::Ref<engine::Animator> TransportBeetjeAnimator;
    engine::Ref<engine::GameObject> Cogs;
    /// Shown at every load after the drop.
    engine::Ref<engine::GameObject> CogsFallen;
    engine::Ref<engine::GameObject> StaticCamera1;
    engine::Ref<engine::GameObject> StaticCamera2;
    engine::Ref<engine::GameObject> StaticCamera1Lerp;
    engine::Ref<engine::GameObject> StaticCamera2Lerp;
    engine::Ref<engine::GameObject> ReduzeLocation1;
    /// Where Reduze's body is held until the chain saves; it must not stand under the beetle, which
    /// is removed before the chain saves.
    engine::Ref<engine::GameObject> ReduzeLockedLocation;
    engine::Ref<engine::GameObject> TransportBeetleLocation1;
    std::shared_ptr<engine::AudioClip> BeetleDropMetal;
    engine::Ref<engine::GameObject> BeetleRunAudioLoop;
    engine::AnimationCurve thisCurve = CinematicSteps::DefaultCurve();

    // Run time.
    JungleGlide glide;
    engine::Ref<engine::Collider> thisCollider;
    engine::Ref<CameraController> thisCameraController;
    bool isComplete = false;
    bool started = false;
    /// Reduze's body is held at ReduzeLockedLocation.
    bool holding = true;
    VolumeFlag flag;

    static void Reflect(engine::TypeBuilder<CinematicTriggerEnterJungle2>& t);
    void TriggerEnter(engine::GameObject* other);
    /// The chain's save: the hold ends at once, the flag is saved and this component goes.
    void OnSave();

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    engine::Routine Drop();
    bool reportedNoHold_ = false;
};

} // namespace brisal
