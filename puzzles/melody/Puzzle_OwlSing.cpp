/*
 * Runs creatures that play a tune, compare it with what is sung back and fly off once it matches.
 * The companion volumes set isActive, which lets Update play the tune on. A sung note goes through
 * Sing, which mutes the playback, stamps startTime and has the rule check the note; a whole tune
 * leads to OnComplete, which saves the win and calls the subclass's Completed. Start takes the
 * same path for a saved win. The flight and the owl's gaze both take their pace from the time
 * since startTime.
 */
#include "puzzles/melody/Puzzle_OwlSing.h"

#include "characters/hub/Hub.h"
#include "characters/hub/ReduzeLocations.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "puzzles/melody/MelodyVoice.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(SingingCreature)
ENGINE_REGISTER_COMPONENT(Puzzle_OwlSing)
ENGINE_REGISTER_COMPONENT(Puzzle_SingMoth)
ENGINE_REGISTER_COMPONENT(ActivateTrigger_Puzzle_OwlSing)
ENGINE_REGISTER_COMPONENT(ActivateTrigger_Puzzle_SingMoth)

namespace {

// The fraction is of the distance still left, measured from the object's present position, so
// calls repeated each frame close in on the goal. Nothing moves when either object is missing.
void MoveToward(engine::GameObject* object, const engine::GameObject* goal, float fraction) {
    if (object && goal)
        object->transform()->SetPosition(engine::VectorMath::Lerp(object->transform()->position(),
                                                                  goal->transform()->position(), fraction));
}

} // namespace

// --- What the singers share --------------------------------------------------------------------

void SingingCreature::Reflect(engine::TypeBuilder<SingingCreature>& t) {
    ENGINE_FIELD(MelodyLength);
    ENGINE_FIELD(OwlSounds);
    ENGINE_FIELD(OwlSoundsParticles);
    ENGINE_FIELD(CorrectSound);
    ENGINE_FIELD(WrongSound);
    ENGINE_FIELD(delayAfterNote);
    ENGINE_FIELD(delayAfterMelody);
    ENGINE_FIELD(muteOwlTime);
    ENGINE_FIELD(animator);
    ENGINE_FIELD(FlyLocation);
    ENGINE_FIELD(Trigger);
    // CheckNote hands WrongFeedback, ResetAnimation and CorrectFeedback to Invoke as strings, so a
    // rename must be made in both places.
    ENGINE_HANDLER(OnSetActive);
    ENGINE_HANDLER(OnSetInactive);
    ENGINE_HANDLER(OnComplete);
    ENGINE_HANDLER(ResetAnimation);
    ENGINE_HANDLER(WrongFeedback);
    ENGINE_HANDLER(CorrectFeedback);
    ENGINE_HANDLER(OnActivateAbilitySing1);
    ENGINE_HANDLER(OnActivateAbilitySing2);
    ENGINE_HANDLER(OnActivateAbilitySing3);
}

// Built on first use and then kept, so loading and saving use the same key.
const std::string& SingingCreature::Key() {
    if (key_.empty())
        key_ = UniqueID::GetUniqueString(this);
    return key_;
}

void SingingCreature::Start() {
    MelodyVoice::Check(*this, OwlSounds, "OwlSounds", OwlSoundsParticles, "OwlSoundsParticles");
    if (!FlyLocation)
        LogError("field 'FlyLocation' is not set; once won it stays where it is");
    Key();
    // Either branch calls into the subclass. isComplete is still false here, so a loaded win is
    // saved once more and the Fly trigger is set again.
    if (Serializer::OnLoadBool(Key())) {
        LogInfo("loaded complete");
        OnComplete();
    } else {
        NotCompleted();
    }
    // The rule works on its own copies, so later changes to these fields do not reach it.
    // MelodyLength has to be copied before Draw reads it.
    melody.MelodyLength = MelodyLength;
    melody.delayAfterNote = delayAfterNote;
    melody.delayAfterMelody = delayAfterMelody;
    melody.muteTime = muteOwlTime;
    melody.Draw();
    if (!isComplete)
        LogInfo("melody {}", melody.Text());
    // A win loaded from the save begins its flight from this moment, at zero elapsed seconds.
    startTime = engine::Time::time();
}

