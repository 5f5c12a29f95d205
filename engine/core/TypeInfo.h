#pragma once
// Per-class type records of components: name, parent, factory, which per-frame calls the class
// wants, its message handlers (one table per class, indexed by interned name) and its editor-set
// fields. A class declares itself with ENGINE_COMPONENT in its body and ENGINE_REGISTER_COMPONENT
// in its source file; an optional static `Reflect(TypeBuilder<Class>&)` lists handlers and fields.

#include "engine/core/Name.h"
#include "engine/core/Value.h"

#include <nlohmann/json_fwd.hpp>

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

/// Calls one handler; false when the argument cannot be converted to the handler's parameter.
using HandlerFn = std::function<bool(Component&, const Value&)>;
/// Maps an object of the original hierarchy to its copy (itself when outside the copy).
using RemapFn = std::function<Object*(Object*)>;

struct Handler {
    Name name;
    HandlerFn call;
    bool takesArgument = false;
    std::string parameterType;
};

/// One editor-set field of a component class.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<bool(const nlohmann::json&, Component&, ReadContext&)> read;
    std::function<void(const Component&, Component&)> copy;
    std::function<void(Component&, const RemapFn&)> remap;
};

class TypeInfo {
public:
    const std::string& Name() const { return name_; }
    const TypeInfo* Parent() const { return parent_; }
    /// True when this type is `other` or derives from it.
    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->parent_)
            if (t == &other)
                return true;
        return false;
    }
    bool CanCreate() const { return static_cast<bool>(factory_); }
    std::unique_ptr<Component> Create() const { return factory_ ? factory_() : nullptr; }

    bool WantsUpdate() const { return wantsUpdate_; }
    bool WantsLateUpdate() const { return wantsLateUpdate_; }
    bool WantsFixedUpdate() const { return wantsFixedUpdate_; }

    /// The handler for a message name, this class's own first, then its parents'; null if none.
    const Handler* FindHandler(engine::Name message) const {
        for (const TypeInfo* t = this; t; t = t->parent_) {
            uint32_t id = message.Id();
            if (id < t->handlers_.size() && t->handlers_[id].call)
                return &t->handlers_[id];
        }
        return nullptr;
    }
    /// The field of that name, this class's own first, then its parents'; null if none.
    const FieldInfo* FindField(std::string_view field) const;
    /// Every field, parents' first.
    std::vector<const FieldInfo*> AllFields() const;

    /// The registered type of that name, or null.
    static const TypeInfo* Find(std::string_view name);
    /// Makes a declared type creatable by name from scene data.
    static void Register(const TypeInfo& type);

    template <class T, class Base>
    static const TypeInfo& Declare(const char* name);

    void AddHandler(Handler handler);
    void AddField(FieldInfo field) { fields_.push_back(std::move(field)); }

private:
    explicit TypeInfo(std::string name, const TypeInfo* parent) : name_(std::move(name)), parent_(parent) {}
    static TypeInfo& Create(const char* name, const TypeInfo* parent);
    friend struct TypeStorage;

    std::string name_;
    const TypeInfo* parent_;
    std::function<std::unique_ptr<Component>()> factory_;
    bool wantsUpdate_ = false;
    bool wantsLateUpdate_ = false;
    bool wantsFixedUpdate_ = false;
    std::vector<Handler> handlers_; // indexed by Name::Id
    std::vector<FieldInfo> fields_;
};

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

/// In the source file, in the class's namespace: defines the type record and registers it by name.
#define ENGINE_REGISTER_COMPONENT(Class)                                                                     \
    const ::engine::TypeInfo& Class::StaticType() {                                                          \
        static const ::engine::TypeInfo& type = ::engine::TypeInfo::Declare<Class, Class::Super>(#Class);    \
        return type;                                                                                         \
    }                                                                                                        \
    [[maybe_unused]] static const bool engineRegistered_##Class =                                            \
        (::engine::TypeInfo::Register(Class::StaticType()), true);
