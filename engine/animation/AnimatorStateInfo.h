#pragma once
// What an animator reports about the state and clip a layer plays.

#include "engine/animation/AnimationClip.h"
#include "engine/core/Name.h"

#include <memory>
#include <string_view>

namespace engine {

/// A snapshot of one layer's current (or next) state.
struct AnimatorStateInfo {
    /// The state's name; empty when the layer plays no state.
    Name name;
    /// "Layer.State".
    Name fullPath;
    /// Passes of the state played so far: 0.5 halfway through the first, 2.25 a quarter into the third.
    /// It goes on growing after the end of a clip that does not loop.
    float normalizedTime = 0;
    /// Seconds of one pass at animator speed 1 (the clip's length over the state's speed).
    float length = 0;
    /// The state's own playback rate.
    float speed = 1;
    /// True when the state's clip loops.
    bool loop = false;

    /// True when `stateName` is the state's name or its "Layer.State" path.
    bool IsName(std::string_view stateName) const {
        return !name.Empty() && (name.Str() == stateName || fullPath.Str() == stateName);
    }
};

/// A clip playing on a layer and how much it counts.
struct AnimatorClipInfo {
    /// The clip.
    std::shared_ptr<AnimationClip> clip;
    /// 1 for the current state's clip.
    float weight = 1;
};

} // namespace engine