void SingingCreature::OnComplete() {
    // The guard only spares a second save; the collider, animation and Completed steps run on
    // every call.
    if (!isComplete) {
        isComplete = true;
        Serializer::OnSave(Key(), true);
    }
    // isActive may still be set at this point. Both Update methods test isComplete first, so the
    // tune stays silent all the same.
    if (Trigger)
        Trigger->SetEnabled(false);
    if (animator)
        animator->SetTrigger("Fly");
    Completed();
}

void SingingCreature::Interrupt() {
    melody.Interrupt();
}

void SingingCreature::CheckNote(int _note) {
    switch (melody.Check(_note)) {
    case MelodyRule::Verdict::Right:
        break;
    case MelodyRule::Verdict::Wrong:
        // The rule has already set the count back to 0. The animation starts at once, the sound
        // follows after 0.3 s and the return to Idle after 2 s.
        Invoke("WrongFeedback", kFeedbackDelay);
        if (animator)
            animator->SetTrigger(WrongTrigger());
        Invoke("ResetAnimation", kResetAnimationDelay);
        break;
    case MelodyRule::Verdict::Whole:
        // The win does not wait for this sound, which plays 0.3 s later, when the flight has
        // already begun.
        Invoke("CorrectFeedback", kFeedbackDelay);
        LogInfo("the tune is sung back; it flies off");
        OnComplete();
        break;
    }
}

void SingingCreature::ResetAnimation() {
    if (animator)
        animator->SetTrigger("Idle");
}

void SingingCreature::WrongFeedback() {
    MelodyVoice::PlayAt(WrongSound, Voice());
}

void SingingCreature::CorrectFeedback() {
    MelodyVoice::PlayAt(CorrectSound, Voice());
}

void SingingCreature::Sing(int note) {
    // A won creature has nothing more to match: its count already equals the tune's length.
    if (isComplete)
        return;
    Interrupt();
    // Stamped before CheckNote because a last, matching note starts the flight, whose pace counts
    // from here.
    startTime = engine::Time::time();
    CheckNote(note);
}

// The abilities count from 1, the notes from 0.
void SingingCreature::OnActivateAbilitySing1(engine::Component*) {
    Sing(0);
}

void SingingCreature::OnActivateAbilitySing2(engine::Component*) {
    Sing(1);
}

void SingingCreature::OnActivateAbilitySing3(engine::Component*) {
    Sing(2);
}

void SingingCreature::FlyOn(engine::GameObject* object, float f) const {
    MoveToward(object, FlyLocation.Get(), f * kFlyRate);
}

int SingingCreature::PlayOn() {
    const int note = melody.Play(engine::Time::deltaTime());
    MelodyVoice::Sing(OwlSounds, OwlSoundsParticles, note, Voice(), NoteLocation());
    return note;
}

// --- The owl -----------------------------------------------------------------------------------

void Puzzle_OwlSing::Reflect(engine::TypeBuilder<Puzzle_OwlSing>& t) {
    ENGINE_FIELD(Owl);
    ENGINE_FIELD(OwlHead);
    ENGINE_FIELD(OwlNoteHeadLocation);
    ENGINE_FIELD(OwlForwardLocation);
    ENGINE_FIELD(LookatObject);
    ENGINE_FIELD(BluePrintMachineTrigger);
}

void Puzzle_OwlSing::Start() {
    SingingCreature::Start();
    // Completed places the look point too, but NotCompleted does not, so this covers an owl that
    // is still to be won.
    if (LookatObject && OwlForwardLocation)
        LookatObject->transform()->SetPosition(OwlForwardLocation->transform()->position());
}

void Puzzle_OwlSing::Completed() {
    if (BluePrintMachineTrigger)
        BluePrintMachineTrigger->SetEnabled(true);
    if (LookatObject && OwlForwardLocation)
        LookatObject->transform()->SetPosition(OwlForwardLocation->transform()->position());
}

void Puzzle_OwlSing::NotCompleted() {
    if (BluePrintMachineTrigger)
        BluePrintMachineTrigger->SetEnabled(false);
}

void Puzzle_OwlSing::MoveLook(const engine::GameObject* towards, float fraction) {
    MoveToward(LookatObject.Get(), towards, fraction);
}

