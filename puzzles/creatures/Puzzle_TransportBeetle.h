#pragma once
// The Beach's transport beetle: when Reduze comes near it breaks out of its rock, turns, grabs the
// characters and rampages away with them, and the region ends, a scripted scene of about 45 s
// under fixed shots. It runs once: its volume's collider goes off at the first entry, and a later
// entry (a pulse that still reports one) is ignored, so the next region is asked for only once.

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
class Material;
class NavMeshAgent;
class Renderer;
class Transform;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class CameraController;

class Puzzle_TransportBeetle : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_TransportBeetle, engine::Behaviour)
public:
    static constexpr float kSoundVolume = 0.5f;
    /// Yaw the beetle turns to before the grab, and the share of the turn at which the shot cuts.
    static constexpr float kTurnYaw = 96.0f;
    static constexpr float kTurnCut = 0.6f;

    std::shared_ptr<AudioFileObjectClass> AudioObject;
    engine::Ref<engine::Animator> BeetleAnimator;
    engine::Ref<engine::NavMeshAgent> BeetleNavMeshAgent;
    engine::Ref<engine::Renderer> BeetleRenderer;
    std::shared_ptr<engine::Material> NormalMaterial;
    engine::Ref<engine::GameObject> Particles;
    engine::Ref<engine::GameObject> Rock;
    engine::Ref<engine::GameObject> Rovuza;
    engine::Ref<engine::GameObject> FakeReduze;
    engine::Ref<engine::GameObject> ReduzePosition;
    engine::Ref<engine::GameObject> BeetlePosition;
    engine::Ref<engine::GameObject> StaticCamera0;
    engine::Ref<engine::GameObject> StaticCamera1;
    engine::Ref<engine::GameObject> StaticCamera2;
    engine::Ref<engine::GameObject> StaticCamera2Sub;
    engine::Ref<engine::GameObject> StaticCamera3;
    engine::Ref<engine::GameObject> StaticCamera4;
    engine::Ref<engine::GameObject> StaticCamera5;
    std::shared_ptr<engine::AudioClip> BreakOut;
    std::shared_ptr<engine::AudioClip> Angry;
    std::shared_ptr<engine::AudioClip> Grab;
    std::shared_ptr<engine::AudioClip> Throw;
    engine::Ref<engine::GameObject> BeetleRunAudioLoop;

    engine::Quaternion startingRotation{1, 0, 0, 0};
    engine::Ref<CameraController> thisCameraController;
    engine::AnimationCurve thisCurve = engine::AnimationCurve::DefaultEaseInOut();
    float t = 0;
    /// Seconds of the turn; 0 or less turns at once.
    float duration = 1.5f;
    bool shake = false;
    /// The sequence has begun; it never begins again.
    bool started = false;

    static void Reflect(engine::TypeBuilder<Puzzle_TransportBeetle>& t);

    /// Reduze came near: the sequence begins (once).
    void TriggerEnter();

protected:
    void Start() override;

private:
    engine::Routine EngageMachine();
    void Shot(engine::GameObject* mark, const char* field, int transition);
    void BigShake(float seconds) const;
    /// One physics step of the turn; true when it has ended.
    bool TurnStep(float step);
    void Sound(const std::shared_ptr<engine::AudioClip>& clip) const;
    /// The body that turns: the animator's object, else the volume's.
    engine::Transform* Body();
    void ShowRovuzasRotator(bool shown);
};

} // namespace brisal
