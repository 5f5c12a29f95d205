#pragma once
// Editor-set fields and message handlers, declared once per class under the member's own name:
//
//   static void Reflect(engine::TypeBuilder<Lever>& t) {
//       ENGINE_FIELD(TimeOut);
//       ENGINE_FIELD(Handle).Required();      // the loader reports it when the data leaves it unset
//       ENGINE_HANDLER(OnUse);
//       ENGINE_HANDLER_OF(OnPush, float);     // one overload of several
//       t.Field("Speed", &Lever::speed_);     // only where the data name differs from the member's
//   }
//
// The same declarations drive scene loading (with error messages naming scene, object and
// field), copying on Instantiate, and calls by name (messages, delayed calls, UI bindings).
// Plain structs used in fields declare `static void Reflect(engine::StructBuilder<S>& s)` and list
// their members with ENGINE_STRUCT_FIELD(member).

#include "engine/core/DataValue.h"
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Name.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Value.h"
#include "engine/math/Types.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Asset;

/// What a field reader needs from the scene or prefab being read.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    /// Logs one error naming the file, object path, component and field being read.
    virtual void Error(std::string_view message) = 0;
    /// Runs after every object of the file exists (references are resolved there).
    virtual void Defer(std::function<void()> fixup) = 0;
    /// An object of the file by path from its root ("Root/Child"); null when absent.
    virtual GameObject* FindObject(std::string_view path) = 0;
    /// An asset by path; null (with a warning) when absent.
    virtual std::shared_ptr<Asset> LoadAsset(std::string_view path) = 0;

    /// A reference waiting for every object of the file: what `found` does with the object at
    /// `path` once it exists (sets the field at `out`). A plain record, so that the many references
    /// a load reads cost no callable made for each.
    struct Lookup;
    using FoundObject = void (*)(GameObject& found, const Lookup& lookup, ReadContext& ctx);
    /// A reference to look up: its texts are views, valid while the call that hands it out runs.
    struct Lookup {
        std::string_view path;
        /// The component type the reference names; "" for the field's own type.
        std::string_view component;
        void* out = nullptr;
        FoundObject found = nullptr;
    };
    /// Runs `lookup` after every object of the file exists, naming the field being read now in its
    /// errors; by default through Defer. The texts it views are copied: they need only live
    /// through this call.
    virtual void DeferLookup(const Lookup& lookup);
    /// The lookup itself: `found` with the object, or one error for a missing object.
    void RunLookup(const Lookup& lookup);

    /// The field being read ("Items[2].Name"), kept for deferred errors.
    std::string field;
};

/// Reads and copies values of one C++ type from scene data. Specialised below per kind.
template <class T, class = void>
struct FieldCodec;

namespace detail {
// What the codecs below need of a data value, out of line so that this header (included nearly
// everywhere) needs only the forward declaration of the json type.
inline JsonType TypeOf(const DataValue& j) {
    return j.type();
}
inline bool IsNumber(JsonType t) {
    return t == JsonType::Int || t == JsonType::Unsigned || t == JsonType::Float;
}
inline bool IsWhole(JsonType t) {
    return t == JsonType::Int || t == JsonType::Unsigned;
}
inline bool BoolOf(const DataValue& j) {
    return j.AsBool();
}
inline std::int64_t IntOf(const DataValue& j) {
    return j.AsInt();
}
inline std::uint64_t UnsignedOf(const DataValue& j) {
    return j.AsUnsigned();
}
/// Any number as a double.
inline double NumberOf(const DataValue& j) {
    return j.AsNumber();
}
inline std::string_view StringOf(const DataValue& j) {
    return j.AsString();
}
/// Elements of an array (0 for anything else).
inline size_t SizeOf(const DataValue& j) {
    return j.type() == JsonType::Array ? j.size() : 0;
}
/// A number written as the data writes it ("1e+300").
std::string NumberText(double value);

std::string JsonKind(const DataValue& j);
void TypeError(ReadContext& ctx, const char* expected, const DataValue& j);
bool ReadFloats(const DataValue& j, float* out, int n, ReadContext& ctx, const char* what);
/// False, with an error naming the value, when a number does not fit in a float.
bool FitsFloat(double value, ReadContext& ctx);
/// Looks up a component on an object by type name; null when absent.
Component* FindComponentByTypeName(GameObject* object, std::string_view typeName);
/// Reads a reference description: "path", {"ref": "path", "component": "Type"} or null.
bool ReadRefPath(const DataValue& j, std::string& path, std::string& component, ReadContext& ctx);
/// As above, the path and component viewed in `j`.
bool ReadRefPath(const DataValue& j, std::string_view& path, std::string_view& component, ReadContext& ctx);
/// Once every object of the file exists, calls `found` with the object at `path` (nothing for an
/// empty path); a missing object is one error naming the field being read now.
void DeferObjectLookup(ReadContext& ctx, const std::string& path, std::function<void(GameObject&)> found);
/// As above, as a plain record (see ReadContext::Lookup).
void DeferObjectLookup(ReadContext& ctx, std::string_view path, std::string_view component, void* out,
                       ReadContext::FoundObject found);
/// Builds the value as nlohmann's and hands it to `read`.
bool ReadBuiltJson(const DataValue& j, bool (*read)(void* context, const nlohmann::json& built), void* context);
/// Calls `read` with the value as nlohmann's: itself, or built for a value read in place (the
/// types that read themselves from JSON).
template <class F>
bool WithJson(const DataValue& j, F&& read) {
    if (const nlohmann::json* json = j.json())
        return read(*json);
    using R = std::remove_reference_t<F>;
    return ReadBuiltJson(
        j, [](void* c, const nlohmann::json& built) -> bool { return (*static_cast<R*>(c))(built); },
        static_cast<void*>(&read));
}
} // namespace detail