void Puzzle_OwlSing::Look() {
    if (OwlHead && LookatObject)
        OwlHead->transform()->LookAt(LookatObject->transform());
}

void Puzzle_OwlSing::Update() {
    const float f = engine::Time::time() - startTime;
    if (isComplete) {
        FlyOn(Owl.Get(), f);
        MoveLook(OwlForwardLocation.Get(), f * kFlyRate);
    } else if (isActive && melody.mute) {
        // Only the mute countdown moves here, so the result is dropped. Meanwhile the gaze turns
        // to Reduze's head: 2 s after the sung note the look point covers 0.2 of the remaining way
        // per frame. Without a ReduzeLocation it stays put.
        melody.Play(engine::Time::deltaTime());
        MoveLook(hub::ReduzeLocation() ? hub::ReduzeLocation()->Head.Get() : nullptr, f * kLookRate);
    } else if (isActive) {
        // A sounding note snaps the look point to the note's place and restarts the clock, so the
        // drift back to the front begins slowly again.
        if (PlayOn() >= 0) {
            if (LookatObject && OwlNoteHeadLocation)
                LookatObject->transform()->SetPosition(OwlNoteHeadLocation->transform()->position());
            startTime = engine::Time::time();
        }
        // The elapsed time is worked out afresh because f was taken before startTime may have been
        // reset above.
        MoveLook(OwlForwardLocation.Get(), (engine::Time::time() - startTime) * kLookRate);
    }
    // Runs in every state, even with the volume empty, so the head keeps facing the look point
    // wherever it was left.
    Look();
}

// --- The moth ----------------------------------------------------------------------------------

void Puzzle_SingMoth::Reflect(engine::TypeBuilder<Puzzle_SingMoth>& t) {
    ENGINE_FIELD(Moth);
    ENGINE_FIELD(MothNoteHeadLocation);
    ENGINE_FIELD(ReduzeScaredObstacle);
    ENGINE_FIELD(MothFlyAudioLoop);
}

void Puzzle_SingMoth::Completed() {
    if (ReduzeScaredObstacle)
        ReduzeScaredObstacle->SetActive(false);
    if (MothFlyAudioLoop)
        MothFlyAudioLoop->SetActive(true);
}

void Puzzle_SingMoth::NotCompleted() {
    if (animator)
        animator->SetTrigger("Idle");
    if (ReduzeScaredObstacle)
        ReduzeScaredObstacle->SetActive(true);
}

// The mute needs no branch of its own here: PlayOn runs the countdown and gets -1, which sounds
// nothing.
void Puzzle_SingMoth::Update() {
    if (isComplete)
        FlyOn(Moth.Get(), engine::Time::time() - startTime);
    else if (isActive)
        PlayOn();
}

// --- The companion volumes ---------------------------------------------------------------------

void ActivateTrigger_Puzzle_OwlSing::Reflect(engine::TypeBuilder<ActivateTrigger_Puzzle_OwlSing>& t) {
    ENGINE_FIELD(SingOwlcript);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
}

void ActivateTrigger_Puzzle_OwlSing::TriggerEnter(engine::GameObject*) {
    if (SingOwlcript)
        SingOwlcript->OnSetActive();
}

// Once isActive is off, Update no longer calls Play, so the tune and a running mute pause where
// they are and go on at the next entry.
void ActivateTrigger_Puzzle_OwlSing::TriggerExit(engine::GameObject*) {
    if (SingOwlcript)
        SingOwlcript->OnSetInactive();
}

void ActivateTrigger_Puzzle_SingMoth::Reflect(engine::TypeBuilder<ActivateTrigger_Puzzle_SingMoth>& t) {
    ENGINE_FIELD(SingMothScript);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
}

void ActivateTrigger_Puzzle_SingMoth::TriggerEnter(engine::GameObject*) {
    if (SingMothScript)
        SingMothScript->OnSetActive();
}

// Leaving does not clear the notes matched so far, so a half-sung answer can be continued after
// coming back.
void ActivateTrigger_Puzzle_SingMoth::TriggerExit(engine::GameObject*) {
    if (SingMothScript)
        SingMothScript->OnSetInactive();
}

} // namespace brisal
