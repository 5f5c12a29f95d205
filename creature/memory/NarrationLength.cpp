/*
 * Turns a narration asset into a duration in seconds for callers that time a run by it; a gap in
 * the data gives a logged error and 0 instead of a null access.
 */
#include "creature/memory/NarrationLength.h"

#include "core/sound/AudioFileObjectClass.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace brisal {

float NarrationLength(const engine::Component& owner, const AudioFileObjectClass* asset,
                      std::string_view field) {
    if (!asset) {
        owner.LogError("field '{}' has no narration asset: its length is taken as 0", field);
        return 0.0f;
    }
    if (!asset->AudioClip) {
        owner.LogError("field '{}': the narration asset has no clip: its length is taken as 0", field);
        return 0.0f;
    }
    return asset->AudioClip->length();
}

} // namespace brisal
