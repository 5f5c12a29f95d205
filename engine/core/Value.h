#pragma once
// The argument a message, a delayed call or a persistent call carries: none, bool, int, float,
// text, 3-vector, colour, an enum (as its number), an object or component reference, or a pair of
// enum values.
//
// A value is built at every message call, so it stays on the stack: text up to kInlineText
// characters is kept inside it, references are plain handle copies, and only longer text takes
// heap memory (and so a destructor that does anything).

#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Value {
public:
    using Pair = std::array<int, 2>;
    enum class Kind : uint8_t { None, Bool, Int, Float, String, Vec3, Rgba, Reference, EnumPair };
    static constexpr size_t kInlineText = 22;

    Value() = default;
    Value(bool v) : kind_(Kind::Bool) { Put(v); }
    Value(int v) : kind_(Kind::Int) { Put(v); }
    Value(float v) : kind_(Kind::Float) { Put(v); }
    Value(double v) : kind_(Kind::Float) { Put(static_cast<float>(v)); }
    Value(const char* v) { SetText(std::string_view(v)); }
    Value(const std::string& v) { SetText(v); }
    Value(std::string_view v) { SetText(v); }
    Value(const engine::Vector3& v) : kind_(Kind::Vec3) { Put(v); }
    Value(const engine::Color& v) : kind_(Kind::Rgba) { Put(v); }
    Value(engine::Object* v) : kind_(Kind::Reference) { Put(Ref<engine::Object>(v)); }
    template <class T>
    Value(const Ref<T>& v) : kind_(Kind::Reference) {
        Put(Ref<engine::Object>(v));
    }
    template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
    Value(E v) : kind_(Kind::Int) {
        Put(static_cast<int>(v));
    }
    template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
    Value(std::array<E, 2> v) : kind_(Kind::EnumPair) {
        Put(Pair{static_cast<int>(v[0]), static_cast<int>(v[1])});
    }
    Value(Pair v) : kind_(Kind::EnumPair) { Put(v); }

    Value(const Value& other) { CopyFrom(other); }
    Value& operator=(const Value& other) {
        if (this != &other) {
            FreeText();
            CopyFrom(other);
        }
        return *this;
    }
    ~Value() { FreeText(); }

    bool IsNone() const { return kind_ == Kind::None; }
    Kind GetKind() const { return kind_; }
    /// Name of the held kind, for error messages ("none", "int", ...).
    const char* KindName() const;

    /// Converts to a handler's parameter type; false when the kinds do not match.
    /// Numbers convert between int and float; enums take an int.
    template <class T>
    bool TryAs(T& out) const;

private:
    template <class T>
    void Put(const T& v) {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(storage_));
        std::memcpy(storage_, &v, sizeof(T));
    }
    template <class T>
    T Take() const {
        T v;
        std::memcpy(static_cast<void*>(&v), storage_, sizeof(T));
        return v;
    }
    std::string_view Text() const {
        return {heapText_ ? Take<const char*>() : reinterpret_cast<const char*>(storage_), length_};
    }
    void SetText(std::string_view text);
    void CopyFrom(const Value& other);
    void FreeText() {
        if (heapText_) [[unlikely]]
            delete[] Take<char*>();
    }

    // Cleared at construction (three stores): GCC cannot see that the text pointer is read only
    // when heapText_ is set, and warns at every copy when the buffer starts unset.
    alignas(8) unsigned char storage_[kInlineText + 2] = {};
    uint32_t length_ = 0; // of the text
    Kind kind_ = Kind::None;
    bool heapText_ = false;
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
        if (kind_ == Kind::Bool) {
            out = Take<bool>();
            return true;
        }
        if (kind_ == Kind::Int) {
            out = Take<int>() != 0;
            return true;
        }
        return false;
    } else if constexpr (std::is_enum_v<U> || std::is_integral_v<U>) {
        if (kind_ == Kind::Int) {
            out = static_cast<U>(Take<int>());
            return true;
        }
        return false;
    } else if constexpr (std::is_floating_point_v<U>) {
        if (kind_ == Kind::Float) {
            out = static_cast<U>(Take<float>());
            return true;
        }
        if (kind_ == Kind::Int) {
            out = static_cast<U>(Take<int>());
            return true;
        }
        return false;
    } else if constexpr (std::is_same_v<U, std::string>) {
        if (kind_ == Kind::String) {
            out.assign(Text());
            return true;
        }
        return false;
    } else if constexpr (std::is_same_v<U, engine::Vector3>) {
        if (kind_ == Kind::Vec3) {
            out = Take<engine::Vector3>();
            return true;
        }
        return false;
    } else if constexpr (std::is_same_v<U, engine::Color>) {
        if (kind_ == Kind::Rgba) {
            out = Take<engine::Color>();
            return true;
        }
        return false;
    } else if constexpr (detail::IsRef<U>::value) {
        if (IsNone()) {
            out = U();
            return true;
        }
        if (kind_ == Kind::Reference) {
            engine::Object* o = Take<Ref<engine::Object>>().Get();
            out = U::DynamicFrom(o);
            return !o || out.Get();
        }
        return false;
    } else if constexpr (std::is_pointer_v<U> &&
                         std::is_base_of_v<engine::Object, std::remove_pointer_t<U>>) {
        if (IsNone()) {
            out = nullptr;
            return true;
        }
        if (kind_ == Kind::Reference) {
            engine::Object* o = Take<Ref<engine::Object>>().Get();
            out = dynamic_cast<U>(o);
            return !o || out;
        }
        return false;
    } else if constexpr (std::is_same_v<U, Pair>) {
        if (kind_ == Kind::EnumPair) {
            out = Take<Pair>();
            return true;
        }
        return false;
    } else if constexpr (std::is_array_v<U> || requires {
                             typename U::value_type;
                             U{}.size() == 2;
                         }) {
        using E = typename U::value_type;
        if (kind_ == Kind::EnumPair) {
            Pair p = Take<Pair>();
            out = U{static_cast<E>(p[0]), static_cast<E>(p[1])};
            return true;
        }
        return false;
    } else {
        static_assert(sizeof(U) == 0, "unsupported message argument type");
        return false;
    }
}

} // namespace engine
