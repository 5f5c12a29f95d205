#pragma once
// A list of callbacks a video player raises on the main thread, from its Update.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class VideoEvent {
public:
    using Callback = std::function<void(Args...)>;

    /// Adds a callback; the id removes it again.
    int Add(Callback callback) {
        callbacks_.emplace_back(next_, std::move(callback));
        return next_++;
    }
    /// Adds a callback.
    VideoEvent& operator+=(Callback callback) {
        Add(std::move(callback));
        return *this;
    }
    /// Removes the callback of that id; unknown ids are ignored.
    void Remove(int id) {
        std::erase_if(callbacks_, [id](const auto& entry) { return entry.first == id; });
    }
    /// Removes every callback.
    void Clear() { callbacks_.clear(); }
    /// True when no callback is registered.
    bool Empty() const { return callbacks_.empty(); }

    /// Calls the callbacks registered when the call begins, oldest first.
    void Raise(Args... args) const {
        auto callbacks = callbacks_; // callbacks may add or remove callbacks
        for (auto& entry : callbacks)
            entry.second(args...);
    }

private:
    std::vector<std::pair<int, Callback>> callbacks_;
    int next_ = 1;
};

} // namespace engine
