#pragma once
// The arrival in the Jungle: a narration while Rovuza falls, Reduze walks on as the transport beetle
// runs off, three gliding shots, and at the end the camera handed to Rovuza with Reduze's ability
// buttons hidden (the beetle has carried Reduze off; the chain of the next two volumes brings him
// back). It saves itself at its end; a later load removes its beetle and itself.

#include "encounters/cinematics/CinematicSteps.h"
#include "encounters/jungle/JungleGlide.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"

#include <memory>

namespace engine {
class Animator;
class Collider;
class GameObject;
class NavMeshAgent;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class CameraController;

class CinematicTriggerEnterJungle : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicTriggerEnterJungle, engine::Behaviour)
public:
    /// Seconds from the end of the sequence to the beetle's removal.
    static constexpr float kBeetleGone = 15.0f;

    /// Its object shows Rovuza's fall (trigger "Fall").
    engine::Ref<engine::Animator> RovuzaAnimator;
    /// This volume's own beetle (not the one the next volumes use).
    engine::Ref<engine::NavMeshAgent> TransportBeetje;
    engine::Ref<engine::GameObject> StaticCamera1;
    engine::Ref<engine::GameObject> StaticCamera2;
    engine::Ref<engine::GameObject> StaticCamera3;
    engine::Ref<engine::GameObject> StaticCamera1Lerp;
    engine::Ref<engine::GameObject> StaticCamera2Lerp;
    engine::Ref<engine::GameObject> StaticCamera3Lerp;
    std::shared_ptr<AudioFileObjectClass> AudioObject;
    engine::Ref<engine::GameObject> ReduzeLocation1;
    engine::Ref<engine::GameObject> ReduzeLocation2;
    engine::Ref<engine::GameObject> TransportBeetleLocation1;
    /// The beetle's running sound, switched on as it runs off.
    engine::Ref<engine::GameObject> BeetleRunAudioLoop;
    engine::AnimationCurve thisCurve = CinematicSteps::DefaultCurve();

    // Run time.
    JungleGlide glide;
    engine::Ref<engine::Collider> thisCollider;
    engine::Ref<CameraController> thisCameraController;
    bool isComplete = false;
    bool started = false;
    VolumeFlag flag;

    static void Reflect(engine::TypeBuilder<CinematicTriggerEnterJungle>& t);
    void TriggerEnter(engine::GameObject* other);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Arrival();
};

} // namespace brisal
