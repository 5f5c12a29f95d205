#pragma once
// A narration asset: one voice clip and one subtitle text per language.
//
// Data: {"kind": "AudioFileObjectClass", "AudioClip": "GeneralNarration/Meadows/General1_Voice",
//        "SubtitlesMultilingualTextAssets": ["GeneralNarration/Meadows/General1_en", {"text": "..."}]}
// The clip and each subtitle are asset paths; a subtitle may also be given inline as {"text": ...}.
// The subtitles are indexed by GameOptions::CurrentLanguage.

#include "engine/assets/Asset.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
} // namespace engine

namespace brisal {

class AudioFileObjectClass : public engine::Asset {
public:
    /// "AudioFileObjectClass".
    const char* Kind() const override { return "AudioFileObjectClass"; }

    /// The voice clip.
    std::shared_ptr<engine::AudioClip> AudioClip;
    /// One subtitle text per language, in the order of the language option.
    std::vector<std::shared_ptr<engine::TextAsset>> SubtitlesMultilingualTextAssets;

    /// The subtitle text of `language`; null with a warning naming the asset and `caller` when the
    /// asset has no text for it (the narration can still play, without subtitles).
    std::shared_ptr<engine::TextAsset> SubtitlesFor(int language, std::string_view caller) const;
    /// The subtitle text of the current language (GameOptions; the first language without one).
    std::shared_ptr<engine::TextAsset> CurrentSubtitles(std::string_view caller) const;

    /// The narration pair: AudioManager::OnStartNarration with the clip, then
    /// SubtitleManager::OnAddSubtitles with the current language's text and the clip's length.
    /// A missing manager or clip is logged with `caller` and that half is skipped; false when no
    /// voice was started.
    static bool PlayNarration(const AudioFileObjectClass* asset, std::string_view caller);
};

/// Makes "AudioFileObjectClass" records loadable; from RegisterCoreTypes.
void RegisterNarrationAssets();

} // namespace brisal
