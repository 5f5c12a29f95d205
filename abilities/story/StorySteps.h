#pragma once
// The steps the story moments share: a fixed camera shot, its end, a narration, a shake and sending
// Reduze to a mark. A moment wired without its viewpoint, narration or camera logs which field of
// which moment is missing and skips that one step; the rest of the moment plays on its timing.

#include "core/common/E_CameraStates.h"
#include "engine/core/Routine.h"

namespace engine {
class Component;
class GameObject;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class CameraController;

/// The timeline of a moment's steps: each wait ends at its mark counted from the moment's start, so
/// waits that each end on a frame boundary do not add up to a late end.
class StoryTimeline {
public:
    /// Starts the timeline now.
    StoryTimeline();
    /// Waits until `seconds` after the previous mark.
    engine::detail::WaitAwaiter Wait(float seconds);

private:
    double start_;
    double elapsed_ = 0.0;
};

class StorySteps {
public:
    /// The gameplay camera's controller on the main camera; null with an error naming `self`.
    static CameraController* Camera(const engine::Component& self);
    /// A fixed shot from `viewpoint`; a delay above 0 ends it by itself. A missing viewpoint or camera
    /// is reported (naming `field`) and no shot starts.
    static void FixedShot(const engine::Component& self, CameraController* camera,
                          engine::GameObject* viewpoint, const char* field, E_CameraTransitions transition,
                          float delay = 0.0f);
    /// Ends the current fixed shot (it ends with the transition stored at its start).
    static void EndShot(const engine::Component& self, CameraController* camera,
                        E_CameraTransitions transition);
    /// The narration pair of `asset`; a missing asset is reported naming `field`.
    static void Narrate(const engine::Component& self, const AudioFileObjectClass* asset, const char* field);
    /// A camera shake of `seconds`.
    static void Shake(const engine::Component& self, CameraController* camera, float seconds);
    /// Sends Reduze walking to `mark`'s position and heading; a missing mark is reported naming `field`.
    static void SendReduzeTo(const engine::Component& self, const engine::GameObject* mark,
                             const char* field);
};

} // namespace brisal
