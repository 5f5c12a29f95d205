#include "engine/core/Invoker.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

void Invoker::Add(Behaviour* target, Name method, double due, double period) {
    entries_.push_back({Ref<Behaviour>(target), target, method, due, period, nextOrder_++, false});
    if (target)
        ++target->pendingInvokes_;
}

void Invoker::MarkCancelled(Entry& e) {
    if (e.cancelled)
        return;
    e.cancelled = true;
    if (Behaviour* target = e.target.Get())
        --target->pendingInvokes_;
}

void Invoker::Cancel(const Behaviour* target, Name method) {
    for (auto& e : entries_)
        if (e.key == target && e.method == method)
            MarkCancelled(e);
}

void Invoker::CancelAll(const Behaviour* target) {
    // Entries of an earlier behaviour at the same address are left: their target reads null, so
    // they neither fire nor count as pending, and the next pass drops them.
    if (!target || target->pendingInvokes_ == 0)
        return;
    for (auto& e : entries_)
        if (e.key == target)
            MarkCancelled(e);
}

bool Invoker::IsPending(const Behaviour* target, Name method) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.cancelled && e.key == target && e.method == method && e.target;
    });
}

bool Invoker::IsPending(const Behaviour* target) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.cancelled && e.key == target && e.target; });
}

void Invoker::RunDue(double now) {
    // Calls only add entries at the end and mark others cancelled, so an entry's index holds
    // until the pass ends; the list of due ones is kept between frames and allocates only to grow.
    due_.clear();
    for (size_t i = 0; i < entries_.size(); ++i)
        if (const Entry& e = entries_[i]; !e.cancelled && e.due <= now)
            due_.push_back({e.due, e.order, i});
    std::sort(due_.begin(), due_.end(),
              [](const Due& a, const Due& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (const Due& slot : due_) {
        // Read again each time: a call may add entries (moving them) or cancel others.
        Entry& e = entries_[slot.index];
        if (e.cancelled)
            continue;
        Behaviour* target = e.target.Get();
        const Name method = e.method;
        if (!target || target->IsDestroyRequested()) {
            MarkCancelled(e);
            continue;
        }
        if (e.period < 0)
            MarkCancelled(e);
        else
            e.due += std::max(e.period, 1e-6);
        // Behaviour::Invoke refused names the type does not answer, so this call finds its handler.
        target->CallHandler(method);
    }
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled || !e.target; });
}

} // namespace engine
