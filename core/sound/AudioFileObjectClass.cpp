/*
 * Loads narration records and plays them as a voice with matching subtitles.
 * RegisterNarrationAssets must run before such records are read, as it ties the kind name to
 * LoadNarration. The loader builds the asset from its data, and PlayNarration later sends the
 * voice to AudioManager and the text for the current language to SubtitleManager. Malformed fields
 * fail the load, while absent ones are accepted and dealt with at playback.
 */
#include "core/sound/AudioFileObjectClass.h"

#include "core/options/GameOptions.h"
#include "core/sound/AudioManager.h"
#include "core/sound/SubtitleManager.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"

#include <fmt/format.h>

namespace brisal {
namespace {

// Gives log messages a way to identify the asset: its path, or its name when it has no path.
std::string Describe(const AudioFileObjectClass& asset) {
    return asset.path().empty() ? asset.name() : asset.path();
}

std::shared_ptr<engine::Asset> LoadNarration(const engine::DataValue& data, const engine::AssetSource& source,
                                             std::string& error) {
    auto asset = std::make_shared<AudioFileObjectClass>();
    // An absent or null field is accepted and leaves the clip empty; PlayNarration then refuses
    // the asset. A value of another type fails the whole load.
    if (engine::DataValue clip; data.Find("AudioClip", clip) && !clip.IsNull()) {
        if (!clip.IsString()) {
            error = "field 'AudioClip': expected the clip's asset path";
            return nullptr;
        }
        // A missing clip is reported by the asset cache; the asset keeps its subtitles.
        asset->AudioClip = engine::Assets::Load<engine::AudioClip>(clip.AsString());
    }
    if (engine::DataValue texts; data.Find("SubtitlesMultilingualTextAssets", texts)) {
        if (!texts.IsArray()) {
            error = "field 'SubtitlesMultilingualTextAssets': expected an array";
            return nullptr;
        }
        size_t i = 0;
        bool bad = false;
        // The callback has no way to end the iteration, so once an entry is bad the remaining ones
        // are skipped. This keeps the error of the first bad entry from being overwritten.
        texts.ForEachItem([&](const engine::DataValue& entry) {
            const size_t at = i++;
            if (bad)
                return;
            engine::DataValue text;
            if (entry.IsString()) {
                // A slot is added whatever the load returns. Dropping a missing text would shift
                // the later ones and pair them with the wrong language.
                asset->SubtitlesMultilingualTextAssets.push_back(engine::Assets::Load<engine::TextAsset>(entry.AsString()));
            } else if (entry.IsObject() && entry.Find("text", text) && text.IsString()) {
                auto inPlace = std::make_shared<engine::TextAsset>(std::string(text.AsString()));
                // Inline text has no path of its own, so it is named after the record and its
                // index, for example "<record path>[1]" for the second entry.
                inPlace->SetName(fmt::format("{}[{}]", source.path, at));
                asset->SubtitlesMultilingualTextAssets.push_back(std::move(inPlace));
            } else {
                error = fmt::format("field 'SubtitlesMultilingualTextAssets[{}]': expected a text asset path "
                                    "or {{\"text\": ...}}",
                                    at);
                bad = true;
            }
        });
        if (bad)
            return nullptr;
    }
    return asset;
}

} // namespace

void RegisterNarrationAssets() {
    engine::AssetCache::RegisterDataKind("AudioFileObjectClass", LoadNarration);
}

std::shared_ptr<engine::TextAsset> AudioFileObjectClass::SubtitlesFor(int language,
                                                                      std::string_view caller) const {
    // The range tests come first so that the slot is only read when it exists. With two texts,
    // language 1 is valid and language 2 is refused; an empty slot counts as missing too.
    if (language < 0 || static_cast<size_t>(language) >= SubtitlesMultilingualTextAssets.size() ||
        !SubtitlesMultilingualTextAssets[static_cast<size_t>(language)]) {
        engine::Log::Warning("[{}] narration '{}' has no subtitles for language {} ({} given); "
                             "it plays without subtitles",
                             caller, Describe(*this), language, SubtitlesMultilingualTextAssets.size());
        return nullptr;
    }
    return SubtitlesMultilingualTextAssets[static_cast<size_t>(language)];
}

std::shared_ptr<engine::TextAsset> AudioFileObjectClass::CurrentSubtitles(std::string_view caller) const {
    // Without GameOptions the first text is used.
    const int language = GameOptions::Instance ? GameOptions::Instance->CurrentLanguage : 0;
    return SubtitlesFor(language, caller);
}

bool AudioFileObjectClass::PlayNarration(const AudioFileObjectClass* asset, std::string_view caller) {
    if (!asset) {
        engine::Log::Error("[{}] no narration asset to play", caller);
        return false;
    }
    // Without a clip neither half runs, since the subtitles take their duration from it.
    if (!asset->AudioClip) {
        engine::Log::Error("[{}] narration '{}' has no voice clip", caller, Describe(*asset));
        return false;
    }
    bool started = false;
    if (AudioManager::Instance) {
        AudioManager::Instance->OnStartNarration(asset->AudioClip);
        started = true;
    } else {
        engine::Log::Error("[{}] no AudioManager to play narration '{}'", caller, Describe(*asset));
    }
    // The subtitles do not depend on the voice having started: without an AudioManager they can
    // still be shown although the result is false.
    if (auto text = asset->CurrentSubtitles(caller)) {
        if (SubtitleManager::Instance)
            SubtitleManager::Instance->OnAddSubtitles(text, asset->AudioClip->length());
        else
            engine::Log::Error("[{}] no SubtitleManager to show the subtitles of '{}'", caller,
                               Describe(*asset));
    }
    return started;
}

} // namespace brisal
