#pragma once
// The owl that sings a melody of notes while Reduze is near. When Reduze sings the whole melody
// back, the owl flies to a point above him; led this way it picks up the banana and brings it to
// the monkeys, who then follow it. Taken far enough from their place, the owl is done: saved, the
// obstacle at the monkeys' place gone, and the owl flies off with the monkeys behind it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class GameObject;
class NavMeshAgent;
class Prefab;
class SphereCollider;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeAbility_Object;

class OwlFollowBehaviour : public engine::Behaviour {
    ENGINE_COMPONENT(OwlFollowBehaviour, engine::Behaviour)
public:
    // Scene references.
    /// The owl body that moves and turns.
    engine::Ref<engine::GameObject> Owl;
    /// Where each sung note's effect is shown.
    engine::Ref<engine::GameObject> OwlNoteHeadLocation;
    /// The banana lying in the world.
    engine::Ref<engine::GameObject> BananaPickupSpot;
    /// The monkeys' place.
    engine::Ref<engine::GameObject> MonkeySpot;
    /// The banana the owl carries.
    engine::Ref<engine::GameObject> GotBanana;
    /// The point the owl is sent to; FlyLocation moves with it.
    engine::Ref<engine::GameObject> FlyLocationHolder;
    /// The point the owl flies towards.
    engine::Ref<engine::GameObject> FlyLocation;
    /// Turned towards the owl's target; the owl eases into its rotation.
    engine::Ref<engine::GameObject> RotationGrab;
    engine::Ref<engine::Animator> animator;
    /// Where the owl flies once done.
    engine::Ref<engine::GameObject> EndPathObject;
    /// The owl's proximity collider; off once done.
    engine::Ref<engine::SphereCollider> Trigger;
    /// The owl's voice and effect per note (0, 1, 2).
    std::vector<std::shared_ptr<engine::AudioClip>> OwlSounds;
    std::vector<std::shared_ptr<engine::Prefab>> OwlSoundsParticles;
    std::shared_ptr<engine::AudioClip> CorrectSound;
    std::shared_ptr<engine::AudioClip> WrongSound;
    /// The monkeys, index for index.
    std::vector<engine::Ref<engine::NavMeshAgent>> MonkeyNavMesh;
    std::vector<engine::Ref<engine::Animator>> MonkeyAnimations;
    /// The point the monkeys look at.
    engine::Ref<engine::GameObject> MonkeysLookAt;
    /// Blocks the way until the owl is done.
    engine::Ref<engine::GameObject> NavmeshObstacle;
    /// The owl's home; its per-object key is the owl's save key.
    engine::Ref<engine::GameObject> StartLocation;

    // Tuning.
    /// Notes of the melody; the first MelodyLength entries of Melody are sung.
    int MelodyLength = 5;
    /// The notes (0, 1 or 2); MelodyLength random notes are appended at the first frame.
    std::vector<int> Melody;
    /// How far from StartLocation the owl may be sent.
    float MaximumRange = 40.0f;
    float delayAfterNote = 1.0f;
    float delayAfterMelody = 3.0f;
    float muteOwlTime = 3.0f;

    // State.
    float currentDelay = 0.0f;
    /// The owl's next note.
    int currentNote = 0;
    bool muteOwl = false;
    float currentMuteOwlTime = 3.0f;
    /// How many notes Reduze has matched.
    int playerCurrentNote = 0;
    /// Game time of the last note, sung or heard; the owl's flight speeds up from it.
    float startTime = 0.0f;
    bool isComplete = false;
    bool gotBanana = false;
    bool monkeyFollow = false;
    /// Reduze is near.
    bool isEnabled = false;

    static void Reflect(engine::TypeBuilder<OwlFollowBehaviour>& t);

    void TriggerEnter(engine::GameObject* _other);
    void TriggerExit();
    /// Reduze sings note 0, 1 or 2.
    void OnActivateAbilitySing1(ReduzeAbility_Object* _marker);
    void OnActivateAbilitySing2(ReduzeAbility_Object* _marker);
    void OnActivateAbilitySing3(ReduzeAbility_Object* _marker);

    /// Done: saved the first time; banana carried, obstacle gone, trigger off, monkeys following.
    void OnComplete();
    /// Compares a sung note with the next note of the melody; ignored once done or out of range.
    void CheckNote(int _note);
    /// A sung note silences the owl for muteOwlTime; it then starts its melody over.
    void Interrupt();
    void WrongFeedback();
    void CorrectFeedback();
    void ResetAnimation();

protected:
    void Start() override;
    void Update() override;

private:
    void Sing(int note);
    void SingNextNote();
    void TurnTowards(const engine::Vector3& target, float easeDistance, const engine::Vector3& from);
    void FollowWithMonkeys();
    void PlayAtOwl(const std::shared_ptr<engine::AudioClip>& clip) const;
    void Fire(const char* trigger) const;
    static void SetActive(const engine::Ref<engine::GameObject>& object, bool value);
    /// The save key, "" when StartLocation is missing (then nothing is loaded or saved).
    const std::string& SaveKey();

    std::string saveKey_;
    bool keyTaken_ = false;
    // The monkeys are sent again only once the owl has moved on from where they were last sent: a
    // path query per monkey and frame would cost for nothing.
    engine::Vector3 monkeyTarget_{0.0f};
    bool monkeysSent_ = false;
};

} // namespace brisal
