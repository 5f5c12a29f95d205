/*
 * Turns a note number into a sound and particles without keeping state: the lists and places come
 * from the caller each time. Check only logs short lists and changes nothing, so Sing has to test
 * every index again. Sing passes its clip through PlayAt, which also serves sounds that are not
 * notes.
 */
#include "puzzles/melody/MelodyVoice.h"

#include "core/sound/AudioManager.h"

#include "engine/assets/Prefab.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"

namespace brisal {

namespace {
constexpr size_t kNotes = 3;
} // namespace

void MelodyVoice::Check(const engine::Component& owner, const Clips& clips, const char* clipsField,
                        const Particles& particles, const char* particlesField) {
    if (clips.size() < kNotes)
        owner.LogError("field '{}' has {} clip(s) for the 3 notes; the missing notes are not heard",
                       clipsField, clips.size());
    if (particles.size() < kNotes)
        owner.LogError("field '{}' has {} template(s) for the 3 notes; the missing notes show nothing",
                       particlesField, particles.size());
}

void MelodyVoice::Sing(const Clips& clips, const Particles& particles, int note,
                       const engine::GameObject* soundAt, const engine::GameObject* particlesAt) {
    // MelodyRule::Play gives -1 on frames without a note. The test must come before the cast,
    // which would turn -1 into a huge index.
    if (note < 0)
        return;
    const auto index = static_cast<size_t>(note);
    if (index < clips.size())
        PlayAt(clips[index], soundAt);
    // A list that is long enough can still hold an empty entry, which Check does not report, so
    // the pointer is tested too.
    if (index < particles.size() && particles[index] && particlesAt)
        engine::Instantiate(*particles[index], particlesAt->transform()->position(),
                            engine::QuaternionMath::Identity());
}

void MelodyVoice::PlayAt(const std::shared_ptr<engine::AudioClip>& clip, const engine::GameObject* at,
                         float volume) {
    if (clip && at && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(clip, volume, at->transform()->position());
}

} // namespace brisal
