#pragma once
// The shot-list driver: its object carries the list of shots (one CinematicShotBehaviour per child
// object, in hierarchy order, as active at its creation) that the cinematic shot camera
// (CameraManager) plays one after the other, each as long as its clip plus half a second. The
// space key skips the running shot. When no active shot is left the driver switches its object off
// until the region loads again. Nothing is saved.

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

class CinematicShotBehaviour;

class CinematicController : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicController, engine::Behaviour)
public:
    /// The main camera's drawing depth during a shot (below the shot camera) and after it (above).
    static constexpr float kDepthInShot = 0.0f;
    static constexpr float kDepthInPlay = 10.0f;

    /// The shots found at creation, in hierarchy order.
    std::vector<engine::Ref<CinematicShotBehaviour>> allCinematics;
    /// The running shot's index; -1 before the first.
    int cinematicCount = -1;

    static void Reflect(engine::TypeBuilder<CinematicController>& t);

    /// Starts the next active shot, or ends the list.
    void ORunCinematic();
    /// The running shot is over: the cinematic camera off, then the next shot.
    void OnEndCinematicShot();
    /// Skips the running shot.
    void OnCancelCinematicShot();
    void OnSetupCinematicShot(const std::vector<engine::Ref<engine::GameObject>>& props, bool crossFade,
                              bool action, bool lerp, bool frontal, bool closeUp);
    void OnStartCinematicShot();
    void OnPlayOneShot(const std::shared_ptr<engine::AudioClip>& clip);
    /// The shots show no subtitles: does nothing.
    void OnPlaySubtitles(const std::string& text, float length, bool topSubtitles, bool bottomSubtitles);
    /// The running shot, or null.
    CinematicShotBehaviour* RunningShot() const;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<engine::GameObject*> props_; // the shot's props as plain pointers, reused
};

} // namespace brisal
