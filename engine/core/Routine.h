#pragma once
// Resumable routines as C++20 coroutines. A member function returning `Routine` that uses
// `co_await` on the waits below is started with Behaviour::StartCoroutine and resumed by the
// engine at the documented point of the frame. A routine dies with the object of its host.
//
//   Routine FadeOut() {
//       co_await WaitForSeconds(1.0f);       // scaled time
//       co_await WaitForSecondsRealtime(2.f); // real time
//       co_await NextFrame();
//       co_await WaitUntil([&] { return done; });
//       co_await OtherRoutine();              // runs inside this one until it ends
//   }

#include "engine/core/Object.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;
class AsyncOperation;
struct RoutineRecord;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind {
        None,
        NextFrame,
        ScaledSeconds,
        RealSeconds,
        EndOfFrame,
        FixedStep,
        Predicate,
        Record,
        Async
    };
    Kind kind = Kind::None;
    double until = 0;                      // for the timed waits
    int frame = 0;                         // the frame the wait began (timed waits never end in it)
    std::function<bool()> predicate;       // for Predicate: true ends the wait
    std::weak_ptr<RoutineRecord> other;    // for Record: ends when that routine ends
    std::shared_ptr<AsyncOperation> async; // for Async: ends when it is done

    /// Back to no wait. Most waits are of a frame or a time and hold nothing: those are three
    /// stores, without the assignment of an empty function and two empty pointers.
    void Clear() {
        if (Holds()) {
            *this = {};
            return;
        }
        kind = Kind::None;
        until = 0;
        frame = 0;
    }
    /// Takes `from`'s wait (left as a moved-from one), with the same short way as Clear.
    void Take(RoutineWait& from) {
        if (Holds() || from.Holds()) {
            *this = std::move(from);
            return;
        }
        kind = from.kind;
        until = from.until;
        frame = from.frame;
    }
    /// True when the predicate, the routine or the operation is set.
    bool Holds() const {
        // An empty weak pointer orders before every one that names a routine, and before none else.
        return predicate || async || std::weak_ptr<RoutineRecord>{}.owner_before(other);
    }
};

class Routine {
public:
    struct promise_type {
        RoutineRecord* record = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it inside the caller's routine until it ends.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(Handle caller);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

/// Handle of a running routine; awaiting it resumes the awaiting routine as soon as that one ends.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<RoutineRecord> record) : record_(std::move(record)) {}
    /// True while the routine has not ended nor been stopped.
    bool IsRunning() const;
    const std::weak_ptr<RoutineRecord>& Record() const { return record_; }

    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle caller) const;
    void await_resume() const noexcept {}

private:
    std::weak_ptr<RoutineRecord> record_;
};

namespace detail {
/// Shared awaiter of the simple waits.
struct WaitAwaiter {
    RoutineWait wait;
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(Routine::Handle caller);
    void await_resume() const noexcept {}
};
} // namespace detail

/// Resumes in the next frame, after Update.
detail::WaitAwaiter NextFrame();
/// Resumes once `seconds` of scaled time have passed (paused at time scale 0).
detail::WaitAwaiter WaitForSeconds(float seconds);
/// Resumes once `seconds` of real time have passed.
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
/// Resumes at the end of the frame, after rendering.
detail::WaitAwaiter WaitForEndOfFrame();
/// Resumes after the next physics step.
detail::WaitAwaiter WaitForFixedUpdate();
/// Resumes once the predicate is true (checked at once, then each frame after Update).
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);
/// Resumes once the predicate is false.
detail::WaitAwaiter WaitWhile(std::function<bool()> predicate);
/// Resumes once an asynchronous operation (scene or asset load) is done.
detail::WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation);

class RoutineScheduler;

/// One running routine: the stack of nested routine frames and what the innermost waits for.
struct RoutineRecord : std::enable_shared_from_this<RoutineRecord> {
    Ref<Behaviour> host;
    std::vector<Routine::Handle> stack; // innermost last
    RoutineWait wait;
    bool finished = false;
    bool running = false;

    // The scheduler's bookkeeping: a waiting routine sits in the one list its wait belongs to, so
    // the passes look only at routines whose wait may be over.
    RoutineScheduler* owner = nullptr;
    uint64_t order = 0;              // when it was started: routines of one pass resume in this order
    uint64_t visitedPass = 0;        // the last pass that looked at it
    uint8_t queue = 0xff;            // the list that holds it (none while it runs or once it ended)
    uint32_t queueSlot = 0;          // its place there
    bool doomed = false;             // its host goes: the next pass ends it
    Behaviour* linkedHost = nullptr; // the host whose list of routines holds it
    RoutineRecord* prevOfHost = nullptr;
    RoutineRecord* nextOfHost = nullptr;
    /// Routines that awaited this one's handle: they resume the moment it ends.
    std::vector<std::weak_ptr<RoutineRecord>> waiters;
    ~RoutineRecord();
};

} // namespace engine
