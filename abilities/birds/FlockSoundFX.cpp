/*
 * Counts up to a random pause, then plays one random clip at this object's position through the
 * AudioManager.
 */
#include "abilities/birds/FlockSoundFX.h"

#include "core/sound/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(FlockSoundFX)

void FlockSoundFX::Reflect(engine::TypeBuilder<FlockSoundFX>& t) {
    ENGINE_FIELD(birdSoundFX);
}

void FlockSoundFX::DrawPause() {
    TimerEnd = static_cast<float>(engine::Random::Global().RangeInclusive(1, 14));
}

void FlockSoundFX::Start() {
    DrawPause();
}

void FlockSoundFX::Update() {
    timer += engine::Time::deltaTime();
    if (timer <= TimerEnd)
        return;
    // The next pause is set before the checks below, so a turn without a clip or manager is
    // skipped, not retried every frame.
    DrawPause();
    timer = 0.0f;
    engine::Random& random = engine::Random::Global();
    const std::shared_ptr<engine::AudioClip>* clip = random.PickOrNull(birdSoundFX);
    // The list may be empty, or the entry picked may itself hold no clip, so both are checked.
    if (!clip || !*clip || !AudioManager::Instance)
        return;
    const float volume = random.Range(0.2f, 0.8f);
    AudioManager::Instance->OnPlaySFX(*clip, volume, transform()->position(), {.pitchShift = true});
}

} // namespace brisal
