#pragma once
// Delayed calls by method name, in scaled time; several pending calls of one name all fire.

#include "engine/core/Name.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

class Invoker {
public:
    void Add(Behaviour* target, Name method, double due, double period);
    void Cancel(const Behaviour* target, Name method);
    void CancelAll(const Behaviour* target);
    bool IsPending(const Behaviour* target, Name method) const;
    bool IsPending(const Behaviour* target) const;
    /// Fires the calls that are due at `now`, in due order (then in order of request).
    void RunDue(double now);
    size_t PendingCount() const { return entries_.size(); }

private:
    struct Entry {
        Ref<Behaviour> target;
        const Behaviour* key; // compared after the target is gone
        Name method;
        double due;
        double period; // < 0: once
        uint64_t order;
        bool cancelled;
    };
    /// Cancels one entry, keeping its target's count of pending calls.
    void MarkCancelled(Entry& e);
    std::vector<Entry> entries_;
    /// The entries due in this pass, in call order.
    struct Due {
        double due;
        uint64_t order;
        size_t index;
    };
    std::vector<Due> due_;
    uint64_t nextOrder_ = 0;
};

} // namespace engine
