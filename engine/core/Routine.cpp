/*
 * Implements the coroutine side of routines: who owns a frame, and what a suspended one waits for.
 * Each await_suspend writes the wait into the caller's RoutineRecord, which the scheduler reads
 * once control returns to it. The promise's record pointer must therefore be set before a frame
 * first runs.
 */
#include "engine/core/Routine.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/base/Log.h"

#include <exception>

namespace engine {

// Ends the whole record, not just the throwing frame: an awaiting outer routine never sees the
// exception, and the scheduler destroys its frame too.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine failed: {}", e.what());
    } catch (...) {
        Log::Error("Routine failed with an unknown exception");
    }
    if (record)
        record->finished = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

void Routine::await_suspend(Handle caller) {
    RoutineRecord* record = caller.promise().record;
    // The record's stack must own the frame from here, or the awaited Routine's destructor would
    // destroy it a second time.
    Handle child = Release();
    child.promise().record = record;
    record->stack.push_back(child);
    record->wait.Clear(); // the scheduler resumes the child at once
}

bool Coroutine::IsRunning() const {
    auto record = record_.lock();
    return record && !record->finished;
}

void Coroutine::await_suspend(Routine::Handle caller) const {
    RoutineRecord* record = caller.promise().record;
    record->wait.Clear();
    record->wait.kind = RoutineWait::Kind::Record;
    // Held weakly, so waiting doesn't keep the other record alive; an expired one counts as ended.
    record->wait.other = record_;
    record->wait.frame = Time::frameCount();
}

void detail::WaitAwaiter::await_suspend(Routine::Handle caller) {
    RoutineRecord* record = caller.promise().record;
    record->wait.Take(wait);
    // Stamped at suspension: a wait begun in frame 10 ends in frame 11 at the earliest, even for
    // zero seconds.
    record->wait.frame = Time::frameCount();
}

namespace {
detail::WaitAwaiter Make(RoutineWait::Kind kind) {
    detail::WaitAwaiter a;
    a.wait.kind = kind;
    return a;
}
} // namespace

detail::WaitAwaiter NextFrame() {
    return Make(RoutineWait::Kind::NextFrame);
}

detail::WaitAwaiter WaitForSeconds(float seconds) {
    auto a = Make(RoutineWait::Kind::ScaledSeconds);
    // Counts from this call, not from the co_await: 1.5 seconds requested at 12.0 gives 13.5.
    a.wait.until = Time::timeAsDouble() + seconds;
    return a;
}

detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    auto a = Make(RoutineWait::Kind::RealSeconds);
    a.wait.until = Time::realtimeSinceStartupAsDouble() + seconds;
    return a;
}

detail::WaitAwaiter WaitForEndOfFrame() {
    return Make(RoutineWait::Kind::EndOfFrame);
}
detail::WaitAwaiter WaitForFixedUpdate() {
    return Make(RoutineWait::Kind::FixedStep);
}

detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    auto a = Make(RoutineWait::Kind::Predicate);
    // Asked before the move below empties it; if already true, the caller doesn't suspend.
    a.ready = predicate();
    a.wait.predicate = std::move(predicate);
    return a;
}

detail::WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return WaitUntil([p = std::move(predicate)] { return !p(); });
}

detail::WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation) {
    auto a = Make(RoutineWait::Kind::Async);
    // A null operation counts as done.
    a.ready = !operation || operation->isDone();
    a.wait.async = std::move(operation);
    return a;
}

// Destroys frames still suspended; ended records arrive with an empty stack.
RoutineRecord::~RoutineRecord() {
    for (auto h : stack)
        h.destroy();
}

} // namespace engine
