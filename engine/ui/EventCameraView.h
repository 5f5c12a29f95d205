#pragma once
// A world-space canvas's event camera as one pointer cast sees it. Everything the camera's
// world-to-screen conversion reads (pose, field of view or size, aspect, the pixels it draws into)
// is taken once, and the inverse of its pose is worked out once, so a cast over many graphics
// projects each corner with one matrix product. The arithmetic after that is the camera's own,
// step for step, so every point lands on the same pixel it did through the camera.

#include "engine/math/Types.h"

namespace engine {

class Camera;

class EventCameraView {
public:
    /// What the projection depends on; equal poses project every point alike.
    struct Pose {
        Matrix4x4 cameraToWorld{1.0f};
        float fieldOfView = 0.0f, orthographicSize = 0.0f, aspect = 1.0f;
        float left = 0.0f, bottom = 0.0f, width = 1.0f, height = 1.0f;
        bool orthographic = false;
        /// Compared bit for bit: a value kept as it was (a NaN too) counts as kept.
        bool operator==(const Pose& other) const;
    };
    /// The camera's pose now (cheap: no inverse).
    static Pose PoseOf(const Camera& camera);

    explicit EventCameraView(const Pose& pose);
    const Pose& pose() const { return pose_; }
    /// As Camera::WorldToScreenPoint: pixels from the bottom-left, z the distance in front.
    Vector3 ToScreen(const Vector3& world) const;
    /// The distance in front of the camera alone (the z of ToScreen).
    float Depth(const Vector3& world) const;

private:
    Pose pose_;
    Matrix4x4 worldToCamera_;
    float halfHeight_;
};

} // namespace engine
