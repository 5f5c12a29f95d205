#pragma once
// The argument a message, a delayed call or a persistent call carries: none, bool, int, float,
// text, 3-vector, colour, an enum (as its number), an object or component reference, or a pair of
// enum values.

#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <array>
#include <string>
#include <type_traits>
#include <variant>

namespace engine {

class Value {
public:
    using Pair = std::array<int, 2>;
    using Storage =
        std::variant<std::monostate, bool, int, float, std::string, Vector3, Color, Ref<Object>, Pair>;

    Value() = default;
    Value(bool v) : v_(v) {}
    Value(int v) : v_(v) {}
    Value(float v) : v_(v) {}
    Value(double v) : v_(static_cast<float>(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(std::string_view v) : v_(std::string(v)) {}
    Value(const Vector3& v) : v_(v) {}
    Value(const Color& v) : v_(v) {}
    Value(Object* v) : v_(Ref<Object>(v)) {}
    template <class T>
    Value(const Ref<T>& v) : v_(Ref<Object>(v)) {}
    template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
    Value(E v) : v_(static_cast<int>(v)) {}
    template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
    Value(std::array<E, 2> v) : v_(Pair{static_cast<int>(v[0]), static_cast<int>(v[1])}) {}
    Value(Pair v) : v_(v) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(v_); }
    const Storage& Get() const { return v_; }
    /// Name of the held kind, for error messages ("none", "int", ...).
    const char* KindName() const;

    /// Converts to a handler's parameter type; false when the kinds do not match.
    /// Numbers convert between int and float; enums take an int.
    template <class T>
    bool TryAs(T& out) const;

private:
    Storage v_;
};

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
} // namespace detail

template <class T>
bool Value::TryAs(T& out) const {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        if (auto* b = std::get_if<bool>(&v_)) {
            out = *b;
            return true;
        }
        if (auto* i = std::get_if<int>(&v_)) {
            out = *i != 0;
            return true;
        }
        return false;
    } else if constexpr (std::is_enum_v<U> || std::is_integral_v<U>) {
        if (auto* i = std::get_if<int>(&v_)) {
            out = static_cast<U>(*i);
            return true;
        }
        return false;
    } else if constexpr (std::is_floating_point_v<U>) {
        if (auto* f = std::get_if<float>(&v_)) {
            out = static_cast<U>(*f);
            return true;
        }
        if (auto* i = std::get_if<int>(&v_)) {
            out = static_cast<U>(*i);
            return true;
        }
        return false;
    } else if constexpr (std::is_same_v<U, std::string>) {
        if (auto* s = std::get_if<std::string>(&v_)) {
            out = *s;
            return true;
        }
        return false;
    } else if constexpr (std::is_same_v<U, Vector3> || std::is_same_v<U, Color>) {
        if (auto* p = std::get_if<U>(&v_)) {
            out = *p;
            return true;
        }
        return false;
    } else if constexpr (detail::IsRef<U>::value) {
        if (IsNone()) {
            out = U();
            return true;
        }
        if (auto* r = std::get_if<Ref<Object>>(&v_)) {
            out = U::DynamicFrom(r->Get());
            return !r->Get() || out.Get();
        }
        return false;
    } else if constexpr (std::is_pointer_v<U> && std::is_base_of_v<Object, std::remove_pointer_t<U>>) {
        if (IsNone()) {
            out = nullptr;
            return true;
        }
        if (auto* r = std::get_if<Ref<Object>>(&v_)) {
            out = dynamic_cast<U>(r->Get());
            return !r->Get() || out;
        }
        return false;
    } else if constexpr (std::is_same_v<U, Pair>) {
        if (auto* p = std::get_if<Pair>(&v_)) {
            out = *p;
            return true;
        }
        return false;
    } else if constexpr (std::is_array_v<U> || requires {
                             typename U::value_type;
                             U{}.size() == 2;
                         }) {
        using E = typename U::value_type;
        if (auto* p = std::get_if<Pair>(&v_)) {
            out = U{static_cast<E>((*p)[0]), static_cast<E>((*p)[1])};
            return true;
        }
        return false;
    } else {
        static_assert(sizeof(U) == 0, "unsupported message argument type");
        return false;
    }
}

} // namespace engine
