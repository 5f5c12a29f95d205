#pragma once
// An operation that completes over several frames (scene loads, asset loads).

#include <functional>
#include <vector>

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    /// 0..1; a scene load stops at 0.9 while activation is held back.
    float progress() const { return progress_; }
    bool isDone() const { return isDone_; }
    /// While false, a scene load stops at 0.9 and does not activate.
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
    int priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }
    /// Called once when the operation is done (at once when it already is).
    void OnCompleted(std::function<void()> callback);

protected:
    void SetProgress(float p) { progress_ = p; }
    void Complete();

private:
    float progress_ = 0;
    bool isDone_ = false;
    bool allowSceneActivation_ = true;
    int priority_ = 0;
    std::vector<std::function<void()>> completed_;
};

} // namespace engine
