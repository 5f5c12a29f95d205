/*
 * Keeps callbacks until the operation completes, then runs them in order.
 */
#include "engine/core/AsyncOperation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (isDone_)
        callback();
    else
        completed_.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
    if (isDone_)
        return;
    isDone_ = true;
    progress_ = 1;
    // Since isDone_ is already set, a callback registered from a callback runs at once.
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& cb : callbacks)
        cb();
}

} // namespace engine
