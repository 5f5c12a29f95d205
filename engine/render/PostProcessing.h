#pragma once
// Where the post-processing settings live in a scene: a volume holds the profile whose effects
// apply, and the camera's layer holds the anti-aliasing mode and the fog switch.

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/render/PostProcessProfile.h"

#include <memory>

namespace engine {

ENGINE_ENUM(AntialiasingMode, None, FastApproximateAntialiasing, SubpixelMorphologicalAntialiasing,
            TemporalAntialiasing)

/// Applies a profile's effects, everywhere when global.
class PostProcessVolume : public Component {
    ENGINE_COMPONENT(PostProcessVolume, Component)
public:
    /// Scene data: "profile" (asset path), "isGlobal", "weight", "priority".
    static void Reflect(TypeBuilder<PostProcessVolume>& t);

    /// The profile (shared by every volume that names the same asset).
    std::shared_ptr<PostProcessProfile> profile;
    /// Applies everywhere, not only inside the object's colliders.
    bool isGlobal = true;
    /// How much the volume counts (0..1).
    float weight = 1.0f;
    /// Higher-priority volumes win where several apply.
    float priority = 0.0f;
};

/// The camera side of post-processing: anti-aliasing and fog.
class PostProcessLayer : public Component {
    ENGINE_COMPONENT(PostProcessLayer, Component)
public:
    /// Scene data: "antialiasingMode", "fxaaFastMode", "fxaaKeepAlpha", "fogEnabled", "fogExcludeSkybox".
    static void Reflect(TypeBuilder<PostProcessLayer>& t);

    /// The anti-aliasing the layer runs.
    AntialiasingMode antialiasingMode = AntialiasingMode::None;
    /// Fast approximate anti-aliasing in its cheaper mode.
    bool fxaaFastMode = false;
    /// Fast approximate anti-aliasing keeps the alpha channel.
    bool fxaaKeepAlpha = false;
    /// Deferred fog drawn by the layer.
    bool fogEnabled = true;
    /// The fog leaves the sky alone.
    bool fogExcludeSkybox = true;
};

/// Makes "PostProcessProfile" records loadable; from RegisterEngineTypes.
void RegisterPostProcessAssets();

} // namespace engine
