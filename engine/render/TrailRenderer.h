#pragma once
// A trail behind a moving object: while emitting it records the object's position whenever it has
// moved `minVertexDistance`, and forgets points older than `time`. Advanced at the render step.

#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class TrailRenderer : public Renderer {
    ENGINE_COMPONENT(TrailRenderer, Renderer)
public:
    /// Scene data: "time", "emitting", "minVertexDistance", "widthMultiplier", "autodestruct".
    static void Reflect(TypeBuilder<TrailRenderer>& t);

    /// Seconds a point of the trail lasts.
    float time = 5.0f;
    /// Adds new points while true.
    bool emitting = true;
    /// Distance the object must move before a new point is added.
    float minVertexDistance = 0.1f;
    float widthMultiplier = 1.0f;
    /// Destroys the object once the trail has no points left.
    bool autodestruct = false;

    /// Points of the trail, oldest first.
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const;
    /// Drops every point.
    void Clear();

    Bounds bounds() const override;
    bool HasGeometry() const override { return !points_.empty(); }

    /// Ages the points and records the object's position (the render step calls it).
    void Step(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Point {
        Vector3 position;
        float age = 0.0f;
    };
    std::vector<Point> points_;
    // The box around the points, worked out again only after points were added or dropped.
    mutable Bounds bounds_;
    mutable bool boundsStale_ = true;
    Vector3 lastRecorded_{0.0f, 0.0f, 0.0f};
    bool recorded_ = false; // a point was recorded since the last Clear
};

} // namespace engine