/// The class a TypeBuilder or StructBuilder declares, read by the declaration macros.
template <class Builder>
using BuiltClass = typename std::remove_cvref_t<Builder>::Class;

/// The field list of a plain struct used inside components' fields.
template <class S>
class StructBuilder {
public:
    using Class = S;
    struct Member {
        std::string name;
        std::function<bool(const DataValue&, S&, ReadContext&)> read;
        std::function<void(S&, const RemapFn&)> remap;
    };
    /// A member just declared; Within() bounds the numbers the data may give it.
    template <class M>
    class MemberDeclaration {
    public:
        MemberDeclaration(StructBuilder& builder, size_t index, M S::*member)
            : builder_(builder), index_(index), member_(member) {}
        /// A value below `least` or above `most` is one error naming the field, and the bound it
        /// passed is kept instead: data cannot ask for counts or rates the engine cannot serve.
        void Within(M least, M most) {
            static_assert(std::is_arithmetic_v<M> && !std::is_same_v<M, bool>, "only numbers have bounds");
            builder_.members[index_].read = [member = member_, least, most](const DataValue& j, S& s,
                                                                          ReadContext& ctx) {
                M value = s.*member;
                if (!FieldCodec<M>::Read(j, value, ctx))
                    return false;
                if (value >= least && value <= most) {
                    s.*member = value;
                    return true;
                }
                s.*member = value < least ? least : most;
                auto text = [](M v) {
                    if constexpr (std::is_integral_v<M>)
                        return std::to_string(v);
                    else
                        return detail::NumberText(static_cast<double>(v));
                };
                ctx.Error("value " + text(value) + " is outside " + text(least) + ".." + text(most) + "; " +
                          text(s.*member) + " is used");
                return false;
            };
        }

    private:
        StructBuilder& builder_;
        size_t index_;
        M S::*member_;
    };

    template <class M>
    MemberDeclaration<M> Field(const char* name, M S::*member) {
        members.push_back({name,
                           [member](const DataValue& j, S& s, ReadContext& ctx) {
                               return FieldCodec<M>::Read(j, s.*member, ctx);
                           },
                           [member](S& s, const RemapFn& fn) { FieldCodec<M>::Remap(s.*member, fn); }});
        return MemberDeclaration<M>(*this, members.size() - 1, member);
    }
    /// The member of that name; null if none. Structs have a few members: a look at each is
    /// quicker than hashing the name.
    const Member* Find(std::string_view name) const {
        for (const Member& m : members)
            if (m.name == name)
                return &m;
        return nullptr;
    }
    std::vector<Member> members;
};

template <class S>
const StructBuilder<S>& StructFields() {
    static const StructBuilder<S> fields = [] {
        StructBuilder<S> b;
        S::Reflect(b);
        return b;
    }();
    return fields;
}

/// The field of that name on `type` or its parents, as TypeInfo::FindField, through a map built
/// once per type: loading a scene looks up every field it reads.
const FieldInfo* LookUpField(const TypeInfo& type, std::string_view name);

