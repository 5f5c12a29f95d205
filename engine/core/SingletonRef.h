#pragma once
// The one slot behind a component class's static `Instance`: the first live component to claim it
// holds it, a later one leaves it alone, and only the holder's release frees it. The slot reads as
// null once its holder is destroyed.

#include "engine/core/Object.h"

namespace engine {

template <class T>
class SingletonRef {
public:
    /// Takes the slot for `candidate` when it is free (call from Awake); true when it holds it now.
    bool Claim(T* candidate) {
        if (!ref_)
            ref_ = candidate;
        return ref_.Get() == candidate;
    }
    /// Frees the slot when `holder` holds it (call from OnDestroy).
    void Release(const T* holder) {
        if (ref_.Get() == holder)
            ref_.Reset();
    }
    /// Frees the slot whoever holds it; for tests that start over.
    void Reset() { ref_.Reset(); }

    T* Get() const { return ref_.Get(); }
    T* operator->() const { return ref_.Get(); }
    T& operator*() const { return *ref_.Get(); }
    explicit operator bool() const { return static_cast<bool>(ref_); }
    operator T*() const { return ref_.Get(); } // NOLINT: reads like the pointer it stands for
    /// The holder as a reference that outlives this read.
    const Ref<T>& AsRef() const { return ref_; }

private:
    Ref<T> ref_;
};

} // namespace engine
