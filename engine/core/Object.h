#pragma once
// Base of everything the engine's object store owns, and the reference that reads as null once
// its target is destroyed: "does it still exist" is a null test.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

class Object;

/// The slot an object and every reference to it share. Slots live in a pool that never gives
/// memory back: when the object goes, the slot's generation moves on, so every reference taken
/// before reads null, and the slot may serve a later object. References copy without a count.
struct ObjectHandle {
    Object* target = nullptr;
    uint32_t generation = 0;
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
    ObjectHandle* Handle() const { return handle_; }
    /// True once Destroy was requested (the object still exists until the end of the frame).
    bool IsDestroyRequested() const { return destroyRequested_; }
    /// True for scene objects (GameObject): a test without a cast, made for every object destroyed.
    bool IsGameObject() const { return isGameObject_; }

protected:
    void MarkDestroyRequested() { destroyRequested_ = true; }
    /// Cuts every reference; called by the store right before the object is deleted.
    void Detach() {
        handle_->target = nullptr;
        ++handle_->generation;
    }
    friend class LifeCycle;
    friend class GameObject;

private:
    int instanceId_;
    bool destroyRequested_ = false;
    bool isGameObject_ = false; // set by GameObject
    std::string name_;
    ObjectHandle* handle_;
};

/// A reference to an object or component that reads as null once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) // NOLINT: reads like a pointer
        : handle_(target ? target->Handle() : nullptr), generation_(handle_ ? handle_->generation : 0) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(other.RawHandle()), generation_(other.Generation()) {}

    T* Get() const {
        return handle_ && handle_->generation == generation_ ? static_cast<T*>(handle_->target) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); } // NOLINT: lets a Ref pass where a pointer is wanted
    void Reset() {
        handle_ = nullptr;
        generation_ = 0;
    }
    ObjectHandle* RawHandle() const { return handle_; }
    uint32_t Generation() const { return generation_; }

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
    ObjectHandle* handle_ = nullptr;
    uint32_t generation_ = 0;
};

} // namespace engine
