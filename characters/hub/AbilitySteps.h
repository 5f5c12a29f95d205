#pragma once
// Steps that Reduze's ability sequences, his buttons and Rovuza's abilities share: a positional
// sound at an anchor, an effect created at an anchor, the ability music, the marker of a listed
// ability object.

#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <memory>

namespace engine {
class AudioClip;
class GameObject;
class Transform;
} // namespace engine

namespace brisal {

class ReduzeAbilityMarker;

/// A positional sound at `anchor`: no echo, not forced; nothing without a clip, an anchor or an
/// audio manager.
void PlaySoundAt(const std::shared_ptr<engine::AudioClip>& clip, const engine::GameObject* anchor,
                 float volume, bool pitchShift = true);
/// The effect template created at `anchor`'s position (plus `offset`), when both are set.
void CreateEffectAt(const engine::Ref<engine::GameObject>& effect, const engine::GameObject* anchor,
                    const engine::Vector3& offset = engine::Vector3{0.0f});
/// The ability music: the awesome layer, stopping by itself.
void PlayAbilityMusic();
/// The ability marker on a listed ability object, or null when the entry is gone or has none.
ReduzeAbilityMarker* MarkerOf(const engine::Ref<engine::Transform>& entry);

} // namespace brisal
