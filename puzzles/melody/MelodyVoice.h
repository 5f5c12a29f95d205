#pragma once
// How the singing creatures sound: a note's clip where the creature sings and a copy of the note's
// particles where its notes show, and the feedback clips. A tune needs a clip and a particle
// template for each of the three notes; fewer is reported once at load, and a note without its
// clip or particles still counts, it is only not heard or seen.

#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class Component;
class GameObject;
class Prefab;
} // namespace engine

namespace brisal {

class MelodyVoice {
public:
    using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;
    using Particles = std::vector<std::shared_ptr<engine::Prefab>>;

    /// Reports, naming `owner` and the field, a clip list or particle list short of three notes.
    static void Check(const engine::Component& owner, const Clips& clips, const char* clipsField,
                      const Particles& particles, const char* particlesField);
    /// Note `note`'s clip at `soundAt` (volume 1) and its particles at `particlesAt`; each part that
    /// is missing is skipped.
    static void Sing(const Clips& clips, const Particles& particles, int note,
                     const engine::GameObject* soundAt, const engine::GameObject* particlesAt);
    /// `clip` at `at`, volume 1, when both are set.
    static void PlayAt(const std::shared_ptr<engine::AudioClip>& clip, const engine::GameObject* at,
                       float volume = 1.0f);
};

} // namespace brisal
