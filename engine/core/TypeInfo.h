#pragma once
// Per-class type records of components: name, parent, factory, which per-frame calls the class
// wants, its message handlers (one table per class, indexed by interned name) and its editor-set
// fields. A class declares itself with ENGINE_COMPONENT in its body and ENGINE_REGISTER_COMPONENT
// in its source file; an optional static `Reflect(TypeBuilder<Class>&)` lists handlers and fields.
// Nothing registers itself at static start-up: each folder's registration function lists its
// types, and the program calls those functions in order before it makes an engine.

#include "engine/core/DataValue.h"
#include "engine/core/Name.h"
#include "engine/core/Value.h"

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class ReadContext;
template <class T>
class TypeBuilder;

/// Maps an object of the original hierarchy to its copy (itself when outside the copy).
using RemapFn = std::function<Object*(Object*)>;

/// What a handler takes, read where the caller picks the argument (animation events) and in
/// error messages.
enum class ParamKind : uint8_t { None, Bool, Int, Enum, Float, String, Vec3, Rgba, Reference, EnumPair };

struct Handler;
/// Calls one handler; false when the argument cannot be converted to the handler's parameter.
using HandlerThunk = bool (*)(Component&, const Handler&, const Value&);

/// One entry of a class's handler table: the thunk of the handler's signature and the member
/// function it calls, kept inline so a call reads one entry and nothing else.
struct Handler {
    static constexpr size_t kMethodBytes = 16;

    HandlerThunk call = nullptr;
    alignas(void*) unsigned char method[kMethodBytes] = {};
    engine::Name name;
    ParamKind kind = ParamKind::None;

    bool Call(Component& target, const Value& arg) const { return call(target, *this, arg); }
    bool TakesArgument() const { return kind != ParamKind::None; }
    /// The parameter's kind as messages name it ("none", "int", "string", "object" ...).
    const char* ParameterType() const;
};

/// One editor-set field of a component class.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<bool(const DataValue&, Component&, ReadContext&)> read;
    std::function<void(const Component&, Component&)> copy;
    std::function<void(Component&, const RemapFn&)> remap;
    /// Set on fields declared Required(): true when the component's field holds a value.
    std::function<bool(const Component&)> isSet;
};

class TypeInfo {
public:
    const std::string& Name() const { return name_; }
    const TypeInfo* Parent() const { return parent_; }
    /// True when this type is `other` or derives from it: two compares, as every class's
    /// subclasses are numbered in one run right after it.
    bool IsA(const TypeInfo& other) const {
        if (numberingStale_.load(std::memory_order_acquire)) [[unlikely]]
            Renumber();
        return other.first_ <= first_ && first_ <= other.last_;
    }
    bool CanCreate() const { return static_cast<bool>(factory_); }
    std::unique_ptr<Component> Create() const { return factory_ ? factory_() : nullptr; }

    bool WantsUpdate() const { return wantsUpdate_; }
    bool WantsLateUpdate() const { return wantsLateUpdate_; }
    bool WantsFixedUpdate() const { return wantsFixedUpdate_; }

    /// The handler for a message name, this class's own or else the nearest parent's; null if none.
    const Handler* FindHandler(engine::Name message) const {
        uint32_t id = message.Id();
        return id < handlerById_.size() ? handlerById_[id] : nullptr;
    }
    /// The field of that name, this class's own first, then its parents'; null if none.
    const FieldInfo* FindField(std::string_view field) const;
    /// As FindField, through a table of the fields by name made at the first look: loading a
    /// scene looks up every field it reads.
    const FieldInfo* FieldNamed(std::string_view field) const;
    /// Every field, parents' first.
    std::vector<const FieldInfo*> AllFields() const;
    /// The fields declared Required(), parents' first; empty for most classes.
    const std::vector<const FieldInfo*>& RequiredFields() const { return requiredFields_; }

    /// The registered type of that name, or null.
    static const TypeInfo* Find(std::string_view name);
    /// Makes a declared type creatable by name from scene data.
    static void Register(const TypeInfo& type);

    template <class T, class Base>
    static const TypeInfo& Declare(const char* name);

    void AddField(FieldInfo field) { fields_.push_back(std::move(field)); }

private:
    explicit TypeInfo(std::string name, const TypeInfo* parent) : name_(std::move(name)), parent_(parent) {}
    static TypeInfo& Create(const char* name, const TypeInfo* parent);
    /// Numbers every declared type in one depth-first pass (see IsA).
    static void Renumber();
    /// Adds one of this class's own handlers (while its table is being declared).
    void AddHandler(const Handler& handler);
    /// Folds the parent's table into this one; the table is fixed from then on.
    void SealHandlers();
    /// Gathers the required fields, the parent's and this class's own; the fields are fixed then.
    void SealFields();
    friend struct TypeStorage;
    template <class>
    friend class TypeBuilder;

    std::string name_;
    const TypeInfo* parent_;
    std::function<std::unique_ptr<Component>()> factory_;
    bool wantsUpdate_ = false;
    bool wantsLateUpdate_ = false;
    bool wantsFixedUpdate_ = false;
    std::deque<Handler> handlers_;            // this class's own; entries never move
    std::vector<const Handler*> handlerById_; // own and inherited, indexed by Name::Id
    uint32_t first_ = 0;                      // this type's number
    uint32_t last_ = 0;                       // the last number of its subclasses
    static std::atomic<bool> numberingStale_;
    std::vector<FieldInfo> fields_;
    std::vector<const FieldInfo*> requiredFields_;
    /// Every field by the hash of its name, open addressed (a power of two of slots, half empty
    /// or more); made by the first FieldNamed.
    struct FieldSlot {
        std::uint32_t hash = 0;
        const FieldInfo* field = nullptr;
    };
    mutable std::vector<FieldSlot> fieldTable_;
};

/// Makes each listed component type creatable by name from scene data, in the order listed; a
/// folder's registration function lists its types this way. Registering a type again changes nothing.
template <class... Types>
void RegisterTypes() {
    (TypeInfo::Register(Types::StaticType()), ...);
}

} // namespace engine

/// In the class body: declares the type record; `Base` is the direct base component class.
#define ENGINE_COMPONENT(Class, Base)                                                                        \
public:                                                                                                      \
    using Super = Base;                                                                                      \
    static const ::engine::TypeInfo& StaticType();                                                           \
    const ::engine::TypeInfo& GetType() const override {                                                     \
        return StaticType();                                                                                 \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    friend class ::engine::TypeInfo;                                                                         \
    template <class>                                                                                         \
    friend class ::engine::TypeBuilder;

/// In the source file, in the class's namespace: defines the type record. Scene data finds the
/// type by name once its folder's registration function lists it (see engine::RegisterTypes).
#define ENGINE_REGISTER_COMPONENT(Class)                                                                     \
    const ::engine::TypeInfo& Class::StaticType() {                                                          \
        static const ::engine::TypeInfo& type = ::engine::TypeInfo::Declare<Class, Class::Super>(#Class);    \
        return type;                                                                                         \
    }
