#pragma once
// Components: the behaviour attached to scene objects, with the life-cycle calls the engine makes
// in its documented frame order (see Engine.h). `Behaviour` adds delayed calls and routines.

#include "engine/base/Log.h"
#include "engine/core/Name.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Routine;
class Coroutine;
struct RoutineRecord;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class Component : public Object {
public:
    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }
    /// GetType without the virtual call, for type tests over many components.
    const TypeInfo& TypeOf() const { return type_ ? *type_ : GetType(); }
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    /// Inline and kept beside the object: the game asks for it many thousand times a frame.
    Transform* transform() const { return transform_; }
    const std::string& tag() const;
    /// Components share their object's name.
    void SetName(std::string name) override;

    /// Switched-off components get no per-frame calls; messages still reach them.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    void SendMessage(Name message, const Value& arg = {},
                     SendMessageOptions options = SendMessageOptions::DontRequireReceiver) const;
    void BroadcastMessage(Name message, const Value& arg = {},
                          SendMessageOptions options = SendMessageOptions::DontRequireReceiver) const;
    void SendMessageUpwards(Name message, const Value& arg = {},
                            SendMessageOptions options = SendMessageOptions::DontRequireReceiver) const;

    /// Calls this component's handler of that name; false when it has none.
    bool CallHandler(Name method, const Value& arg = {});

    // Lines about this component, each led by "[<TypeName>] '<object name>': " (the type it was
    // made as). `format` is checked when compiled, also when it has no fields.
    template <class... Args>
    void LogInfo(fmt::format_string<Args...> format, Args&&... args) const {
        WriteLog(LogLevel::Info, format, fmt::make_format_args(args...));
    }
    template <class... Args>
    void LogWarning(fmt::format_string<Args...> format, Args&&... args) const {
        WriteLog(LogLevel::Warning, format, fmt::make_format_args(args...));
    }
    template <class... Args>
    void LogError(fmt::format_string<Args...> format, Args&&... args) const {
        WriteLog(LogLevel::Error, format, fmt::make_format_args(args...));
    }
    void WriteLog(LogLevel level, fmt::string_view format, fmt::format_args args) const;

protected:
    Component() = default;

    // Life cycle, called by the engine (see the frame order in Engine.h).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class LifeCycle;
    friend class TypeInfo;

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr; // the object's, set with gameObject_
    const TypeInfo* type_ = nullptr; // set when attached
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false; // OnEnable ran and OnDisable has not yet
    bool destroying_ = false;    // its OnDisable/OnDestroy ran or are running
    int tickSlots_[3] = {-1, -1, -1};
    uint8_t watchedBits_ = 0; // which of the life cycle's watched handlers counted this component
};

/// A scripted component: adds delayed calls by name and resumable routines.
class Behaviour : public Component {
    ENGINE_COMPONENT(Behaviour, Component)
public:
    ~Behaviour() override;

    /// Calls the zero-parameter handler `method` after `seconds` of scaled time; a name the type
    /// does not answer is reported here and not queued.
    void Invoke(Name method, float seconds);
    /// Calls `method` after `first` seconds, then every `period` seconds.
    void InvokeRepeating(Name method, float first, float period);
    /// Cancels every pending call of `method` on this component.
    void CancelInvoke(Name method);
    /// Cancels every pending call on this component.
    void CancelInvoke();
    bool IsInvoking(Name method) const;
    bool IsInvoking() const;

    /// Runs `routine` on this component until its first wait; it dies with this component's object.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& handle);
    void StopAllCoroutines();

    /// True while routines started on this behaviour are kept (running, or ended this frame).
    bool HasRoutines() const { return routines_ != nullptr; }

private:
    friend class RoutineScheduler;
    friend class Invoker;
    /// True when this type has a handler of that name; otherwise logs one error naming the type,
    /// the object and the method.
    bool Answers(Name method) const;

    RoutineRecord* routines_ = nullptr; // the routines hosted here, linked through their records
    // Delayed calls queued for this behaviour and not yet cancelled or fired for the last time, so
    // the thousands of behaviours a scene unload destroys need not each search the queue.
    uint32_t pendingInvokes_ = 0;
};

} // namespace engine
