#pragma once
// Resumes routines at their points of the frame; see Routine.h for the waits.

#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {

class RoutineScheduler {
public:
    enum class Phase { Fixed, Frame, EndOfFrame };

    /// Starts a routine on `host`: runs it at once until its first wait.
    Coroutine Start(Behaviour* host, Routine routine);
    void Stop(const Coroutine& handle);
    void StopAll(const Behaviour* host);
    /// Resumes every routine whose wait belongs to `phase` and is over.
    void Run(Phase phase);
    size_t RunningCount() const { return records_.size(); }

    /// Resumes the innermost frame of a record until it waits on something not yet over.
    static void Advance(RoutineRecord& record);

private:
    static bool WaitOver(const RoutineWait& wait, Phase phase);
    /// Advances a record; when it ends, the routines awaiting it resume at once.
    void Resume(const std::shared_ptr<RoutineRecord>& record);
    std::vector<std::shared_ptr<RoutineRecord>> records_;
};

} // namespace engine
