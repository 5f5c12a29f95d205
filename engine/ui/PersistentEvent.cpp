#include "engine/ui/PersistentEvent.h"

#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
const Name kSetActive("SetActive");

/// The components a call may reach: the named one, or every one when no type is given.
std::vector<Component*> Receivers(const PersistentCall& call) {
    std::vector<Component*> out;
    GameObject* target = call.target.Get();
    if (!target)
        return out;
    if (call.component.empty()) {
        for (auto& c : target->Components())
            out.push_back(c.get());
    } else if (Component* c = detail::FindComponentByTypeName(target, call.component)) {
        out.push_back(c);
    }
    return out;
}

std::string Describe(const PersistentCall& call) {
    std::string who = call.target ? call.target->name() : call.targetPath;
    if (!call.component.empty())
        who += " (" + call.component + ")";
    return "'" + who + "'";
}

/// Reads a fixed argument: bool, number, text, [x, y, z] or an object reference.
bool ReadArgument(const DataValue& j, PersistentCall& call, ReadContext& ctx,
                  std::function<void()>& fixup) {
    call.hasArgument = true;
    const detail::JsonType type = j.type();
    if (type == detail::JsonType::Bool)
        call.argument = Value(j.AsBool());
    else if (detail::IsWhole(type))
        call.argument = Value(static_cast<int>(j.AsInt()));
    else if (type == detail::JsonType::Float)
        call.argument = Value(static_cast<float>(j.AsNumber()));
    else if (type == detail::JsonType::String)
        call.argument = Value(std::string(j.AsString()));
    else if (type == detail::JsonType::Array && j.size() == 3) {
        Vector3 v;
        if (!detail::ReadFloats(j, &v.x, 3, ctx, "Vector3"))
            return false;
        call.argument = Value(v);
    } else if (type == detail::JsonType::Object && j.Contains("ref")) {
        std::string path, component;
        if (!detail::ReadRefPath(j, path, component, ctx))
            return false;
        // Resolved with the target, once every object of the file exists.
        fixup = [&ctx, path, component, &call] {
            GameObject* g = ctx.FindObject(path);
            if (!g) {
                ctx.Error("argument refers to missing object '" + path + "'");
                return;
            }
            Object* o = g;
            if (!component.empty()) {
                o = detail::FindComponentByTypeName(g, component);
                if (!o) {
                    ctx.Error("argument object '" + path + "' has no component " + component);
                    return;
                }
            }
            call.argument = Value(o);
        };
    } else {
        ctx.Error("argument must be a bool, number, string, [x, y, z] or {\"ref\": ...}, got " +
                  detail::JsonKind(j));
        return false;
    }
    return true;
}

/// The parameter type of the method a call reaches when it needs a value; empty when it needs none
/// (no parameter, or an object reference, which may be null).
std::string NeededParameter(const PersistentCall& call) {
    if (call.component == "GameObject")
        return call.method == kSetActive ? "bool" : "";
    for (Component* c : Receivers(call))
        if (const Handler* h = c->GetType().FindHandler(call.method))
            return h->TakesArgument() && h->kind != ParamKind::Reference && h->kind != ParamKind::EnumPair
                       ? h->ParameterType()
                       : "";
    return "";
}

} // namespace

bool PersistentCallList::Check(const PersistentCall& call, std::string& why) {
    if (!call.target) {
        why = "target object '" + call.targetPath + "' does not exist";
        return false;
    }
    if (call.component == "GameObject") {
        if (call.method == kSetActive)
            return true;
        why = "object '" + call.target->name() + "' has no method '" + call.method.Str() + "'";
        return false;
    }
    if (!call.component.empty() && !TypeInfo::Find(call.component)) {
        why = "unknown component type '" + call.component + "' for method '" + call.method.Str() + "'";
        return false;
    }
    auto receivers = Receivers(call);
    if (!call.component.empty() && receivers.empty()) {
        why = "object '" + call.target->name() + "' has no component " + call.component + " for method '" +
              call.method.Str() + "'";
        return false;
    }
    for (Component* c : receivers)
        if (c->GetType().FindHandler(call.method))
            return true;
    why = Describe(call) + " has no method '" + call.method.Str() + "'";
    return false;
}

void PersistentCallList::Invoke(const Value& eventValue) {
    // A call may change the list (a handler adding calls); walk by index over the current size.
    size_t count = calls_.size();
    for (size_t i = 0; i < count && i < calls_.size(); ++i)
        InvokeOne(calls_[i], eventValue);
}

