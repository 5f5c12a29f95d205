#include "engine/core/Invoker.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

void Invoker::Add(Behaviour* target, Name method, double due, double period) {
    entries_.push_back({Ref<Behaviour>(target), target, method, due, period, nextOrder_++, false});
}

void Invoker::Cancel(const Behaviour* target, Name method) {
    for (auto& e : entries_)
        if (e.key == target && e.method == method)
            e.cancelled = true;
}

void Invoker::CancelAll(const Behaviour* target) {
    for (auto& e : entries_)
        if (e.key == target)
            e.cancelled = true;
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
    std::vector<std::pair<double, uint64_t>> due;
    for (auto& e : entries_)
        if (!e.cancelled && e.due <= now)
            due.emplace_back(e.due, e.order);
    std::sort(due.begin(), due.end());
    for (const auto& slot : due) {
        // Look the entry up again each time: a call may add or cancel others.
        const uint64_t order = slot.second;
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [order](const Entry& e) { return e.order == order; });
        if (it == entries_.end() || it->cancelled)
            continue;
        Behaviour* target = it->target.Get();
        Name method = it->method;
        if (!target || target->IsDestroyRequested()) {
            it->cancelled = true;
            continue;
        }
        if (it->period < 0)
            it->cancelled = true;
        else
            it->due += std::max(it->period, 1e-6);
        // Behaviour::Invoke refused names the type does not answer, so this call finds its handler.
        target->CallHandler(method);
    }
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled || !e.target; });
}

} // namespace engine