// --- codecs ---------------------------------------------------------------------------------

template <>
struct FieldCodec<bool> {
    static constexpr const char* kName = "bool";
    static bool Read(const DataValue& j, bool& out, ReadContext& ctx) {
        const detail::JsonType type = detail::TypeOf(j);
        if (type == detail::JsonType::Bool)
            out = detail::BoolOf(j);
        else if (detail::IsWhole(type) && (detail::IntOf(j) == 0 || detail::IntOf(j) == 1))
            out = detail::IntOf(j) == 1;
        else
            return detail::TypeError(ctx, kName, j), false;
        return true;
    }
    static void Remap(bool&, const RemapFn&) {}
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* kName = "int";
    static bool Read(const DataValue& j, T& out, ReadContext& ctx) {
        const detail::JsonType type = detail::TypeOf(j);
        if (type == detail::JsonType::Unsigned) {
            auto v = detail::UnsignedOf(j);
            if (!std::in_range<T>(v))
                return OutOfRange(ctx, std::to_string(v)), false;
            out = static_cast<T>(v);
        } else if (type == detail::JsonType::Int) {
            auto v = detail::IntOf(j);
            if (!std::in_range<T>(v))
                return OutOfRange(ctx, std::to_string(v)), false;
            out = static_cast<T>(v);
        } else if (type == detail::JsonType::Float) {
            // Only whole numbers within range; the range test comes first, as casting a double
            // beyond it is undefined.
            double v = detail::NumberOf(j);
            if (!(v >= static_cast<double>(std::numeric_limits<T>::min()) &&
                  v <= static_cast<double>(std::numeric_limits<T>::max())))
                return OutOfRange(ctx, detail::NumberText(v)), false;
            if (v != static_cast<double>(static_cast<T>(v)))
                return detail::TypeError(ctx, kName, j), false;
            out = static_cast<T>(v);
        } else
            return detail::TypeError(ctx, kName, j), false;
        return true;
    }
    static void OutOfRange(ReadContext& ctx, const std::string& value) {
        ctx.Error("value " + value + " is out of the range of an int");
    }
    static void Remap(T&, const RemapFn&) {}
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr const char* kName = "float";
    static bool Read(const DataValue& j, T& out, ReadContext& ctx) {
        if (!detail::IsNumber(detail::TypeOf(j)))
            return detail::TypeError(ctx, kName, j), false;
        double v = detail::NumberOf(j);
        if constexpr (std::is_same_v<T, float>)
            if (!detail::FitsFloat(v, ctx))
                return false;
        out = static_cast<T>(v);
        return true;
    }
    static void Remap(T&, const RemapFn&) {}
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* kName = "string";
    static bool Read(const DataValue& j, std::string& out, ReadContext& ctx) {
        if (detail::TypeOf(j) != detail::JsonType::String)
            return detail::TypeError(ctx, kName, j), false;
        out = detail::StringOf(j);
        return true;
    }
    static void Remap(std::string&, const RemapFn&) {}
};

template <>
struct FieldCodec<Name> {
    static constexpr const char* kName = "string";
    static bool Read(const DataValue& j, Name& out, ReadContext& ctx) {
        if (detail::TypeOf(j) != detail::JsonType::String)
            return detail::TypeError(ctx, kName, j), false;
        out = Name(detail::StringOf(j));
        return true;
    }
    static void Remap(Name&, const RemapFn&) {}
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* kName = "enum";
    static bool Read(const DataValue& j, E& out, ReadContext& ctx) {
        const detail::JsonType type = detail::TypeOf(j);
        if (detail::IsWhole(type)) {
            out = static_cast<E>(static_cast<int>(detail::IntOf(j)));
            return true;
        }
        if constexpr (NamedEnum<E>) {
            if (type == detail::JsonType::String) {
                if (auto v = EnumFromName<E>(detail::StringOf(j))) {
                    out = *v;
                    return true;
                }
                ctx.Error("unknown enum value '" + std::string(detail::StringOf(j)) + "'");
                return false;
            }
        }
        return detail::TypeError(ctx, kName, j), false;
    }
    static void Remap(E&, const RemapFn&) {}
};

namespace detail {
template <glm::length_t N>
constexpr const char* kVectorName = N == 2   ? "Vector2"
                                    : N == 3 ? "Vector3"
                                             : "Vector4";
} // namespace detail

