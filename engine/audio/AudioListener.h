#pragma once
// The ears of the world: 3D sources are attenuated by their distance to the first enabled
// listener. Without one, nothing is heard. The global volume and pause belong to the running
// engine (each test starts at volume 1, not paused).

#include "engine/core/Component.h"

namespace engine {

class AudioMixer;

class AudioListener : public Component {
    ENGINE_COMPONENT(AudioListener, Component)
public:
    /// Master volume 0..1 applied to every source that does not ignore it.
    static float volume();
    /// Sets the master volume (clamped to 0..1).
    static void SetVolume(float value);
    /// True while every source that does not ignore the pause is held.
    static bool pause();
    /// Holds or releases every source that does not ignore the pause.
    static void SetPause(bool value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioMixer* mixer_ = nullptr;
};

} // namespace engine
