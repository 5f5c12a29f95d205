#pragma once
// The singing creatures that Reduze wins over by singing their tune back: the owl (it flies off and
// opens its blueprint machine's volume) and the moth (it flies off and frees the way it barred).
// Each sings only while Reduze is in its companion volume and until it is won; the win is saved
// and replayed at the next load. Once won, sung notes are ignored.

#include "puzzles/melody/MelodyRule.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class Collider;
class GameObject;
class Prefab;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// What the owl and the moth share: the tune, the feedback, the save and the companion volume's calls.
class SingingCreature : public engine::Behaviour {
    ENGINE_COMPONENT(SingingCreature, engine::Behaviour)
public:
    static constexpr float kFeedbackDelay = 0.3f;
    static constexpr float kResetAnimationDelay = 2.0f;
    /// Fraction of the way to the flight's goal per second since the last note: an accelerating
    /// approach.
    static constexpr float kFlyRate = 0.02f;

    int MelodyLength = 5;
    /// One clip and one particle template per note 0, 1, 2.
    std::vector<std::shared_ptr<engine::AudioClip>> OwlSounds;
    std::vector<std::shared_ptr<engine::Prefab>> OwlSoundsParticles;
    std::shared_ptr<engine::AudioClip> CorrectSound;
    std::shared_ptr<engine::AudioClip> WrongSound;
    float delayAfterNote = 1.0f;
    float delayAfterMelody = 3.0f;
    float muteOwlTime = 3.0f;
    /// The time of the last played or sung note.
    float startTime = 0.0f;
    engine::Ref<engine::Animator> animator;
    /// Where the creature flies once won.
    engine::Ref<engine::GameObject> FlyLocation;
    /// The volume in which it sings; switched off once won.
    engine::Ref<engine::Collider> Trigger;
    /// Won (saved).
    bool isComplete = false;
    /// Reduze is in the companion volume.
    bool isActive = false;
    MelodyRule melody;

    static void Reflect(engine::TypeBuilder<SingingCreature>& t);

    void OnSetActive() { isActive = true; }
    void OnSetInactive() { isActive = false; }
    void OnComplete();
    void Interrupt();
    void CheckNote(int _note);
    void ResetAnimation();
    void WrongFeedback();
    void CorrectFeedback();
    void OnActivateAbilitySing1(engine::Component* _marker);
    void OnActivateAbilitySing2(engine::Component* _marker);
    void OnActivateAbilitySing3(engine::Component* _marker);

protected:
    void Start() override;

    /// The object the notes and the feedback sound at, and where the note particles appear.
    virtual engine::GameObject* Voice() const = 0;
    virtual engine::GameObject* NoteLocation() const = 0;
    /// The animator trigger of a wrong note.
    virtual const char* WrongTrigger() const = 0;
    /// The creature's own part of the win (after the save and the collider).
    virtual void Completed() = 0;
    /// The not-won state at load.
    virtual void NotCompleted() = 0;
    /// Moves `object` the fraction f × kFlyRate of the way to FlyLocation.
    void FlyOn(engine::GameObject* object, float f) const;
    /// Plays the tune on; the note it sounded, or -1.
    int PlayOn();

private:
    void Sing(int note);
    const std::string& Key();
    std::string key_;
};

class Puzzle_OwlSing : public SingingCreature {
    ENGINE_COMPONENT(Puzzle_OwlSing, SingingCreature)
public:
    /// Looking about: the share of the way to its goal the look point moves per second.
    static constexpr float kLookRate = 0.1f;

    engine::Ref<engine::GameObject> Owl;
    /// Turned every frame to look at LookatObject.
    engine::Ref<engine::GameObject> OwlHead;
    engine::Ref<engine::GameObject> OwlNoteHeadLocation;
    /// The owl's resting look direction.
    engine::Ref<engine::GameObject> OwlForwardLocation;
    /// The moving point the head looks at.
    engine::Ref<engine::GameObject> LookatObject;
    /// Off until the owl is won.
    engine::Ref<engine::Collider> BluePrintMachineTrigger;

    static void Reflect(engine::TypeBuilder<Puzzle_OwlSing>& t);

protected:
    void Start() override;
    void Update() override;
    engine::GameObject* Voice() const override { return Owl.Get(); }
    engine::GameObject* NoteLocation() const override { return OwlNoteHeadLocation.Get(); }
    const char* WrongTrigger() const override { return "Wrong"; }
    void Completed() override;
    void NotCompleted() override;

private:
    void MoveLook(const engine::GameObject* towards, float fraction);
    void Look();
};

class Puzzle_SingMoth : public SingingCreature {
    ENGINE_COMPONENT(Puzzle_SingMoth, SingingCreature)
public:
    engine::Ref<engine::GameObject> Moth;
    engine::Ref<engine::GameObject> MothNoteHeadLocation;
    /// Bars Reduze's way until the moth is won.
    engine::Ref<engine::GameObject> ReduzeScaredObstacle;
    /// The moth's flying sound loop, shown once won.
    engine::Ref<engine::GameObject> MothFlyAudioLoop;

    static void Reflect(engine::TypeBuilder<Puzzle_SingMoth>& t);

protected:
    void Update() override;
    engine::GameObject* Voice() const override { return Moth.Get(); }
    engine::GameObject* NoteLocation() const override { return MothNoteHeadLocation.Get(); }
    const char* WrongTrigger() const override { return "Spasm"; }
    void Completed() override;
    void NotCompleted() override;
};

class ActivateTrigger_Puzzle_OwlSing : public engine::Behaviour {
    ENGINE_COMPONENT(ActivateTrigger_Puzzle_OwlSing, engine::Behaviour)
public:
    engine::Ref<Puzzle_OwlSing> SingOwlcript;

    static void Reflect(engine::TypeBuilder<ActivateTrigger_Puzzle_OwlSing>& t);
    void TriggerEnter(engine::GameObject* _other);
    void TriggerExit(engine::GameObject* _other);
};

class ActivateTrigger_Puzzle_SingMoth : public engine::Behaviour {
    ENGINE_COMPONENT(ActivateTrigger_Puzzle_SingMoth, engine::Behaviour)
public:
    engine::Ref<Puzzle_SingMoth> SingMothScript;

    static void Reflect(engine::TypeBuilder<ActivateTrigger_Puzzle_SingMoth>& t);
    void TriggerEnter(engine::GameObject* _other);
    void TriggerExit(engine::GameObject* _other);
};

} // namespace brisal
