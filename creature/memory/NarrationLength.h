#pragma once
// How long a machine's narration lasts, for the machines whose run is timed by it.

#include <string_view>

namespace engine {
class Component;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;

/// The length of `asset`'s clip in seconds. A missing asset or clip is logged by `owner`, naming
/// `field`, and counts as 0 so that what waits for the narration is never held.
float NarrationLength(const engine::Component& owner, const AudioFileObjectClass* asset,
                      std::string_view field);

} // namespace brisal
