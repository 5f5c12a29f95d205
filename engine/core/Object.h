#pragma once
// Base of everything the engine's object store owns, and the reference that reads as null once
// its target is destroyed: "does it still exist" is a null test.

#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

/// Shared by an object and every reference to it; cleared when the object is destroyed.
struct ObjectHandle {
    Object* target = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique for the process, never reused.
    int GetInstanceID() const { return instanceId_; }
    const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }
    /// True once Destroy was requested (the object still exists until the end of the frame).
    bool IsDestroyRequested() const { return destroyRequested_; }

protected:
    void MarkDestroyRequested() { destroyRequested_ = true; }
    /// Cuts every reference; called by the store right before the object is deleted.
    void Detach() { handle_->target = nullptr; }
    friend class LifeCycle;
    friend class GameObject;

private:
    int instanceId_;
    bool destroyRequested_ = false;
    std::string name_;
    std::shared_ptr<ObjectHandle> handle_;
};

/// A reference to an object or component that reads as null once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? target->Handle() : nullptr) {} // NOLINT: reads like a pointer
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(other.RawHandle()) {}

    T* Get() const { return handle_ && handle_->target ? static_cast<T*>(handle_->target) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); } // NOLINT: lets a Ref pass where a pointer is wanted
    void Reset() { handle_.reset(); }
    const std::shared_ptr<ObjectHandle>& RawHandle() const { return handle_; }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    // Comparing with a pointer or nullptr goes through the conversion to T*.

    /// A Ref<T> to an object of another declared type, when it is a T (null otherwise).
    template <class U>
    static Ref<T> DynamicFrom(U* other) {
        return Ref<T>(dynamic_cast<T*>(other));
    }

private:
    std::shared_ptr<ObjectHandle> handle_;
};

} // namespace engine
