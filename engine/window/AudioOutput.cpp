/*
 * Opens SDL's default audio device without a callback and feeds it by queuing: each Play call
 * turns elapsed seconds into whole sample frames, mixes the voices and queues the block. When
 * opening fails device_ stays 0 and Play does nothing.
 */
#include "engine/window/AudioOutput.h"

#include "engine/base/Log.h"

#include <SDL.h>

namespace engine {

namespace {
constexpr int kRate = 48000;
// The device asks for 512 frames at a time (about 11 ms); the queue is kept under 4 game frames.
constexpr int kDeviceFrames = 512;
constexpr double kMostQueuedSeconds = 4.0 / 60.0;
} // namespace

AudioOutput::AudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("[Window] No sound: {}", SDL_GetError());
        return;
    }
    started_ = true;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::Warning("[Window] No sound: {}", SDL_GetError());
        // started_ stays true here, so the destructor still shuts the subsystem down.
        return;
    }
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Play(const AudioMixer& mixer, double seconds) {
    if (device_ == 0)
        return;
    // Carries the fraction over: 0.0101 s at 48000 is 484.8 frames, so one call mixes 484 and the
    // next 485.
    owed_ += seconds * rate_;
    const int frames = static_cast<int>(owed_);
    owed_ -= frames;
    if (frames <= 0)
        return;
    // Bytes to seconds, for two float channels. At 48000 the limit is 3200 frames, or 25600 bytes.
    const double queued = static_cast<double>(SDL_GetQueuedAudioSize(device_)) / (2.0 * sizeof(float) * rate_);
    if (queued > kMostQueuedSeconds)
        return;
    mixer_.Mix(mixer, frames, block_);
    SDL_QueueAudio(device_, block_.data(), static_cast<Uint32>(block_.size() * sizeof(float)));
}

} // namespace engine