/// Vector2, Vector3 and Vector4: arrays of exactly as many numbers.
template <glm::length_t N>
    requires(N >= 2 && N <= 4)
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using Vector = glm::vec<N, float, glm::defaultp>;
    static constexpr const char* kName = detail::kVectorName<N>;
    static bool Read(const DataValue& j, Vector& out, ReadContext& ctx) {
        return detail::ReadFloats(j, &out.x, N, ctx, kName);
    }
    static void Remap(Vector&, const RemapFn&) {}
};
/// Quaternions are written as Euler angles in degrees [x, y, z] or as [x, y, z, w].
template <>
struct FieldCodec<Quaternion> {
    static constexpr const char* kName = "rotation";
    static bool Read(const DataValue& j, Quaternion& out, ReadContext& ctx);
    static void Remap(Quaternion&, const RemapFn&) {}
};
/// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static constexpr const char* kName = "Color";
    static bool Read(const DataValue& j, Color& out, ReadContext& ctx);
    static void Remap(Color&, const RemapFn&) {}
};

/// An object reference inside the same file: "Root/Child" or {"ref": "Root/Child"}.
template <>
struct FieldCodec<Ref<GameObject>> {
    static constexpr const char* kName = "object reference";
    static bool Read(const DataValue& j, Ref<GameObject>& out, ReadContext& ctx) {
        std::string_view path, component;
        if (!detail::ReadRefPath(j, path, component, ctx))
            return false;
        out.Reset();
        detail::DeferObjectLookup(ctx, path, std::string_view(), &out,
                                  [](GameObject& g, const ReadContext::Lookup& lookup, ReadContext&) {
                                      *static_cast<Ref<GameObject>*>(lookup.out) = &g;
                                  });
        return true;
    }
    static void Remap(Ref<GameObject>& ref, const RemapFn& fn) {
        if (ref)
            ref = static_cast<GameObject*>(fn(ref.Get()));
    }
};

/// A component reference: "Root/Child" (its first T) or {"ref": "Root/Child", "component": "Type"}.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr const char* kName = "component reference";
    static bool Read(const DataValue& j, Ref<T>& out, ReadContext& ctx) {
        std::string_view path, component;
        if (!detail::ReadRefPath(j, path, component, ctx))
            return false;
        out.Reset();
        detail::DeferObjectLookup(
            ctx, path, component, &out,
            [](GameObject& g, const ReadContext::Lookup& lookup, ReadContext& at) {
                Component* c = lookup.component.empty() ? g.GetComponent<T>()
                                                        : detail::FindComponentByTypeName(&g, lookup.component);
                T* typed = c ? dynamic_cast<T*>(c) : nullptr;
                if (!typed)
                    at.Error("object '" + std::string(lookup.path) + "' has no component " +
                             (lookup.component.empty() ? std::string("of the field's type")
                                                       : std::string(lookup.component)));
                else
                    *static_cast<Ref<T>*>(lookup.out) = typed;
            });
        return true;
    }
    static void Remap(Ref<T>& ref, const RemapFn& fn) {
        if (ref)
            ref = static_cast<T*>(static_cast<Component*>(fn(ref.Get())));
    }
};

