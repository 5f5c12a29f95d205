#pragma once
// The escape room's singing speaker: while Reduze is in the room it plays its drawn tune; singing
// the tune back opens its door (again each time it is sung). Each sung note silences the speaker
// for 3 s; a wrong note holds it 3 s more, the whole tune 8 s more.

#include "puzzles/melody/MelodyRule.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
class Prefab;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Puzzle_EscapeRoomDoor;
class Puzzle_EscapeRoomLighting;

class Puzzle_EscapeRoomSing : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_EscapeRoomSing, engine::Behaviour)
public:
    static constexpr float kFeedbackDelay = 0.3f;
    static constexpr float kWrongHold = 3.0f;
    static constexpr float kWholeHold = 8.0f;

    engine::Ref<Puzzle_EscapeRoomDoor> Door;
    /// Where the notes and the feedback sound.
    engine::Ref<engine::GameObject> Speaker;
    /// Where the notes' particles appear.
    engine::Ref<engine::GameObject> SpeakerLocation;
    /// One clip and one particle template per note 0, 1, 2.
    std::vector<std::shared_ptr<engine::AudioClip>> SpeakerSounds;
    std::vector<std::shared_ptr<engine::Prefab>> SpeakerSoundsParticles;
    std::shared_ptr<engine::AudioClip> CorrectSound;
    std::shared_ptr<engine::AudioClip> WrongSound;
    /// The room's presence volume: the speaker plays only while Reduze is inside.
    engine::Ref<Puzzle_EscapeRoomLighting> escapeRoomInfo;
    int MelodyLength = 5;
    float delayAfterNote = 1.0f;
    float delayAfterMelody = 3.0f;
    float muteSpeakerTime = 3.0f;
    /// The speaker is held silent after a wrong note or the whole tune.
    bool reset = false;
    /// The tune and the count.
    MelodyRule melody;

    static void Reflect(engine::TypeBuilder<Puzzle_EscapeRoomSing>& t);

    void OnComplete();
    void Interrupt();
    void CheckNote(int _note);
    void ResetSpeaker();
    void WrongFeedback();
    void CorrectFeedback();
    void OnActivateAbilitySing1(engine::Component* _marker);
    void OnActivateAbilitySing2(engine::Component* _marker);
    void OnActivateAbilitySing3(engine::Component* _marker);

protected:
    void Start() override;
    void Update() override;

private:
    void Sing(int note);
};

} // namespace brisal
