#pragma once
// The melody game the singing creatures share (the escape room's speaker, the owl, the moth): a
// drawn tune of notes 0, 1 and 2, played a note a second and again after a pause, and the player's
// sung notes matched against it one by one. The rule keeps the count and the playback; its owner
// says what a played note, a wrong note and the whole tune do, and when the creature may sing.

#include <string>
#include <vector>

namespace brisal {

class MelodyRule {
public:
    /// What a sung note did.
    enum class Verdict { Right, Wrong, Whole };

    /// Notes in the tune.
    int MelodyLength = 5;
    /// The tune, each note 0, 1 or 2; drawn once.
    std::vector<int> Melody;
    /// Seconds from one played note to the next.
    float delayAfterNote = 1.0f;
    /// Seconds from the last note to the start of the repeat.
    float delayAfterMelody = 3.0f;
    /// Seconds of silence after each sung note.
    float muteTime = 3.0f;

    float currentDelay = 0.0f;
    /// The next note the creature plays.
    int currentNote = 0;
    bool mute = false;
    float currentMuteTime = 3.0f;
    /// How many notes the player has matched.
    int playerCurrentNote = 0;

    /// Fills the tune with MelodyLength notes drawn from the engine's generator; playback restarts.
    void Draw();
    /// Moves the playback on by `dt`: the note to sound now (0, 1 or 2), or -1 for none. While
    /// muted only the mute countdown runs.
    int Play(float dt);
    /// The creature falls silent for muteTime and then starts the tune from its first note.
    void Interrupt();
    /// Compares a sung note with the next expected one; a wrong note sets the count back to 0 (it
    /// does not count as a first note). Whole when the count reaches the length; the count then
    /// stays for the owner to clear.
    Verdict Check(int note);
    /// "0 2 1 1 0".
    std::string Text() const;
};

} // namespace brisal
