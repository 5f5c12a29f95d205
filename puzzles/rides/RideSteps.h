#pragma once
// The steps the rides share: the gameplay camera (asked for quietly: a ride waits for it), a fixed
// shot and its end, Reduze held on a seat and let go, and the ride's save key. A moving ride saves
// where it stands under the key of the place it was created at, so that the next load, which
// creates it there again, finds the value.

#include "core/common/E_CameraStates.h"

#include <string>

namespace engine {
class Component;
class GameObject;
} // namespace engine

namespace brisal {

class CameraController;

/// A save key taken once, at the first use, and kept.
class RideKey {
public:
    const std::string& Of(const engine::Component& owner);
    int LoadInt(const engine::Component& owner);
    bool LoadBool(const engine::Component& owner);
    void Save(const engine::Component& owner, int value);
    void Save(const engine::Component& owner, bool value);

private:
    std::string key_;
};

class RideSteps {
public:
    /// The gameplay camera's controller on the main camera, or null.
    static CameraController* Camera();
    /// A fixed shot from `viewpoint` (skipped without camera or viewpoint); `seconds` above 0 ends
    /// it by itself.
    static void Shot(engine::GameObject* viewpoint, E_CameraTransitions transition, float seconds = 0.0f);
    /// Returns the camera to gameplay.
    static void EndShot();
    /// Reduze held on `seat`, carried with it.
    static void Seat(engine::GameObject* seat);
    /// Reduze let go at `seat`'s pose.
    static void Release(engine::GameObject* seat);
};

} // namespace brisal
