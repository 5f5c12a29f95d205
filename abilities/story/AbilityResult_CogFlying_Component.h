#pragma once
// Rovuza's big light lifts a giant cog path and carries Reduze up with it: the vines leave, the
// camera takes two shots and glides, the characters ride locked onto the cog while it creeps up,
// speeds up twentyfold once the glide ends and slows down near the top, where they are let go.
// The big-light marker fires every frame of the light; the ride still starts only once.

#include "core/common/E_CameraStates.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

#include <memory>

namespace engine {
class Animator;
class Collider;
class GameObject;
class PathAnimator;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class CameraController;

class AbilityResult_CogFlying_Component : public engine::Behaviour {
    ENGINE_COMPONENT(AbilityResult_CogFlying_Component, engine::Behaviour)
public:
    /// The narrations at the start of the ride and 15 s into it.
    std::shared_ptr<AudioFileObjectClass> AudioObject1;
    std::shared_ptr<AudioFileObjectClass> AudioObject2;
    /// The ground of the ride's top, switched on when the ride starts.
    engine::Ref<engine::Collider> SuperTerrain;
    /// The ride's path and the path that is set at its start.
    engine::Ref<engine::PathAnimator> CogsPath1;
    engine::Ref<engine::PathAnimator> CogsPath2;
    /// The object the characters ride on and are let go at.
    engine::Ref<engine::GameObject> ReduzeLocation;
    /// The first shot, the ride's shot, and where the ride's shot glides to (optional).
    engine::Ref<engine::GameObject> StaticCamera0;
    engine::Ref<engine::GameObject> StaticCamera1;
    engine::Ref<engine::GameObject> StaticCamera1Lerp;
    /// The vines that leave the cogs ("Leave").
    engine::Ref<engine::Animator> Vines;
    /// The ride's shot's pose when its glide starts.
    engine::Vector3 startingPos{0, 0, 0};
    engine::Quaternion startingRot{1, 0, 0, 0};
    CameraController* thisCameraController = nullptr;
    /// The characters ride.
    bool isTriggered = false;
    /// The ride's shot glides.
    bool staticCameraLerp = false;
    /// Seconds of the glide, and its progress.
    float duration = 6.0f;
    float time = 0.0f;
    /// The cogs' acceleration factor; 20 once the glide is over.
    float multiPlier = 1.0f;
    engine::AnimationCurve thisCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    /// The ride has started in this life of the object.
    bool hasStarted = false;

    static void Reflect(engine::TypeBuilder<AbilityResult_CogFlying_Component>& t);

    /// The big light reached the cogs: the ride starts (once).
    void OnActivateAbility(engine::Component* _marker);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Ride();
    void RideStep(float dt);
    void GlideStep(float dt);
};

} // namespace brisal