/// An asset by path ("Music/Meadows/Base"); null stays null.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static constexpr const char* kName = "asset path";
    static bool Read(const DataValue& j, std::shared_ptr<T>& out, ReadContext& ctx) {
        const detail::JsonType type = detail::TypeOf(j);
        if (type == detail::JsonType::Null) {
            out.reset();
            return true;
        }
        if (type != detail::JsonType::String)
            return detail::TypeError(ctx, kName, j), false;
        auto asset = ctx.LoadAsset(detail::StringOf(j));
        if (!asset) {
            out.reset();
            return true; // the loader has warned
        }
        out = std::dynamic_pointer_cast<T>(asset);
        if (!out)
            ctx.Error("asset '" + std::string(detail::StringOf(j)) + "' is not of the field's kind");
        return static_cast<bool>(out);
    }
    static void Remap(std::shared_ptr<T>&, const RemapFn&) {}
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr const char* kName = "array";
    static bool Read(const DataValue& j, std::vector<T>& out, ReadContext& ctx) {
        if (detail::TypeOf(j) != detail::JsonType::Array)
            return detail::TypeError(ctx, kName, j), false;
        // References defer writes into the elements: size the vector once so they stay put.
        const size_t size = detail::SizeOf(j);
        out.clear();
        out.resize(size);
        std::string base = ctx.field;
        bool ok = true;
        size_t i = 0;
        j.ForEachItem([&](const DataValue& item) {
            ctx.field = base + "[" + std::to_string(i) + "]";
            ok = FieldCodec<T>::Read(item, out[i], ctx) && ok;
            ++i;
        });
        ctx.field = base;
        return ok;
    }
    static void Remap(std::vector<T>& v, const RemapFn& fn) {
        for (auto& e : v)
            FieldCodec<T>::Remap(e, fn);
    }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static constexpr const char* kName = "array";
    static bool Read(const DataValue& j, std::array<T, N>& out, ReadContext& ctx) {
        const size_t size = detail::SizeOf(j);
        if (detail::TypeOf(j) != detail::JsonType::Array || size > N)
            return detail::TypeError(ctx, "fixed-size array", j), false;
        std::string base = ctx.field;
        bool ok = true;
        size_t i = 0;
        j.ForEachItem([&](const DataValue& item) {
            ctx.field = base + "[" + std::to_string(i) + "]";
            ok = FieldCodec<T>::Read(item, out[i], ctx) && ok;
            ++i;
        });
        ctx.field = base;
        return ok;
    }
    static void Remap(std::array<T, N>& v, const RemapFn& fn) {
        for (auto& e : v)
            FieldCodec<T>::Remap(e, fn);
    }
};

/// Types that read themselves: `static bool FromJson(const DataValue&, T&, std::string& error)` (or a
/// `const json&`, handed a JSON value built for it).
template <class T>
    struct FieldCodec < T,
    std::enable_if_t < requires(const nlohmann::json& j, T& t, std::string& e) {
    { T::FromJson(j, t, e) } -> std::convertible_to<bool>;
} >> {
    static constexpr const char* kName = "value";
    static bool Read(const DataValue& j, T& out, ReadContext& ctx) {
        std::string error;
        // A type that reads the data where it stands takes it so; the others a JSON value built for them.
        if constexpr (requires(T& t, std::string& e) { T::FromJson(j, t, e); }) {
            if (T::FromJson(j, out, error))
                return true;
        } else if (detail::WithJson(j, [&](const nlohmann::json& json) { return T::FromJson(json, out, error); })) {
            return true;
        }
        ctx.Error(error);
        return false;
    }
    static void Remap(T&, const RemapFn&) {}
};

/// Plain structs with a field list.
template <class S>
    struct FieldCodec < S,
    std::enable_if_t < std::is_class_v<S>&& requires(StructBuilder<S>& b) {
    S::Reflect(b);
} >> {
    static constexpr const char* kName = "object";
    static bool Read(const DataValue& j, S& out, ReadContext& ctx) {
        if (detail::TypeOf(j) != detail::JsonType::Object)
            return detail::TypeError(ctx, kName, j), false;
        struct Reading {
            S& out;
            ReadContext& ctx;
            const std::string base;
            bool ok = true;
        } reading{out, ctx, ctx.field};
        j.ForEachMember(
            [](void* context, std::string_view key, const DataValue& value) {
                auto& r = *static_cast<Reading*>(context);
                r.ctx.field = r.base;
                r.ctx.field += '.';
                r.ctx.field += key;
                const auto* m = StructFields<S>().Find(key);
                if (!m) {
                    r.ctx.Error("unknown field");
                    r.ok = false;
                    return;
                }
                r.ok = m->read(value, r.out, r.ctx) && r.ok;
            },
            &reading);
        ctx.field = reading.base;
        return reading.ok;
    }
    static void Remap(S & s, const RemapFn& fn) {
        for (auto& m : StructFields<S>().members)
            m.remap(s, fn);
    }
};

// --- type builder -----------------------------------------------------------------------------

namespace detail {
template <class T>
constexpr ParamKind ParamKindOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>)
        return ParamKind::Bool;
    else if constexpr (std::is_enum_v<U>)
        return ParamKind::Enum;
    else if constexpr (std::is_integral_v<U>)
        return ParamKind::Int;
    else if constexpr (std::is_floating_point_v<U>)
        return ParamKind::Float;
    else if constexpr (std::is_same_v<U, std::string>)
        return ParamKind::String;
    else if constexpr (std::is_same_v<U, Vector3>)
        return ParamKind::Vec3;
    else if constexpr (std::is_same_v<U, Color>)
        return ParamKind::Rgba;
    else if constexpr (IsRef<U>::value || std::is_pointer_v<U>)
        return ParamKind::Reference;
    else
        return ParamKind::EnumPair;
}

