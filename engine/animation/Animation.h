#pragma once
// The legacy clip player: plays clips on its object by name, one at a time or cross-fading from one
// to the next. A clip that does not loop stops at its end; clip events fire as with an animator.
// Players advance in the render pass (frame step 7), after the animators (see AnimationSystem.h).

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

template <class T>
class TypeBuilder;
class AnimationSystem;

class Animation : public Component {
    ENGINE_COMPONENT(Animation, Component)
public:
    /// The default clip, played by Play() and, with playAutomatically, when the player is enabled.
    std::shared_ptr<AnimationClip> clip;
    /// The clips playable by name (the default clip is playable too).
    std::vector<std::shared_ptr<AnimationClip>> clips;
    /// Plays the default clip whenever the player is enabled.
    bool playAutomatically = true;

    /// Fields clip, clips, playAutomatically; handlers Play and CrossFade (a clip name) and Stop.
    static void Reflect(TypeBuilder<Animation>& t);

    ~Animation() override;

    /// Plays the default clip; false when there is none.
    bool Play();
    /// Plays the clip of that name at once and stops every other; a clip already playing is not rewound.
    /// False (with a warning once per name) when there is no such clip.
    bool Play(std::string_view clipName);
    /// Fades the clip of that name in over `fadeLength` seconds while every other fades out.
    void CrossFade(std::string_view clipName, float fadeLength = 0.3f);
    /// Stops every clip.
    void Stop();
    /// Stops the clip of that name.
    void Stop(std::string_view clipName);
    /// True while the clip of that name plays (also while it fades out).
    bool IsPlaying(std::string_view clipName) const;
    /// True while any clip plays.
    bool isPlaying() const { return !playing_.empty(); }
    /// Seconds the clip of that name has played since it started; 0 when it does not play.
    float GetTime(std::string_view clipName) const;
    /// The clip playable under that name, or null.
    std::shared_ptr<AnimationClip> GetClip(std::string_view clipName) const;
    /// Makes `added` playable under `newName`.
    void AddClip(std::shared_ptr<AnimationClip> added, std::string newName);
    /// Number of clips playable by name.
    int GetClipCount() const;

    /// Moves playback on by `seconds`; the engine calls it once per frame.
    void Advance(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Named {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
    };
    struct Playing {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        double time = 0;
        float weight = 1;
        float fade = 0; // weight change per second; below 0 fades out and stops at 0
        bool fresh = true;
    };
    /// Every clip playable by name, added ones first.
    std::vector<Named> Playable() const;
    Playing* Find(std::string_view clipName);
    const Playing* Find(std::string_view clipName) const;
    void Warn(std::string_view clipName);
    void PlayByName(std::string clipName) { Play(clipName); }
    void CrossFadeByName(std::string clipName) { CrossFade(clipName); }
    void StopAll() { Stop(); }

    std::vector<Named> added_;
    std::vector<Playing> playing_;
    std::unordered_set<std::string> warned_;
    AnimationSystem* system_ = nullptr;
};

} // namespace engine
