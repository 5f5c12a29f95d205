#include "engine/core/Object.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

namespace engine {

namespace {
std::atomic<int> nextInstanceId{1};

/// Slots are taken and given back only when objects come and go, never per frame.
struct HandlePool {
    std::mutex mutex;
    std::deque<ObjectHandle> slots; // deque: slots never move
    std::vector<ObjectHandle*> free;

    /// Fills `out` with `count` slots under one lock.
    void TakeMany(ObjectHandle** out, size_t count) {
        std::lock_guard lock(mutex);
        for (size_t i = 0; i < count; ++i) {
            if (free.empty()) {
                out[i] = &slots.emplace_back();
            } else {
                out[i] = free.back();
                free.pop_back();
            }
        }
    }
    void GiveMany(ObjectHandle* const* in, size_t count) {
        std::lock_guard lock(mutex);
        free.insert(free.end(), in, in + count);
    }
};
HandlePool& Pool() {
    // Never destroyed: objects of static lifetime may go after the pool would have.
    static HandlePool* pool = new HandlePool;
    return *pool;
}

/// A few slots each thread keeps at hand, so a scene of thousands of objects made or freed on
/// one thread takes the pool's lock once every few dozen objects, not twice for each.
struct LocalSlots {
    static constexpr size_t kCapacity = 64;
    ObjectHandle* slots[kCapacity] = {};
    size_t count = 0;
    bool closed = false; // the thread is ending: slots go straight back to the pool
};
constinit thread_local LocalSlots localSlots;

/// Hands the thread's slots back to the pool when the thread ends.
struct LocalSlotsReturn {
    bool armed = false;
    ~LocalSlotsReturn() {
        Pool().GiveMany(localSlots.slots, localSlots.count);
        localSlots.count = 0;
        localSlots.closed = true;
    }
};
thread_local LocalSlotsReturn localSlotsReturn;

ObjectHandle* TakeSlot() {
    LocalSlots& local = localSlots;
    if (local.count == 0) {
        if (local.closed) {
            ObjectHandle* slot;
            Pool().TakeMany(&slot, 1);
            return slot;
        }
        localSlotsReturn.armed = true; // first use on this thread: the return is registered
        local.count = LocalSlots::kCapacity / 2;
        Pool().TakeMany(local.slots, local.count);
    }
    return local.slots[--local.count];
}

void GiveSlot(ObjectHandle* slot) {
    LocalSlots& local = localSlots;
    if (local.closed) {
        Pool().GiveMany(&slot, 1);
        return;
    }
    if (local.count == LocalSlots::kCapacity) {
        // The older half goes back; the ones given last are taken again first.
        constexpr size_t kHalf = LocalSlots::kCapacity / 2;
        Pool().GiveMany(local.slots, kHalf);
        std::copy(local.slots + kHalf, local.slots + LocalSlots::kCapacity, local.slots);
        local.count = kHalf;
        localSlotsReturn.armed = true;
    }
    local.slots[local.count++] = slot;
}
} // namespace

Object::Object() : instanceId_(nextInstanceId++), handle_(TakeSlot()) {
    handle_->target = this;
}

Object::~Object() {
    Detach();
    GiveSlot(handle_);
}

} // namespace engine
