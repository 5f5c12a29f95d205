#pragma once
// One shot of a shot list: the objects the cinematic shot camera frames, how it frames them, and an
// optional voice clip. It waits for the camera's first framing, then plays its clip and lasts the
// clip's length (or CinematicLength without one) plus half a second, and switches its object off.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CinematicController;

class CinematicShotBehaviour : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicShotBehaviour, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::GameObject>> CinematicProps;
    bool CrossFade = false;
    bool ActionCam = false;
    bool LerpCam = false;
    bool FrontalShot = false;
    bool CloseUpShot = false;
    /// Played as narration once the camera is ready.
    std::shared_ptr<engine::AudioClip> CinematicAudio;
    /// Seconds of the shot without a clip; the clip's length replaces it.
    float CinematicLength = 0.0f;
    /// Carried by the shot with no effect: the shots show no subtitles nor bars of their own.
    std::string CinematicText;
    bool TopSubtitles = false;
    bool CinematicBars = false;

    // Run time.
    engine::Ref<CinematicController> thisController;
    bool isStarted = false;
    /// The clip has been dealt with.
    bool isInitialized = false;
    /// Seconds of the shot since the camera's first framing.
    float timer = 0.0f;
    /// The tail added to the length.
    float defaultTimeout = 0.5f;

    static void Reflect(engine::TypeBuilder<CinematicShotBehaviour>& t);
    /// Starts this shot for `controller`.
    void OnStart(CinematicController* controller);

protected:
    void Update() override;
};

} // namespace brisal
