#include "engine/core/Object.h"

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

    ObjectHandle* Take() {
        std::lock_guard lock(mutex);
        if (free.empty())
            return &slots.emplace_back();
        ObjectHandle* slot = free.back();
        free.pop_back();
        return slot;
    }
    void Give(ObjectHandle* slot) {
        std::lock_guard lock(mutex);
        free.push_back(slot);
    }
};
HandlePool& Pool() {
    // Never destroyed: objects of static lifetime may go after the pool would have.
    static HandlePool* pool = new HandlePool;
    return *pool;
}
} // namespace

Object::Object() : instanceId_(nextInstanceId++), handle_(Pool().Take()) {
    handle_->target = this;
}

Object::~Object() {
    Detach();
    Pool().Give(handle_);
}

} // namespace engine
