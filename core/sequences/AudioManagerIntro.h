#pragma once
// The slide intro's narration: a queue of voice clips played one after another on one source,
// with the clip's subtitle lines shown in equal shares of its length.

#include "engine/core/SingletonRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class CanvasGroup;
class Text;
template <class S>
class StructBuilder;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// The subtitle lines of one narration clip, in order.
struct SubtitleInfo {
    /// The clip.
    std::shared_ptr<engine::AudioClip> Audio;
    /// Its lines; each lasts an equal share of the clip.
    std::vector<std::string> Subtitles;

    /// Fields "Audio", "Subtitles".
    static void Reflect(engine::StructBuilder<SubtitleInfo>& s);
};

class AudioManagerIntro : public engine::Behaviour {
    ENGINE_COMPONENT(AudioManagerIntro, engine::Behaviour)
public:
    /// Opacity per second of the subtitles rising (2 s) and falling (1 s).
    static constexpr float kShowSpeed = 0.5f;
    static constexpr float kHideSpeed = 1.0f;

    /// The first narration manager created.
    static engine::SingletonRef<AudioManagerIntro> Instance;

    /// The voice source.
    engine::Ref<engine::AudioSource> ThisAudio;
    /// Shows the current line.
    engine::Ref<engine::Text> ThisNarration;
    /// The subtitles' group.
    engine::Ref<engine::CanvasGroup> ThisSubtitlesCanvasGroup;
    /// The lines of each clip.
    std::vector<SubtitleInfo> ThisSubtitles;
    /// The clips still to play; the first is playing or next.
    std::vector<std::shared_ptr<engine::AudioClip>> audioList;

    /// Fields as above.
    static void Reflect(engine::TypeBuilder<AudioManagerIntro>& t);

    /// Replaces the queue with `_audio`; starts playing it unless the queue is already being played.
    void AddNarratorAudio(const std::vector<std::shared_ptr<engine::AudioClip>>& _audio);
    /// Plays one clip on ThisAudio at a volume.
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine PlayQueue();
    void ShowLine();

    engine::Coroutine queue_;
    std::set<const engine::AudioClip*> reportedEmpty_;
};

} // namespace brisal
