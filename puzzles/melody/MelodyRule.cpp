/*
 * Keeps two separate positions in one drawn tune: currentNote for the playback and
 * playerCurrentNote for the answer. Play is fed the frame time and moves only the first, while
 * Check moves only the second. Interrupt silences and rewinds the playback but leaves the player's
 * count alone.
 */
#include "puzzles/melody/MelodyRule.h"

#include "engine/math/Random.h"

namespace brisal {

void MelodyRule::Draw() {
    Melody.clear();
    for (int i = 0; i < MelodyLength; ++i)
        Melody.push_back(engine::Random::Global().Range(0, 3));
    currentDelay = 0.0f;
    currentNote = 0;
}

int MelodyRule::Play(float dt) {
    // currentDelay stands still during the mute: left at 0.4 of 1 s, it lets the first note sound
    // about 0.6 s after the silence ends.
    if (mute) {
        currentMuteTime += dt;
        if (currentMuteTime > muteTime)
            mute = false;
        return -1;
    }
    currentDelay += dt;
    if (currentDelay > delayAfterNote && currentNote < static_cast<int>(Melody.size())) {
        const int note = Melody[static_cast<size_t>(currentNote)];
        currentDelay = 0.0f;
        ++currentNote;
        return note;
    }
    // currentDelay is not cleared here, so with delays of 1 s and 3 s the repeat's first note
    // sounds on the very next call.
    if (currentNote >= static_cast<int>(Melody.size()) && currentDelay > delayAfterMelody)
        currentNote = 0;
    return -1;
}

void MelodyRule::Interrupt() {
    currentMuteTime = 0.0f;
    mute = true;
    currentNote = 0;
}

MelodyRule::Verdict MelodyRule::Check(int note) {
    const int length = static_cast<int>(Melody.size());
    if (playerCurrentNote < length && note == Melody[static_cast<size_t>(playerCurrentNote)]) {
        ++playerCurrentNote;
        return playerCurrentNote >= length ? Verdict::Whole : Verdict::Right;
    }
    playerCurrentNote = 0;
    return Verdict::Wrong;
}

std::string MelodyRule::Text() const {
    std::string text;
    for (int note : Melody) {
        if (!text.empty())
            text += ' ';
        text += static_cast<char>('0' + note);
    }
    return text;
}

} // namespace brisal
