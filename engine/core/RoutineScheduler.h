#pragma once
// Resumes routines at their points of the frame; see Routine.h for the waits.
//
// A waiting routine sits in the list of its wait (the physics step, the end of the frame, the next
// frame, a time-ordered queue per clock, or the conditions asked once a frame), so a pass looks
// only at the routines whose wait may be over, and resumes them in the order they were started.

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class RoutineScheduler {
public:
    enum class Phase { Fixed, Frame, EndOfFrame };

    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts a routine on `host`: runs it at once until its first wait.
    Coroutine Start(Behaviour* host, Routine routine);
    void Stop(const Coroutine& handle);
    /// Ends the routines of `host`, and those whose host was freed.
    void StopAll(const Behaviour* host);
    /// Resumes every routine whose wait belongs to `phase` and is over.
    void Run(Phase phase);
    size_t RunningCount() const { return records_.size(); }

    /// Resumes the innermost frame of a record until it waits on something not yet over.
    static void Advance(RoutineRecord& record);

    /// `host` was marked for destroy: the next pass to reach its routines ends them.
    static void HostGoing(Behaviour& host);
    /// `host` is being freed: its routines read as ended from the next pass on.
    static void HostGone(Behaviour& host);

private:
    enum Queue : uint8_t {
        kFixed,
        kEndOfFrame,
        kNextFrame,
        kConditions,
        kAlways,
        kLists,
        kScaled = kLists,
        kReal
    };
    static constexpr uint8_t kNoQueue = 0xff;

    /// Routines waiting for a time, earliest first; each knows its place, so it leaves in log time.
    class TimedQueue {
    public:
        void Push(RoutineRecord* record);
        void Remove(RoutineRecord* record);
        RoutineRecord* Top() const { return heap_.empty() ? nullptr : heap_.front(); }
        bool Empty() const { return heap_.empty(); }

    private:
        void Place(size_t slot, RoutineRecord* record);
        void Up(size_t slot);
        void Down(size_t slot);
        std::vector<RoutineRecord*> heap_;
    };

    static bool WaitOver(const RoutineWait& wait, Phase phase, const TimeState& clock);
    /// The next record the running pass looks at, in start order; null when it is done.
    RoutineRecord* NextInPass();
    /// Advances a record; when it ends, the routines awaiting it resume at once.
    void Resume(RoutineRecord& record);
    /// Puts a waiting record in the list of its wait.
    void Enqueue(RoutineRecord& record);
    /// Takes a record out of the list it waits in.
    void Unqueue(RoutineRecord& record);
    void Finish(RoutineRecord& record);
    /// The record's host goes: it is looked at in this pass when the pass has yet to reach it,
    /// else in the next.
    void Doom(RoutineRecord& record);
    /// Adds a record the running pass has yet to reach to the ones it looks at.
    bool AddToPass(RoutineRecord& record);
    void Gather(Phase phase);
    /// True when no routine can wait for `phase` (nor has to be looked at for a going host).
    bool NothingFor(Phase phase) const;
    /// Frees the records that ended.
    void Sweep();
    static void LinkToHost(RoutineRecord& record, Behaviour& host);
    static void UnlinkFromHost(RoutineRecord& record);

    std::vector<std::shared_ptr<RoutineRecord>> records_; // in start order
    std::vector<RoutineRecord*> lists_[kLists];
    TimedQueue scaled_;
    TimedQueue real_;
    std::vector<RoutineRecord*> doomed_;
    std::vector<RoutineRecord*> orphans_;
    std::vector<RoutineRecord*> held_; // scratch: timed records due but started this frame
    /// The records the running pass looks at: the ones gathered at its start, in start order,
    /// and a heap of those added while it runs.
    std::vector<RoutineRecord*> agenda_;
    size_t agendaAt_ = 0;
    std::vector<RoutineRecord*> late_;
    uint64_t nextOrder_ = 1;
    uint64_t passId_ = 0;
    bool inPass_ = false;
    uint64_t passAt_ = 0;    // start order of the record the pass looks at
    uint64_t passLimit_ = 0; // routines started from here on wait for the next pass
    bool anyFinished_ = false;
};

} // namespace engine
