#include "engine/audio/AudioClip.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/WavHeader.h"
#include "engine/base/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace engine {

namespace {

// Reads an optional field into `out`; false with `error` naming the field when it is malformed.
bool ReadNumber(const nlohmann::json& data, const char* field, double& out, double minimum,
                std::string& error) {
    if (!data.contains(field))
        return true;
    const nlohmann::json& v = data[field];
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < minimum) {
        error = fmt::format("field '{}': expected a number >= {}, got {}", field, minimum, v.dump());
        return false;
    }
    out = v.get<double>();
    return true;
}

bool ReadInt(const nlohmann::json& data, const char* field, int& out, int minimum, int maximum,
             std::string& error) {
    if (!data.contains(field))
        return true;
    const nlohmann::json& v = data[field];
    if (!v.is_number_integer() || v.get<long long>() < minimum || v.get<long long>() > maximum) {
        error = fmt::format("field '{}': expected a whole number from {} to {}, got {}", field, minimum,
                            maximum, v.dump());
        return false;
    }
    out = v.get<int>();
    return true;
}

bool ReadBool(const nlohmann::json& data, const char* field, bool& out, std::string& error) {
    if (!data.contains(field))
        return true;
    if (!data[field].is_boolean()) {
        error = fmt::format("field '{}': expected true or false, got {}", field, data[field].dump());
        return false;
    }
    out = data[field].get<bool>();
    return true;
}

constexpr int kMaxChannels = 16;

// A JSON clip's "samples": the asset path of a WAVE file (without ".wav") whose sound repeats
// through the clip's length. Long loops are described rather than stored: the file can be a few
// seconds of a minute-long clip. The clip's length, rate and channels stay the JSON's.
std::string SampleFile(const nlohmann::json& data, const AssetSource& source) {
    if (!data.contains("samples"))
        return {};
    const nlohmann::json& v = data["samples"];
    const std::string suffix = source.path + ".json";
    const bool underAssets =
        source.filePath.size() > suffix.size() &&
        source.filePath.compare(source.filePath.size() - suffix.size(), suffix.size(), suffix) == 0;
    std::string error;
    std::string file;
    if (!v.is_string() || v.get<std::string>().empty() ||
        v.get<std::string>().find("..") != std::string::npos) {
        error = fmt::format("expected the asset path of a .wav file, got {}", v.dump());
    } else if (underAssets) {
        file =
            source.filePath.substr(0, source.filePath.size() - suffix.size()) + v.get<std::string>() + ".wav";
        WavInfo info;
        if (!ReadWavFile(file, info, error))
            file.clear();
    }
    if (!error.empty())
        Log::Error("AudioClip '{}': field 'samples': {}; the clip stays silent", source.filePath, error);
    return file;
}

std::shared_ptr<Asset> LoadJsonClip(const nlohmann::json& data, const AssetSource& source,
                                    std::string& error) {
    if (!data.contains("length")) {
        error = "field 'length': missing (the clip's length in seconds)";
        return nullptr;
    }
    AudioClipFormat format;
    AudioClipLoading loading;
    if (!ReadNumber(data, "length", format.length, 0, error) ||
        !ReadInt(data, "frequency", format.frequency, 1, std::numeric_limits<int>::max(), error) ||
        !ReadInt(data, "channels", format.channels, 1, kMaxChannels, error) ||
        !ReadBool(data, "preloadAudioData", loading.preloadAudioData, error) ||
        !ReadBool(data, "loadInBackground", loading.loadInBackground, error))
        return nullptr;
    return std::make_shared<AudioClip>(format, loading, SampleFile(data, source));
}

std::shared_ptr<Asset> LoadWavClip(const AssetSource& source, std::string& error) {
    WavInfo info;
    if (!ReadWavFile(source.filePath, info, error))
        return nullptr;
    if (info.channels > kMaxChannels) {
        error = fmt::format("{} channels; at most {} are supported", info.channels, kMaxChannels);
        return nullptr;
    }
    // The file's own count: frames / rate * rate can land just below a whole number and lose one.
    AudioClipFormat format{info.Seconds(), info.sampleRate, info.channels, info.frames};
    return std::make_shared<AudioClip>(format, AudioClipLoading{}, source.filePath);
}

// Sound files of other formats are found by path but refused with a reason, rather than being
// reported as missing.
std::shared_ptr<Asset> RefuseFormat(const AssetSource&, std::string& error) {
    error = "this sound format is not supported; convert the clip to .wav or describe it in a .json "
            "AudioClip asset";
    return nullptr;
}

} // namespace

void RegisterAudioClipAssets() {
    AssetCache::RegisterKind("AudioClip", LoadJsonClip);
    AssetCache::RegisterExtension(".wav", LoadWavClip);
    for (const char* ext : {".ogg", ".mp3", ".aif", ".aiff", ".flac"})
        AssetCache::RegisterExtension(ext, RefuseFormat);
}

AudioClip::AudioClip(AudioClipFormat format, AudioClipLoading loading, std::string dataFile)
    : format_(format), loading_(loading), dataFile_(std::move(dataFile)) {
    // The asset loader has just read the header, so preloaded data counts as resident.
    state_ = loading_.preloadAudioData ? AudioDataLoadState::Loaded : AudioDataLoadState::Unloaded;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, double length, int frequency, int channels) {
    auto clip = std::make_shared<AudioClip>(AudioClipFormat{length, frequency, channels});
    clip->SetName(std::move(name));
    return clip;
}

int AudioClip::samples() const {
    if (format_.frames > 0)
        return format_.frames >= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                   ? std::numeric_limits<int>::max()
                   : static_cast<int>(format_.frames);
    double frames = std::floor(format_.length * format_.frequency);
    return frames >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                     : static_cast<int>(frames);
}

bool AudioClip::LoadAudioData() {
    if (state_ == AudioDataLoadState::Loaded || state_ == AudioDataLoadState::Loading)
        return true;
    if (loading_.loadInBackground) {
        AudioMixer* mixer = AudioMixer::Current();
        std::weak_ptr<AudioClip> self = weak_from_this();
        if (mixer && !self.expired()) {
            state_ = AudioDataLoadState::Loading;
            mixer->QueueLoad(std::move(self));
            return true;
        }
    }
    FinishLoad();
    return state_ == AudioDataLoadState::Loaded;
}

bool AudioClip::UnloadAudioData() {
    state_ = AudioDataLoadState::Unloaded;
    return true;
}

void AudioClip::FinishLoad() {
    if (dataFile_.empty()) {
        state_ = AudioDataLoadState::Loaded;
        return;
    }
    WavInfo info;
    std::string error;
    if (ReadWavFile(dataFile_, info, error)) {
        state_ = AudioDataLoadState::Loaded;
        return;
    }
    state_ = AudioDataLoadState::Failed;
    Log::Error("AudioClip '{}': cannot load its data from '{}': {}", name(), dataFile_, error);
}

} // namespace engine