/// The class and parameter of a handler method known at compile time (none or one parameter).
template <class M>
struct MethodTraits;
template <class C, class R>
struct MethodTraits<R (C::*)()> {
    using Class = C;
    static constexpr int kArity = 0;
};
template <class C, class R, class A>
struct MethodTraits<R (C::*)(A)> {
    using Class = C;
    using Arg = A;
    static constexpr int kArity = 1;
};

/// The member function a handler entry keeps; read back by the thunk of the same signature.
template <class M>
M HandlerMethod(const Handler& h) {
    M method;
    std::memcpy(static_cast<void*>(&method), h.method, sizeof(M));
    return method;
}
template <class M>
Handler MakeHandler(const char* name, M method, HandlerThunk thunk, ParamKind kind) {
    static_assert(sizeof(M) <= Handler::kMethodBytes, "member function pointer too large for a handler");
    Handler h;
    h.call = thunk;
    std::memcpy(h.method, static_cast<const void*>(&method), sizeof(M));
    h.name = Name(name);
    h.kind = kind;
    return h;
}
} // namespace detail

namespace detail {
/// Field types that can be left unset in the data, so that Required() means something:
/// references and assets (null) and lists (empty).
template <class M>
struct Unsettable : std::false_type {};
template <class T>
struct Unsettable<Ref<T>> : std::true_type {};
template <class T>
struct Unsettable<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct Unsettable<std::vector<T>> : std::true_type {};

template <class M>
bool HoldsValue(const M& value) {
    if constexpr (requires { value.empty(); })
        return !value.empty();
    else
        return static_cast<bool>(value);
}
} // namespace detail

template <class T>
class TypeBuilder {
public:
    using Class = T;

    /// A field just declared; Required() marks it as one the class cannot work without.
    template <class M, class C>
    class FieldDeclaration {
    public:
        FieldDeclaration(TypeBuilder& builder, FieldInfo& field, M C::*member)
            : builder_(builder), field_(field), member_(member) {}
        /// The scene loader and Instantiate of a prefab report the field when the data leaves it unset.
        TypeBuilder& Required() {
            static_assert(detail::Unsettable<M>::value, "only references, assets and lists can be required");
            field_.isSet = [member = member_](const Component& c) {
                return detail::HoldsValue(static_cast<const T&>(c).*member);
            };
            return builder_;
        }
        /// A value read from data that `accepts` refuses is one error naming the field, saying it
        /// must be `what`, and the field keeps what it had (its default, unless set before): data
        /// cannot give a shape or a place the engine cannot hold.
        TypeBuilder& Accepting(bool (*accepts)(const M&), const char* what) {
            field_.read = [member = member_, accepts, what](const DataValue& j, Component& c, ReadContext& ctx) {
                M value = static_cast<const T&>(c).*member;
                if (!FieldCodec<M>::Read(j, value, ctx))
                    return false;
                if (!accepts(value)) {
                    ctx.Error(std::string("must be ") + what + "; the value is not used");
                    return false;
                }
                static_cast<T&>(c).*member = value;
                return true;
            };
            return builder_;
        }

