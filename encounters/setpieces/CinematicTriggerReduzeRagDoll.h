#pragma once
// Reduze's fall: a rag doll dressed like Reduze tumbles against the rocks through seven shots while
// Reduze himself is put where he lands; then he walks on under a narration and the first tutorial
// hint shows. A member of a cinematic chain, whose save marks it done: a later load removes it and
// hides the rag doll. A missing narration or hit sound is reported at load and its step skipped; its
// wait counts as 0, so the fall never waits on a clip that is not there.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class Collider;
class GameObject;
class SkinnedMeshRenderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class CameraController;
class TutorialController;

class CinematicTriggerReduzeRagDoll : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicTriggerReduzeRagDoll, engine::Behaviour)
public:
    /// Seconds after the first frame before the rag doll is dressed (Reduze is dressed by then).
    static constexpr float kDressDelay = 2.0f;
    static constexpr int kNoises = 3;

    engine::Ref<TutorialController> ThisTutorialController;
    std::shared_ptr<AudioFileObjectClass> AudioObject;
    std::shared_ptr<AudioFileObjectClass> AudioObject2;
    /// The rag doll; trigger "Fall".
    engine::Ref<engine::Animator> ReduzeRagdoll;
    engine::Ref<engine::GameObject> StaticCamera1;
    engine::Ref<engine::GameObject> StaticCamera2;
    engine::Ref<engine::GameObject> StaticCamera3;
    engine::Ref<engine::GameObject> StaticCamera4;
    engine::Ref<engine::GameObject> StaticCamera5;
    engine::Ref<engine::GameObject> StaticCamera6;
    engine::Ref<engine::GameObject> StaticCamera7;
    /// Where Reduze is put back, and where he then walks.
    engine::Ref<engine::GameObject> TeleportLocation;
    engine::Ref<engine::GameObject> ReduzeLocation;
    std::shared_ptr<engine::AudioClip> HitRock;
    /// The first three are drawn from.
    std::vector<std::shared_ptr<engine::AudioClip>> ReduzeMakeNoise;
    engine::Ref<engine::SkinnedMeshRenderer> Legs;
    engine::Ref<engine::SkinnedMeshRenderer> Body;
    engine::Ref<engine::SkinnedMeshRenderer> ArmLeft;
    engine::Ref<engine::SkinnedMeshRenderer> ArmRight;
    engine::Ref<engine::SkinnedMeshRenderer> Head;

    // Run time.
    engine::Ref<CameraController> thisCameraController;
    engine::Ref<engine::Collider> thisCollider;
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<CinematicTriggerReduzeRagDoll>& t);

    void TriggerEnter(engine::GameObject* other);
    /// The chain's save.
    void OnSave();
    /// Dresses the rag doll like Reduze.
    void LateStart();
    /// Hides the rag doll.
    void OnFinished();

protected:
    void Start() override;

private:
    engine::Routine Fall();
    void HitSounds();
    void Shot(engine::GameObject* viewpoint, bool lerp);
    void ShowReduze(bool visible);
    bool started_ = false;
};

} // namespace brisal
