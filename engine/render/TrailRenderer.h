#pragma once
// A trail behind a moving object: while emitting it records the object's position whenever it has
// moved `minVertexDistance`, and forgets points older than `time`. Advanced at the render step.
// A moving trail adds a point and drops one nearly every frame, so neither may cost a pass over
// its points: ages are read off one clock, and the box comes from candidates kept per axis.

#include "engine/render/Renderer.h"

#include <array>
#include <cstdint>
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
    int positionCount() const { return static_cast<int>(points_.size() - first_); }
    Vector3 GetPosition(int index) const;
    /// Drops every point.
    void Clear();

    Bounds bounds() const override;
    bool HasGeometry() const override { return !points_.empty(); }
    const Bounds* DrawnBounds() const override;

    /// Ages the points and records the object's position (the render step calls it).
    void Step(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Point {
        Vector3 position;
        double born = 0.0; // the trail's clock when recorded
    };
    /// For one axis and one side (lowest or highest), the indices of the points alive that can
    /// still be the extreme once the older ones drop: oldest first, each strictly beyond the one
    /// before on that side, so the front is the extreme of all points alive.
    /// Each entry keeps the point's coordinate on the side's axis beside its index, so a new
    /// point is weighed against it without a look into the points.
    struct Candidates {
        struct Entry {
            float value;
            std::uint32_t index;
        };
        std::vector<Entry> entries;
        size_t first = 0;
        /// Drops the candidates a new point at `value` equals or passes, then adds it.
        template <bool Lowest>
        void Take(float value, std::uint32_t index) {
            while (entries.size() > first) {
                const float kept = entries.back().value;
                if (Lowest ? kept < value : kept > value)
                    break;
                entries.pop_back();
            }
            entries.push_back({value, index});
        }
    };
    void Record(const Vector3& position);
    /// Empties the storage, keeping the last point recorded for the distance check.
    void ForgetPoints();
    /// Drops the oldest point.
    void DropOldest();
    /// Moves the points alive to the front of the storage once the dropped ones are the most.
    void Compact();

    std::vector<Point> points_; // points_[first_..] are alive, oldest first
    size_t first_ = 0;
    double clock_ = 0.0; // the sum of the steps' times
    std::array<Candidates, 6> extremes_; // lowest x, y, z, then highest x, y, z
    Vector3 lastRecorded_{0.0f, 0.0f, 0.0f};
    bool recorded_ = false; // a point was recorded since the last Clear
    // drawn_ holds the box of the points alive: most steps neither add nor drop one.
    mutable bool boxKept_ = false;
};

} // namespace engine