void PersistentCallList::InvokeOne(PersistentCall& call, const Value& eventValue) {
    if (call.broken)
        return;
    if (!call.target)
        return; // destroyed since it was bound: nothing to call, as with any dead reference
    const Value& arg = call.hasArgument ? call.argument : eventValue;
    if (call.component == "GameObject" && call.method == kSetActive) {
        bool active = false;
        if (arg.TryAs(active))
            call.target->SetActive(active);
        else
            Log::Error("UI call SetActive on '{}': needs a bool, got {}", call.target->name(),
                       arg.KindName());
        return;
    }
    // Counted as a delivery, as a message is: a handler that destroys its object (or the sender)
    // at once has the destroy wait until the call has returned.
    GameObject* target = call.target.Get();
    GameObject::DeliveryScope scope(*target);
    Component* receiver = nullptr;
    const Handler* handler = nullptr;
    if (call.component.empty()) {
        for (auto& c : target->Components())
            if ((handler = c->GetType().FindHandler(call.method))) {
                receiver = c.get();
                break;
            }
    } else if ((receiver = detail::FindComponentByTypeName(target, call.component))) {
        handler = receiver->GetType().FindHandler(call.method);
    }
    if (receiver && handler) {
        if (!handler->Call(*receiver, arg)) {
            // The value's kind is the same at every call: report it once and skip the call.
            Log::Error("UI call {} method '{}': cannot pass a {} to a parameter of type {}", Describe(call),
                       call.method.Str(), arg.KindName(), handler->ParameterType());
            call.broken = true;
        }
        return;
    }
    std::string why;
    Check(call, why);
    Log::Error("UI call: {}", why);
    call.broken = true;
}

namespace detail {

bool ReadPersistentCalls(const DataValue& j, PersistentCallList& out, ReadContext& ctx,
                         bool eventHasValue) {
    out = PersistentCallList();
    if (j.IsNull())
        return true;
    if (!j.IsArray()) {
        TypeError(ctx, "array of calls", j);
        return false;
    }
    // Deferred fix-ups point into the list: size it once so the entries stay put.
    auto& calls = out.Calls();
    calls.resize(j.size());
    std::string base = ctx.field;
    bool ok = true;
    size_t i = 0;
    j.ForEachItem([&](const DataValue& entry) {
        const size_t at = i++;
        ctx.field.assign(base);
        ctx.field += '[';
        ctx.field += std::to_string(at);
        ctx.field += ']';
        PersistentCall& call = calls[at];
        // One walk over the entry's keys as written: a key given twice keeps its last value, as a
        // look-up of it finds. The UI's lists hold thousands of calls, each read at every build.
        DataValue target, method, component, argument;
        bool hasTarget = false, hasMethod = false, hasComponent = false, hasArgument = false, unknown = false;
        entry.ForEachMemberAsWritten([&](std::string_view key, const DataValue& value) {
            if (key == "target") {
                target = value;
                hasTarget = true;
            } else if (key == "method") {
                method = value;
                hasMethod = true;
            } else if (key == "component") {
                component = value;
                hasComponent = true;
            } else if (key == "argument") {
                argument = value;
                hasArgument = true;
            } else {
                unknown = true;
            }
        });
        if (!entry.IsObject() || !hasTarget || !target.IsString() || !hasMethod || !method.IsString()) {
            ctx.Error("a call needs \"target\" (object path) and \"method\" (name)");
            call.broken = true;
            ok = false;
            return;
        }
        if (unknown) {
            // Told once a key, in the order of the keys.
            entry.ForEachMember([&](std::string_view key, const DataValue&) {
                if (key != "target" && key != "component" && key != "method" && key != "argument") {
                    ctx.Error("unknown key '" + std::string(key) + "' of a call");
                    ok = false;
                }
            });
        }
        call.targetPath = target.AsString();
        call.method = Name(method.AsString());
        if (hasComponent) {
            if (!component.IsString()) {
                ctx.Error("'component' of a call must be a type name");
                call.broken = true;
                ok = false;
                return;
            }
            call.component = component.AsString();
        }
        std::function<void()> argumentFixup;
        if (hasArgument && !ReadArgument(argument, call, ctx, argumentFixup)) {
            call.broken = true;
            ok = false;
            return;
        }
        ctx.Defer([&ctx, &call, field = ctx.field, argumentFixup = std::move(argumentFixup), eventHasValue] {
            ctx.field = field;
            call.target = ctx.FindObject(call.targetPath);
            std::string why;
            if (!PersistentCallList::Check(call, why)) {
                ctx.Error(why);
                call.broken = true;
                return;
            }
            if (!call.hasArgument && !eventHasValue) {
                std::string needed = NeededParameter(call);
                if (!needed.empty()) {
                    ctx.Error(Describe(call) + " method '" + call.method.Str() + "' takes a value of type " +
                              needed + ", but the call has no \"argument\" and this event passes no value");
                    call.broken = true;
                    return;
                }
            }
            if (argumentFixup)
                argumentFixup();
        });
    });
    ctx.field = base;
    return ok;
}

void RemapPersistentCalls(PersistentCallList& list, const RemapFn& fn) {
    for (PersistentCall& call : list.Calls()) {
        if (call.target)
            call.target = static_cast<GameObject*>(fn(call.target.Get()));
        Ref<Object> arg;
        if (call.hasArgument && call.argument.GetKind() == Value::Kind::Reference &&
            call.argument.TryAs(arg) && arg)
            call.argument = Value(fn(arg.Get()));
    }
}

} // namespace detail
} // namespace engine
