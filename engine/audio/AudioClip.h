#pragma once
// A sound asset: name, length, rate, channels and whether its sample data is resident. The mixer is
// headless, so no sample is ever decoded; the load state still follows the calls the game makes.
//
// Data: {"kind": "AudioClip", "length": 2.5, "frequency": 44100, "channels": 2,
//        "preloadAudioData": true, "loadInBackground": false, "samples": "Music/Loops/Meadows"}
// ("samples", optional: a .wav whose sound repeats through the clip's length)
// or a ".wav" file, whose RIFF header gives the length. Other sound files are refused by name.

#include "engine/assets/Asset.h"
#include "engine/core/Enum.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

ENGINE_ENUM(AudioDataLoadState, Unloaded, Loading, Loaded, Failed)

/// The shape of a clip's sound.
struct AudioClipFormat {
    /// Seconds.
    double length = 0;
    /// Sample frames per second.
    int frequency = 44100;
    /// Interleaved channels.
    int channels = 2;
    /// Sample frames when a file counts them; 0: length times frequency (rounded down).
    std::uint64_t frames = 0;
};

/// How a clip's sample data is brought in.
struct AudioClipLoading {
    /// Load the data with the asset; otherwise it stays unloaded until LoadAudioData or Play.
    bool preloadAudioData = true;
    /// LoadAudioData finishes at the end of the frame instead of at once.
    bool loadInBackground = false;
};

class AudioClip : public Asset, public std::enable_shared_from_this<AudioClip> {
public:
    /// A clip; `dataFile` is the file its data is read from ("" for clips that have none).
    AudioClip(AudioClipFormat format, AudioClipLoading loading = {}, std::string dataFile = {});

    /// A clip made in code, its data resident.
    static std::shared_ptr<AudioClip> Create(std::string name, double length, int frequency = 44100,
                                             int channels = 2);

    /// "AudioClip".
    const char* Kind() const override { return "AudioClip"; }

    /// Seconds of sound.
    float length() const { return static_cast<float>(format_.length); }
    /// Seconds of sound, unrounded (the mixer's clock is double).
    double lengthAsDouble() const { return format_.length; }
    /// Sample frames per second.
    int frequency() const { return format_.frequency; }
    /// Interleaved channels.
    int channels() const { return format_.channels; }
    /// Sample frames in the clip.
    int samples() const;

    /// True when the data comes with the asset.
    bool preloadAudioData() const { return loading_.preloadAudioData; }
    /// True when LoadAudioData finishes at the end of the frame.
    bool loadInBackground() const { return loading_.loadInBackground; }
    /// Where the sample data stands.
    AudioDataLoadState loadState() const { return state_; }

    /// Brings the data in (at the end of the frame when loading in background); false when it failed.
    bool LoadAudioData();
    /// Drops the data; sources playing the clip fall silent and stop.
    bool UnloadAudioData();

    /// The file the data is read from, "" for clips made in code or from JSON without "samples".
    const std::string& dataFile() const { return dataFile_; }

    /// The data state as read (music unloads and loads its clips' data as it plays them).
    bool RestoreAsRead() override;

private:
    friend class AudioMixer;
    /// Ends a background load; called by the mixer at the end of the frame.
    void FinishLoad();

    AudioClipFormat format_;
    AudioClipLoading loading_;
    std::string dataFile_;
    AudioDataLoadState state_ = AudioDataLoadState::Unloaded;
};

/// Makes "AudioClip" records and .wav files loadable (other sound formats are refused by name); from
/// RegisterEngineTypes.
void RegisterAudioClipAssets();

} // namespace engine
