#pragma once
// Math value types shared by engine and game: glm vectors, quaternion, matrix, and an RGBA colour.
//
// Convention (what the game code assumes): left-handed, Y up. +X is right, +Y is up, +Z is forward.
// A positive rotation about an axis turns clockwise when seen looking along that axis (a positive
// yaw turns forward towards right, a positive pitch turns forward downwards). Euler angles are in
// degrees and applied Z first, then X, then Y (yaw outermost): Euler(x, y, z) = Ry * Rx * Rz.
// glm's quaternion product and `q * v` are used unchanged; only the reading of the axes differs
// from glm's right-handed helpers (lookAt/perspective), which engine code must not use.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat; // constructed as Quaternion(w, x, y, z)
using Matrix4x4 = glm::mat4;

/// Linear RGBA colour with float channels (1 is full intensity or opaque).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    /// All channels 0 (transparent black).
    constexpr Color() = default;
    /// Colour from channels; opaque unless `alpha` is given.
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    static const Color White;
    static const Color Black;
    /// Transparent black.
    static const Color Clear;
    static const Color Red;
    static const Color Green;
    static const Color Blue;
    /// The slightly warm yellow the game's colours were chosen against.
    static const Color Yellow;
    static const Color Grey;

    /// Channels as (r, g, b, a).
    constexpr Vector4 ToVector4() const { return Vector4(r, g, b, a); }
    /// Colour from (x, y, z, w) as (r, g, b, a).
    static constexpr Color FromVector4(const Vector4& v) { return Color(v.x, v.y, v.z, v.w); }

    /// Channel-wise blend from `from` to `to`; `t` is clamped to 0..1, and at 1 or beyond the
    /// answer is `to` itself (the blend's arithmetic need not land on it exactly).
    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        if (t >= 1.0f)
            return to;
        return LerpUnclamped(from, to, t < 0.0f ? 0.0f : t);
    }
    /// Channel-wise blend without clamping `t`.
    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
        return Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                     from.a + (to.a - from.a) * t);
    }

    friend constexpr bool operator==(const Color& x, const Color& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }
    friend constexpr Color operator+(const Color& x, const Color& y) {
        return Color(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a);
    }
    friend constexpr Color operator-(const Color& x, const Color& y) {
        return Color(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a);
    }
    /// Channel-wise product (tinting).
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return Color(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a);
    }
    friend constexpr Color operator*(const Color& c, float s) {
        return Color(c.r * s, c.g * s, c.b * s, c.a * s);
    }
    friend constexpr Color operator*(float s, const Color& c) { return c * s; }
    friend constexpr Color operator/(const Color& c, float s) {
        return Color(c.r / s, c.g / s, c.b / s, c.a / s);
    }
    Color& operator+=(const Color& o) { return *this = *this + o; }
    Color& operator-=(const Color& o) { return *this = *this - o; }
    Color& operator*=(const Color& o) { return *this = *this * o; }
    Color& operator*=(float s) { return *this = *this * s; }
};

inline constexpr Color Color::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::Yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr Color Color::Grey{0.5f, 0.5f, 0.5f, 1.0f};

} // namespace engine
