#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId++), handle_(std::make_shared<ObjectHandle>()) {
    handle_->target = this;
}

Object::~Object() {
    handle_->target = nullptr;
}

} // namespace engine
