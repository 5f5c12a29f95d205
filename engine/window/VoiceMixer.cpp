#include "engine/window/VoiceMixer.h"

#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

namespace engine {

void VoiceMixer::AddVoice(const StereoSamples& sound, double start, float volume, float pitch, bool loop, int frames,
                          std::vector<float>& out) {
    const std::size_t length = sound.FrameCount();
    if (length == 0 || volume <= 0.0f || pitch == 0.0f)
        return;
    // A clip longer than its samples plays them over and over until its own end.
    const double samplesLength = static_cast<double>(length);
    const double clipLength = static_cast<double>(std::max(sound.clipFrames, length));
    double position = start * sound.rate;
    for (int i = 0; i < frames; ++i, position += pitch) {
        double at = position;
        if (loop)
            at = std::fmod(std::fmod(at, clipLength) + clipLength, clipLength);
        else if (at < 0.0 || at >= clipLength)
            break;
        const std::size_t f = std::min(static_cast<std::size_t>(std::fmod(at, samplesLength)), length - 1);
        out[static_cast<std::size_t>(i) * 2] += sound.frames[f * 2] * volume;
        out[static_cast<std::size_t>(i) * 2 + 1] += sound.frames[f * 2 + 1] * volume;
    }
}

void VoiceMixer::Mix(const AudioMixer& mixer, int frames, std::vector<float>& out) {
    out.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    mixer.SoundingVoices(voices_);
    for (const AudioVoiceRef& voice : voices_) {
        const StereoSamples* sound = samples_.Of(*voice.clip);
        if (!sound)
            continue;
        AddVoice(*sound, voice.time, voice.volume, voice.source->pitch, !voice.oneShot && voice.source->loop, frames,
                 out);
    }
    for (float& s : out)
        s = Limit(s);
}

float VoiceMixer::Limit(float s) {
    // Below the knee the mix passes as it is; above it several loud voices together bend
    // smoothly towards full scale instead of clipping.
    constexpr float kKnee = 0.8f;
    const float a = std::abs(s);
    if (a <= kKnee)
        return s;
    const float bent = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
    return s < 0.0f ? -bent : bent;
}

} // namespace engine