    private:
        TypeBuilder& builder_;
        FieldInfo& field_;
        M C::*member_;
    };

    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// An editor-set field read from scene data and copied by Instantiate.
    template <class M, class C>
    FieldDeclaration<M, C> Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.typeName = FieldCodec<M>::kName;
        f.read = [member](const DataValue& j, Component& c, ReadContext& ctx) {
            return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
        };
        f.copy = [member](const Component& from, Component& to) {
            if constexpr (std::is_copy_assignable_v<M>)
                static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
        };
        f.remap = [member](Component& c, const RemapFn& fn) {
            FieldCodec<M>::Remap(static_cast<T&>(c).*member, fn);
        };
        info_.AddField(std::move(f));
        return FieldDeclaration<M, C>(*this, info_.fields_.back(), member);
    }

    /// A method callable by name (messages, delayed calls, UI bindings), with zero or one parameter.
    /// The class comes first among the template parameters so that `Handler<float>(name, &C::OnX)`
    /// reaches the typed form below.
    template <class C, class R>
    TypeBuilder& Handler(const char* name, R (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.AddHandler(detail::MakeHandler(name, method, &CallWithout<R, C>, ParamKind::None));
        return *this;
    }
    template <class C, class R, class A>
    TypeBuilder& Handler(const char* name, R (C::*method)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        info_.AddHandler(detail::MakeHandler(name, method, &CallWith<R, C, A>, detail::ParamKindOf<A>()));
        return *this;
    }
    /// The overload of an overloaded method that takes an `A` (`void`: the one without parameter).
    template <class A, class C, class R>
    TypeBuilder& Handler(const char* name, R (C::*method)(std::type_identity_t<A>)) {
        return Handler<C, R, A>(name, method);
    }
    template <class A, class C, class R>
        requires std::is_void_v<A>
    TypeBuilder& Handler(const char* name, R (C::*method)()) {
        return Handler<C, R>(name, method);
    }
    /// As Handler, with the method known at compile time (ENGINE_HANDLER): its thunk calls the
    /// method directly instead of through a member pointer read from the entry.
    template <auto Method>
    TypeBuilder& MethodHandler(const char* name) {
        using Traits = detail::MethodTraits<decltype(Method)>;
        static_assert(std::is_base_of_v<typename Traits::Class, T>);
        if constexpr (Traits::kArity == 0)
            info_.AddHandler(detail::MakeHandler(name, Method, &CallMethod<Method>, ParamKind::None));
        else
            info_.AddHandler(detail::MakeHandler(name, Method, &CallMethod<Method>,
                                                 detail::ParamKindOf<typename Traits::Arg>()));
        return *this;
    }

private:
    template <class R, class C>
    static bool CallWithout(Component& c, const engine::Handler& h, const Value&) {
        (static_cast<T&>(c).*detail::HandlerMethod<R (C::*)()>(h))();
        return true;
    }
    template <class R, class C, class A>
    static bool CallWith(Component& c, const engine::Handler& h, const Value& v) {
        std::remove_cvref_t<A> arg{};
        if (!v.TryAs(arg))
            return false;
        (static_cast<T&>(c).*detail::HandlerMethod<R (C::*)(A)>(h))(arg);
        return true;
    }

    template <auto Method>
    static bool CallMethod(Component& c, const engine::Handler&, const Value& v) {
        using Traits = detail::MethodTraits<decltype(Method)>;
        if constexpr (Traits::kArity == 0) {
            (static_cast<T&>(c).*Method)();
        } else {
            std::remove_cvref_t<typename Traits::Arg> arg{};
            if (!v.TryAs(arg)) [[unlikely]]
                return false;
            (static_cast<T&>(c).*Method)(arg);
        }
        return true;
    }

    TypeInfo& info_;
};

template <class T, class Base>
const TypeInfo& TypeInfo::Declare(const char* name) {
    const TypeInfo* parent = nullptr;
    if constexpr (!std::is_void_v<Base>)
        parent = &Base::StaticType();
    TypeInfo& info = Create(name, parent);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.factory_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    if constexpr (!std::is_void_v<Base>) {
        // A class wants a per-frame call only when it (or a game base) overrides it.
        info.wantsUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        info.wantsLateUpdate_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        info.wantsFixedUpdate_ = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        if constexpr (requires(TypeBuilder<T> & b) { T::Reflect(b); }) {
            if constexpr (std::is_same_v<decltype(&T::Reflect), void (*)(TypeBuilder<T>&)>) {
                TypeBuilder<T> builder(info);
                T::Reflect(builder);
            }
        }
    }
    info.SealHandlers();
    info.SealFields();
    return info;
}

} // namespace engine

/// Inside `Reflect(TypeBuilder<Class>& t)`: the field `member`, named in the data as in the code.
#define ENGINE_FIELD(member) t.Field(#member, &::engine::BuiltClass<decltype(t)>::member)
/// Inside `Reflect(StructBuilder<Struct>& s)`: the member `member`, named in the data as in the code.
#define ENGINE_STRUCT_FIELD(member) s.Field(#member, &::engine::BuiltClass<decltype(s)>::member)
/// Inside `Reflect(TypeBuilder<Class>& t)`: the handler `member`, answering the message of its name.
#define ENGINE_HANDLER(member) t.template MethodHandler<&::engine::BuiltClass<decltype(t)>::member>(#member)
/// As ENGINE_HANDLER, for the overload of `member` taking an `Arg` (`void`: none).
#define ENGINE_HANDLER_OF(member, Arg) t.Handler<Arg>(#member, &::engine::BuiltClass<decltype(t)>::member)
