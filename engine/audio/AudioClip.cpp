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

std::string Dump(const DataValue& value) {
    return value.ToJson().dump();
}

bool IsNumber(detail::JsonType t) {
    return t == detail::JsonType::Int || t == detail::JsonType::Unsigned || t == detail::JsonType::Float;
}

// Reads an optional field into `out`; false with `error` naming the field when it is malformed.
bool ReadNumber(const DataValue& data, const char* field, double& out, double minimum, std::string& error) {
    DataValue v;
    if (!data.Find(field, v))
        return true;
    const detail::JsonType type = v.type();
    // As nlohmann's get<double>: a whole number converted from the kind it was read as.
    const double number = type == detail::JsonType::Int        ? static_cast<double>(v.AsInt())
                          : type == detail::JsonType::Unsigned ? static_cast<double>(v.AsUnsigned())
                          : IsNumber(type)                     ? v.AsNumber()
                                                               : 0.0;
    if (!IsNumber(type) || !std::isfinite(number) || number < minimum) {
        error = fmt::format("field '{}': expected a number >= {}, got {}", field, minimum, Dump(v));
        return false;
    }
    out = number;
    return true;
}

bool ReadInt(const DataValue& data, const char* field, int& out, int minimum, int maximum, std::string& error) {
    DataValue v;
    if (!data.Find(field, v))
        return true;
    const detail::JsonType type = v.type();
    const bool whole = type == detail::JsonType::Int || type == detail::JsonType::Unsigned;
    // As nlohmann's get<long long>: an unsigned number beyond it wraps.
    const long long number = !whole                              ? 0
                             : type == detail::JsonType::Unsigned ? static_cast<long long>(v.AsUnsigned())
                                                                  : static_cast<long long>(v.AsInt());
    if (!whole || number < minimum || number > maximum) {
        error = fmt::format("field '{}': expected a whole number from {} to {}, got {}", field, minimum,
                            maximum, Dump(v));
        return false;
    }
    out = static_cast<int>(number);
    return true;
}

bool ReadBool(const DataValue& data, const char* field, bool& out, std::string& error) {
    DataValue v;
    if (!data.Find(field, v))
        return true;
    if (v.type() != detail::JsonType::Bool) {
        error = fmt::format("field '{}': expected true or false, got {}", field, Dump(v));
        return false;
    }
    out = v.AsBool();
    return true;
}

constexpr int kMaxChannels = 16;

// A JSON clip's "samples": the asset path of a WAVE file (without ".wav") whose sound repeats
// through the clip's length. Long loops are described rather than stored: the file can be a few
// seconds of a minute-long clip. The clip's length, rate and channels stay the JSON's.
std::string SampleFile(const DataValue& data, const AssetSource& source) {
    DataValue v;
    if (!data.Find("samples", v))
        return {};
    const std::string suffix = source.path + ".json";
    const bool underAssets =
        source.filePath.size() > suffix.size() &&
        source.filePath.compare(source.filePath.size() - suffix.size(), suffix.size(), suffix) == 0;
    std::string error;
    std::string file;
    if (!v.IsString() || v.AsString().empty() || v.AsString().find("..") != std::string_view::npos) {
        error = fmt::format("expected the asset path of a .wav file, got {}", Dump(v));
    } else if (underAssets) {
        file = source.filePath.substr(0, source.filePath.size() - suffix.size()) + std::string(v.AsString()) + ".wav";
        WavInfo info;
        if (!ReadWavFile(file, info, error))
            file.clear();
    }
    if (!error.empty())
        Log::Error("AudioClip '{}': field 'samples': {}; the clip stays silent", source.filePath, error);
    return file;
}

std::shared_ptr<Asset> LoadJsonClip(const DataValue& data, const AssetSource& source, std::string& error) {
    if (!data.Contains("length")) {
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
    AssetCache::RegisterDataKind("AudioClip", LoadJsonClip);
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

bool AudioClip::RestoreAsRead() {
    // As the constructor leaves it; a background load still queued finds the clip not loading.
    state_ = loading_.preloadAudioData ? AudioDataLoadState::Loaded : AudioDataLoadState::Unloaded;
    return true;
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
