#pragma once
// The game's final sequence: three narrations, scripted copies of Rovuza, spiders and gliding shots
// in ten timed steps (scaled time), then a fade to black and the next progression step. It saves
// nothing itself: the progression is saved by the level change.

#include "encounters/cinematics/CinematicSteps.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class Collider;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class CameraController;

class CinematicTriggerEndGame : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicTriggerEndGame, engine::Behaviour)
public:
    std::shared_ptr<AudioFileObjectClass> AudioObject;
    std::shared_ptr<AudioFileObjectClass> AudioObject2;
    std::shared_ptr<AudioFileObjectClass> AudioObject3;
    /// Get "On" and "Open" at the first frame.
    engine::Ref<engine::Animator> CinematicAnimator1;
    engine::Ref<engine::Animator> CinematicAnimator2;
    engine::Ref<engine::GameObject> Spiders;
    engine::Ref<engine::GameObject> SpiderJump;
    engine::Ref<engine::GameObject> FakeRovuza1;
    engine::Ref<engine::GameObject> FakeRovuza2;
    engine::Ref<engine::Animator> FakeRovuza2Animator;
    engine::Ref<engine::GameObject> ReduzePosition;
    engine::Ref<engine::GameObject> ReduzePosition2;
    engine::Ref<engine::GameObject> ReduzePosition3;
    engine::Ref<engine::GameObject> FixedCameraPosition;
    engine::Ref<engine::GameObject> FixedCameraPosition2;
    engine::Ref<engine::GameObject> FixedCameraPosition3;
    engine::Ref<engine::GameObject> LerpLocation;
    /// Not used.
    engine::Ref<engine::GameObject> LerpLocation2;
    engine::Ref<engine::GameObject> LerpLocation3;
    float duration = 5.0f;
    /// Not used.
    std::vector<engine::Ref<engine::GameObject>> CinematicLookAt;
    engine::AnimationCurve thisCurve = CinematicSteps::DefaultCurve();

    // Run time.
    engine::Ref<engine::Collider> thisCollider;
    bool isTriggered = false;
    CinematicGlide glide;
    engine::Ref<CameraController> thisCameraController;
    bool started = false;

    static void Reflect(engine::TypeBuilder<CinematicTriggerEndGame>& t);
    void TriggerEnter(engine::GameObject* other);
    /// Restarts the glide from the main camera's pose towards `newCameraLerp` over `lerpDuration`.
    void NewLerp(engine::GameObject* newCameraLerp, float lerpDuration);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Ending();
};

} // namespace brisal
