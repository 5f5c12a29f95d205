/*
 * Links components to their object and the running engine: names, tags and messages go through the
 * object, while enable hooks, delayed calls and routines are handed to the engine's services.
 * Calls by name rest on the type's handlers, looked up both when one is called directly and when a
 * delayed call is asked for. Switching a component on or off works without a current engine, but
 * delayed calls and routines need one.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Invoker.h"
#include "engine/core/LifeCycle.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/RoutineScheduler.h"

#include <iterator>

namespace engine {

const TypeInfo& Component::StaticType() {
    static const TypeInfo& type = TypeInfo::Declare<Component, void>("Component");
    return type;
}

Component::~Component() = default;

const std::string& Component::tag() const {
    return gameObject_->tag();
}

// An attached component passes the name to its object; only a detached one stores it itself.
void Component::SetName(std::string name) {
    if (gameObject_)
        gameObject_->SetName(std::move(name));
    else
        Object::SetName(std::move(name));
}

void Component::SetEnabled(bool value) {
    // Setting the same value again must not run the hooks twice.
    if (enabled_ == value)
        return;
    enabled_ = value;
    // The flag is already stored, so before Awake or on an inactive object only the flag changes
    // and no hook is called from here.
    if (!gameObject_ || !gameObject_->IsAwakeDone() || !gameObject_->activeInHierarchy() ||
        !Engine::TryCurrent())
        return;
    if (value)
        Engine::Current().Life().ComponentEnabled(this);
    else
        Engine::Current().Life().ComponentDisabled(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

// Needs an attached component, as do tag() and the two calls below.
void Component::SendMessage(Name message, const Value& arg, SendMessageOptions options) const {
    gameObject_->SendMessage(message, arg, options);
}

void Component::BroadcastMessage(Name message, const Value& arg, SendMessageOptions options) const {
    gameObject_->BroadcastMessage(message, arg, options);
}

void Component::SendMessageUpwards(Name message, const Value& arg, SendMessageOptions options) const {
    gameObject_->SendMessageUpwards(message, arg, options);
}

void Component::WriteLog(LogLevel level, fmt::string_view format, fmt::format_args args) const {
    if (!Log::Wanted(level))
        return;
    fmt::memory_buffer line;
    // Written apart from the message, so braces in the object's name are text, not fields; a Door
    // on an object Gate gives "[Door] 'Gate': " first.
    fmt::format_to(std::back_inserter(line), "[{}] '{}': ", TypeOf().Name(), name());
    fmt::vformat_to(std::back_inserter(line), format, args);
    Log::Write(level, std::string_view(line.data(), line.size()));
}

// True means that a handler of that name exists, even when the argument does not fit its
// parameter; that case is logged as an error.
bool Component::CallHandler(Name method, const Value& arg) {
    const Handler* handler = TypeOf().FindHandler(method);
    if (!handler)
        return false;
    if (!gameObject_) {
        if (!handler->Call(*this, arg))
            Log::Error("Call {} on {} ({}): cannot pass a {} to a parameter of type {}", method.Str(), name(),
                       GetType().Name(), arg.KindName(), handler->ParameterType());
        return true;
    }
    // Counted as a delivery: the handler may destroy this component's object at once.
    GameObject::DeliveryScope scope(*gameObject_);
    if (!handler->Call(*this, arg))
        Log::Error("Call {} on {} ({}): cannot pass a {} to a parameter of type {}", method.Str(), name(),
                   GetType().Name(), arg.KindName(), handler->ParameterType());
    return true;
}

ENGINE_REGISTER_COMPONENT(Behaviour)

Behaviour::~Behaviour() {
    // Its routines read as ended from the next pass on, as when it was destroyed in due form.
    if (routines_)
        RoutineScheduler::HostGone(*this);
}

bool Behaviour::Answers(Name method) const {
    if (TypeOf().FindHandler(method))
        return true;
    // Reported where the call is asked for, so the log points at the caller, not at a later frame.
    Log::Error("Trying to Invoke method: " + GetType().Name() + "." + method.Str() +
               " couldn't be called. (object '" + (gameObject() ? gameObject()->name() : name()) + "')");
    return false;
}

void Behaviour::Invoke(Name method, float seconds) {
    // At time 10, a delay of 2.5 makes the call due at 12.5; the -1 stands where a repeating call
    // passes its period.
    if (Answers(method))
        Engine::Current().Invokes().Add(this, method, Time::timeAsDouble() + seconds, -1);
}

void Behaviour::InvokeRepeating(Name method, float first, float period) {
    if (Answers(method))
        Engine::Current().Invokes().Add(this, method, Time::timeAsDouble() + first, period);
}

void Behaviour::CancelInvoke(Name method) {
    Engine::Current().Invokes().Cancel(this, method);
}
void Behaviour::CancelInvoke() {
    Engine::Current().Invokes().CancelAll(this);
}
bool Behaviour::IsInvoking(Name method) const {
    return Engine::Current().Invokes().IsPending(this, method);
}
bool Behaviour::IsInvoking() const {
    return Engine::Current().Invokes().IsPending(this);
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    // The object's activity decides, not the component's enabled flag: a switched-off behaviour on
    // an active object can still start a routine. A refused start logs an error and returns a
    // default handle.
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '{}' is inactive!",
                   gameObject() ? gameObject()->name() : "");
        return {};
    }
    return Engine::Current().Routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& handle) {
    Engine::Current().Routines().Stop(handle);
}
void Behaviour::StopAllCoroutines() {
    Engine::Current().Routines().StopAll(this);
}

} // namespace engine
