#pragma once
// An axis-aligned rectangle: position of its minimum corner and its size. Scene data writes it
// as [x, y, width, height] or {"x": .., "y": .., "width": .., "height": ..}.

#include "engine/math/Types.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace engine {

struct Rect {
    /// The minimum corner and the size.
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    /// An empty rectangle at the origin.
    constexpr Rect() = default;
    /// A rectangle from its minimum corner and size.
    constexpr Rect(float left, float bottom, float w, float h) : x(left), y(bottom), width(w), height(h) {}
    /// The rectangle between two corners.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return Rect(xmin, ymin, xmax - xmin, ymax - ymin);
    }

    /// Edges, corners, size and centre.
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    Vector2 min() const { return Vector2(x, y); }
    Vector2 max() const { return Vector2(x + width, y + height); }
    Vector2 size() const { return Vector2(width, height); }
    Vector2 center() const { return Vector2(x + width * 0.5f, y + height * 0.5f); }
    Vector2 position() const { return Vector2(x, y); }
    /// The point is inside or on the edge.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    /// The rectangles share some area.
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }

    /// Exact comparison.
    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }

    /// Scene data reader.
    static bool FromJson(const nlohmann::json& j, Rect& out, std::string& error);
};

} // namespace engine
