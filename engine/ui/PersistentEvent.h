#pragma once
// Events of UI widgets (a button's click, a toggle's change ...): calls bound in scene data plus
// listeners added from code. A call bound in data names its target object, the component type
// and the method, with an optional fixed argument:
//
//   "onClick": [{"target": "Menu/Controller", "component": "MenuController",
//                "method": "OnGotoOptions", "argument": 1}]
//
// The method is looked up in the component's handler table (TypeBuilder::Handler). Without a
// fixed argument a call passes the event's own value (a toggle's state, a slider's value). A
// component "GameObject" reaches the object itself (method "SetActive"). A binding to a method
// that does not exist, or that needs a value the call cannot give it, is reported once, naming the
// object and the method, and skipped from then on.

#include "engine/core/GameObject.h"
#include "engine/core/Name.h"
#include "engine/core/Reflection.h"
#include "engine/core/Value.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// One call bound in data (or added from code with AddPersistentCall).
struct PersistentCall {
    /// The object called (null once destroyed).
    Ref<GameObject> target;
    /// The target's path as written in data, for messages.
    std::string targetPath;
    /// Component type name; empty tries every component of the target.
    std::string component;
    /// The handler's name.
    Name method;
    /// The fixed argument; none passes the event's value.
    Value argument;
    /// Whether `argument` was given.
    bool hasArgument = false;
    /// The binding was found broken and reported; it is skipped from then on.
    bool broken = false;
};

/// The data-bound half of an event.
class PersistentCallList {
public:
    /// Calls every bound method in order, passing `eventValue` to those without a fixed argument.
    void Invoke(const Value& eventValue);
    /// Adds a call from code (checked at its first call).
    void Add(PersistentCall call) { calls_.push_back(std::move(call)); }
    int Count() const { return static_cast<int>(calls_.size()); }
    const PersistentCall& Get(int index) const { return calls_.at(static_cast<size_t>(index)); }
    std::vector<PersistentCall>& Calls() { return calls_; }

    /// Checks a call's target, component and method; the problem in `why` when it is broken.
    static bool Check(const PersistentCall& call, std::string& why);

private:
    void InvokeOne(PersistentCall& call, const Value& eventValue);
    std::vector<PersistentCall> calls_;
};

/// Handle of a code listener, for RemoveListener.
using ListenerId = int;

namespace detail {
inline Value EventValue() {
    return {};
}
template <class A>
Value EventValue(const A& a) {
    if constexpr (std::is_same_v<A, Vector2>)
        return Value(Vector3(a.x, a.y, 0.0f));
    else
        return Value(a);
}
} // namespace detail

/// An event with zero or one argument: data-bound calls first, then code listeners, in order.
template <class... Args>
class PersistentEventT {
    static_assert(sizeof...(Args) <= 1, "UI events carry at most one value");

public:
    /// A code listener.
    using Listener = std::function<void(Args...)>;

    /// No calls and no listeners.
    PersistentEventT() = default;
    // Copies (Instantiate) keep the data-bound calls; listeners belong to the code that added them.
    PersistentEventT(const PersistentEventT& other) : persistent(other.persistent) {}
    PersistentEventT& operator=(const PersistentEventT& other) {
        persistent = other.persistent;
        return *this;
    }

    /// Adds a code listener; the id removes it again.
    ListenerId AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    /// Removes one code listener.
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    /// Removes the code listeners (data-bound calls stay, as in the editor).
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }
    int GetPersistentEventCount() const { return persistent.Count(); }

    /// Runs the bound calls, then the listeners (a listener added meanwhile waits for the next call).
    void Invoke(Args... args) {
        persistent.Invoke(detail::EventValue(args...));
        auto listeners = listeners_;
        for (auto& l : listeners)
            if (l.second)
                l.second(args...);
    }

    /// The data-bound calls.
    PersistentCallList persistent;

private:
    std::vector<std::pair<ListenerId, Listener>> listeners_;
    ListenerId lastId_ = 0;
};

/// An event without a value (a button's click).
using PersistentEvent = PersistentEventT<>;

namespace detail {
/// Reads the data-bound calls of one event field; broken bindings are reported through `ctx`.
/// `eventHasValue` tells whether the event passes a value to calls without a fixed argument (a
/// call to a method that needs one from an event that has none is broken).
bool ReadPersistentCalls(const DataValue& j, PersistentCallList& out, ReadContext& ctx,
                         bool eventHasValue = true);
void RemapPersistentCalls(PersistentCallList& list, const RemapFn& fn);
} // namespace detail

template <class... Args>
struct FieldCodec<PersistentEventT<Args...>> {
    static constexpr const char* kName = "event";
    static bool Read(const DataValue& j, PersistentEventT<Args...>& out, ReadContext& ctx) {
        return detail::ReadPersistentCalls(j, out.persistent, ctx, sizeof...(Args) > 0);
    }
    static void Remap(PersistentEventT<Args...>& e, const RemapFn& fn) {
        detail::RemapPersistentCalls(e.persistent, fn);
    }
};

} // namespace engine
