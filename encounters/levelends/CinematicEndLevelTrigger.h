#pragma once
// The volume that ends a region: a narration under a fixed or dynamic shot while Reduze goes to a
// mark; when the narration is over the viewpoint glides, a spider appears and Reduze walks on, and
// 7.5 s of real time later the shot ends and the next region loads (with EndCinematic). It stays in
// the scene on every load; its done flag is written but not read.

#include "core/common/E_CameraStates.h"
#include "encounters/cinematics/CinematicSteps.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"

#include <memory>
#include <vector>

namespace engine {
class Collider;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class CameraController;

class CinematicEndLevelTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicEndLevelTrigger, engine::Behaviour)
public:
    /// Real seconds from the narration's end to the level's end.
    static constexpr float kWalkOn = 7.5f;

    E_CameraTransitions CameraTransition = E_CameraTransitions::Fade;
    std::shared_ptr<AudioFileObjectClass> AudioObject;
    /// Where Reduze goes at entry, and where he walks on to (turning as at the first).
    engine::Ref<engine::GameObject> ReduzePosition;
    engine::Ref<engine::GameObject> ReduzePosition2;
    bool IsRun = true;
    /// Switched on when the narration is over.
    engine::Ref<engine::GameObject> SpiderObject;
    /// The level ends after the walk on.
    bool EndCinematic = false;
    engine::Ref<engine::GameObject> FixedCameraPosition;
    engine::Ref<engine::GameObject> LerpLocation;
    /// Seconds of the glide (the narration's length does not replace it).
    float duration = 5.0f;
    std::vector<engine::Ref<engine::GameObject>> CinematicLookAt;
    engine::AnimationCurve thisCurve = CinematicSteps::DefaultCurve();

    // Run time.
    engine::Ref<engine::Collider> thisCollider;
    bool isComplete = false;
    bool isTriggered = false;
    CinematicGlide glide;
    engine::Ref<CameraController> thisCameraController;
    bool started = false;
    VolumeFlag flag;

    static void Reflect(engine::TypeBuilder<CinematicEndLevelTrigger>& t);
    void TriggerEnter(engine::GameObject* other);
    /// The shot ends and the next region loads, once.
    void EndOfCinematic();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine WaitForEnd(float t);
    bool ended_ = false;
};

} // namespace brisal
