/*
 * Joins three helpers into a call-and-answer puzzle. MelodyRule holds the tune and judges the
 * notes, MelodyVoice makes them heard and seen, and the lighting component tells whether Reduze is
 * in the room. Update feeds frame time to the rule and voices what it returns; a sung note goes
 * the other way, through Sing to CheckNote, whose verdict may open the door. The reset flag stands
 * between the two: while it is set, the speaker does not play.
 */
#include "puzzles/escape/Puzzle_EscapeRoomSing.h"

#include "puzzles/escape/Puzzle_EscapeRoom.h"
#include "puzzles/escape/Puzzle_EscapeRoomDoor.h"
#include "puzzles/melody/MelodyVoice.h"

#include "engine/assets/Prefab.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_EscapeRoomSing)

void Puzzle_EscapeRoomSing::Reflect(engine::TypeBuilder<Puzzle_EscapeRoomSing>& t) {
    ENGINE_FIELD(Door);
    ENGINE_FIELD(Speaker);
    ENGINE_FIELD(SpeakerLocation);
    ENGINE_FIELD(SpeakerSounds);
    ENGINE_FIELD(SpeakerSoundsParticles);
    ENGINE_FIELD(CorrectSound);
    ENGINE_FIELD(WrongSound);
    ENGINE_FIELD(escapeRoomInfo);
    ENGINE_FIELD(MelodyLength);
    ENGINE_FIELD(delayAfterNote);
    ENGINE_FIELD(delayAfterMelody);
    ENGINE_FIELD(muteSpeakerTime);
    ENGINE_HANDLER(ResetSpeaker);
    ENGINE_HANDLER(WrongFeedback);
    ENGINE_HANDLER(CorrectFeedback);
    ENGINE_HANDLER(OnActivateAbilitySing1);
    ENGINE_HANDLER(OnActivateAbilitySing2);
    ENGINE_HANDLER(OnActivateAbilitySing3);
}

void Puzzle_EscapeRoomSing::Start() {
    MelodyVoice::Check(*this, SpeakerSounds, "SpeakerSounds", SpeakerSoundsParticles,
                       "SpeakerSoundsParticles");
    if (!escapeRoomInfo)
        LogError("field 'escapeRoomInfo' is not set; the speaker never knows Reduze is in the room");
    if (!Door)
        LogError("field 'Door' is not set; the tune opens nothing");
    // The settings are copied into the rule before the tune is drawn; changing these fields
    // afterwards does not reach it.
    melody.MelodyLength = MelodyLength;
    melody.delayAfterNote = delayAfterNote;
    melody.delayAfterMelody = delayAfterMelody;
    melody.muteTime = muteSpeakerTime;
    melody.Draw();
    LogInfo("melody {}", melody.Text());
}

// While Reduze is away or the speaker is held, Play is not called, so the rule is given no time
// for those frames.
void Puzzle_EscapeRoomSing::Update() {
    if (!escapeRoomInfo || !escapeRoomInfo->OnInEscapeRoom() || reset)
        return;
    MelodyVoice::Sing(SpeakerSounds, SpeakerSoundsParticles, melody.Play(engine::Time::deltaTime()),
                      Speaker.Get(), SpeakerLocation.Get());
}

void Puzzle_EscapeRoomSing::Interrupt() {
    melody.Interrupt();
}

// A right note needs nothing more here. The other verdicts sound their feedback after 0.3 s and
// set reset, which ResetSpeaker clears after 3 s or 8 s. Notes sung during the hold are still
// checked.
void Puzzle_EscapeRoomSing::CheckNote(int _note) {
    switch (melody.Check(_note)) {
    case MelodyRule::Verdict::Right:
        break;
    case MelodyRule::Verdict::Wrong:
        Invoke("WrongFeedback", kFeedbackDelay);
        reset = true;
        Invoke("ResetSpeaker", kWrongHold);
        break;
    case MelodyRule::Verdict::Whole:
        Invoke("CorrectFeedback", kFeedbackDelay);
        // Back to the first note, so the same tune can be sung again to open the door again.
        melody.playerCurrentNote = 0;
        LogInfo("the tune is sung back");
        OnComplete();
        reset = true;
        Invoke("ResetSpeaker", kWholeHold);
        break;
    }
}

// A single request: how long the door then stays open is up to its closeDelay and range.
void Puzzle_EscapeRoomSing::OnComplete() {
    if (Door)
        Door->OnOpenDoor();
}

void Puzzle_EscapeRoomSing::ResetSpeaker() {
    reset = false;
}

void Puzzle_EscapeRoomSing::WrongFeedback() {
    MelodyVoice::PlayAt(WrongSound, Speaker.Get());
}

void Puzzle_EscapeRoomSing::CorrectFeedback() {
    MelodyVoice::PlayAt(CorrectSound, Speaker.Get());
}

// The speaker is silenced before the note is judged, so this happens whatever the verdict.
void Puzzle_EscapeRoomSing::Sing(int note) {
    Interrupt();
    CheckNote(note);
}

// Abilities 1 to 3 stand for notes 0 to 2, the indexes of SpeakerSounds.
void Puzzle_EscapeRoomSing::OnActivateAbilitySing1(engine::Component*) {
    Sing(0);
}

void Puzzle_EscapeRoomSing::OnActivateAbilitySing2(engine::Component*) {
    Sing(1);
}

void Puzzle_EscapeRoomSing::OnActivateAbilitySing3(engine::Component*) {
    Sing(2);
}

} // namespace brisal
