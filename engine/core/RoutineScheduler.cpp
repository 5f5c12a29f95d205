#include "engine/core/RoutineScheduler.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

namespace {
struct StartedEarlier {
    bool operator()(const RoutineRecord* a, const RoutineRecord* b) const { return a->order < b->order; }
};
/// The records added during a pass form a heap with the earliest started on top.
struct StartedLater {
    bool operator()(const RoutineRecord* a, const RoutineRecord* b) const { return a->order > b->order; }
};

bool HostGoneOrGoing(const RoutineRecord& record) {
    const Behaviour* host = record.host.Get();
    return !host || host->IsDestroyRequested();
}
} // namespace

void RoutineScheduler::TimedQueue::Place(size_t slot, RoutineRecord* record) {
    heap_[slot] = record;
    record->queueSlot = static_cast<uint32_t>(slot);
}

void RoutineScheduler::TimedQueue::Up(size_t slot) {
    RoutineRecord* record = heap_[slot];
    while (slot > 0) {
        const size_t parent = (slot - 1) / 2;
        if (!(record->wait.until < heap_[parent]->wait.until))
            break;
        Place(slot, heap_[parent]);
        slot = parent;
    }
    Place(slot, record);
}

void RoutineScheduler::TimedQueue::Down(size_t slot) {
    RoutineRecord* record = heap_[slot];
    const size_t count = heap_.size();
    for (;;) {
        size_t child = 2 * slot + 1;
        if (child >= count)
            break;
        if (child + 1 < count && heap_[child + 1]->wait.until < heap_[child]->wait.until)
            ++child;
        if (!(heap_[child]->wait.until < record->wait.until))
            break;
        Place(slot, heap_[child]);
        slot = child;
    }
    Place(slot, record);
}

void RoutineScheduler::TimedQueue::Push(RoutineRecord* record) {
    heap_.push_back(record);
    Up(heap_.size() - 1);
}

void RoutineScheduler::TimedQueue::Remove(RoutineRecord* record) {
    const size_t slot = record->queueSlot;
    RoutineRecord* last = heap_.back();
    heap_.pop_back();
    if (last == record)
        return;
    Place(slot, last);
    Up(slot);
    Down(last->queueSlot);
}

RoutineScheduler::~RoutineScheduler() {
    // Hosts that outlive the scheduler keep no links into its records.
    for (auto& record : records_)
        UnlinkFromHost(*record);
}

void RoutineScheduler::LinkToHost(RoutineRecord& record, Behaviour& host) {
    record.linkedHost = &host;
    record.prevOfHost = nullptr;
    record.nextOfHost = host.routines_;
    if (host.routines_)
        host.routines_->prevOfHost = &record;
    host.routines_ = &record;
}

void RoutineScheduler::UnlinkFromHost(RoutineRecord& record) {
    Behaviour* host = record.linkedHost;
    if (!host)
        return;
    if (record.prevOfHost)
        record.prevOfHost->nextOfHost = record.nextOfHost;
    else
        host->routines_ = record.nextOfHost;
    if (record.nextOfHost)
        record.nextOfHost->prevOfHost = record.prevOfHost;
    record.linkedHost = nullptr;
    record.prevOfHost = record.nextOfHost = nullptr;
}

Coroutine RoutineScheduler::Start(Behaviour* host, Routine routine) {
    if (!routine.Valid())
        return {};
    auto record = std::make_shared<RoutineRecord>();
    record->host = host;
    record->owner = this;
    record->order = nextOrder_++;
    if (host)
        LinkToHost(*record, *host);
    Routine::Handle h = routine.Release();
    h.promise().record = record.get();
    record->stack.push_back(h);
    records_.push_back(record);
    Resume(*record);
    // A host already marked for destroy was not there to tell when it was marked.
    if (!record->finished && HostGoneOrGoing(*record))
        Doom(*record);
    return Coroutine(record);
}

void RoutineScheduler::Resume(RoutineRecord& record) {
    Advance(record);
    if (!record.finished) {
        Enqueue(record);
        return;
    }
    anyFinished_ = true;
    if (record.waiters.empty())
        return;
    // Like a routine awaited directly, an awaited handle hands control back the moment it ends
    // (not a frame later, nor depending on which routine was started first). The waiters resume
    // in start order, each as it is found then (an earlier one may have stopped it).
    std::vector<std::shared_ptr<RoutineRecord>> waiters;
    waiters.reserve(record.waiters.size());
    for (auto& weak : record.waiters)
        if (auto waiter = weak.lock())
            waiters.push_back(std::move(waiter));
    record.waiters.clear();
    std::sort(waiters.begin(), waiters.end(),
              [](const auto& a, const auto& b) { return a->order < b->order; });
    waiters.erase(std::unique(waiters.begin(), waiters.end()), waiters.end());
    for (auto& waiter : waiters) {
        if (waiter->finished || waiter->running || waiter->wait.kind != RoutineWait::Kind::Record ||
            waiter->wait.other.lock().get() != &record)
            continue;
        if (HostGoneOrGoing(*waiter)) {
            Finish(*waiter);
            continue;
        }
        Unqueue(*waiter);
        waiter->wait.Clear();
        Resume(*waiter);
        // The pass looks at it again when it comes to it, with what it waits for now.
        AddToPass(*waiter);
    }
}

void RoutineScheduler::Enqueue(RoutineRecord& record) {
    using Kind = RoutineWait::Kind;
    switch (record.wait.kind) {
    case Kind::ScaledSeconds:
    case Kind::RealSeconds:
        if (record.wait.until != record.wait.until)
            return; // a time never reached: only its host's end or a stop ends it
        record.queue = record.wait.kind == Kind::ScaledSeconds ? kScaled : kReal;
        (record.queue == kScaled ? scaled_ : real_).Push(&record);
        return;
    case Kind::Record:
        if (auto other = record.wait.other.lock())
            other->waiters.push_back(record.weak_from_this());
        [[fallthrough]];
    case Kind::Predicate:
    case Kind::Async:
        record.queue = kConditions;
        break;
    case Kind::FixedStep:
        record.queue = kFixed;
        break;
    case Kind::EndOfFrame:
        record.queue = kEndOfFrame;
        break;
    case Kind::NextFrame:
        record.queue = kNextFrame;
        break;
    case Kind::None:
        record.queue = kAlways;
        break;
    }
    std::vector<RoutineRecord*>& list = lists_[record.queue];
    record.queueSlot = static_cast<uint32_t>(list.size());
    list.push_back(&record);
}

void RoutineScheduler::Unqueue(RoutineRecord& record) {
    const uint8_t queue = record.queue;
    if (queue == kNoQueue)
        return;
    record.queue = kNoQueue;
    if (queue == kScaled || queue == kReal) {
        (queue == kScaled ? scaled_ : real_).Remove(&record);
        return;
    }
    std::vector<RoutineRecord*>& list = lists_[queue];
    RoutineRecord* last = list.back();
    list[record.queueSlot] = last;
    last->queueSlot = record.queueSlot;
    list.pop_back();
}

void RoutineScheduler::Finish(RoutineRecord& record) {
    record.finished = true;
    Unqueue(record);
    anyFinished_ = true;
}

bool RoutineScheduler::AddToPass(RoutineRecord& record) {
    if (!inPass_ || record.order <= passAt_ || record.order >= passLimit_)
        return false;
    late_.push_back(&record);
    std::push_heap(late_.begin(), late_.end(), StartedLater{});
    return true;
}

void RoutineScheduler::Doom(RoutineRecord& record) {
    if (record.finished || AddToPass(record) || record.doomed)
        return;
    record.doomed = true;
    doomed_.push_back(&record);
}

void RoutineScheduler::HostGoing(Behaviour& host) {
    for (RoutineRecord* r = host.routines_; r; r = r->nextOfHost)
        if (!r->finished)
            r->owner->Doom(*r);
}

void RoutineScheduler::HostGone(Behaviour& host) {
    while (RoutineRecord* r = host.routines_) {
        UnlinkFromHost(*r);
        if (r->finished)
            continue;
        r->owner->orphans_.push_back(r);
        r->owner->Doom(*r);
    }
}

void RoutineScheduler::Stop(const Coroutine& handle) {
    if (auto record = handle.Record().lock())
        record->owner->Finish(*record);
}

void RoutineScheduler::StopAll(const Behaviour* host) {
    if (host)
        for (RoutineRecord* r = host->routines_; r; r = r->nextOfHost)
            if (!r->finished)
                Finish(*r);
    // Routines whose host was freed end with anyone's.
    for (RoutineRecord* r : orphans_)
        if (!r->finished)
            Finish(*r);
}

void RoutineScheduler::Advance(RoutineRecord& record) {
    record.running = true;
    while (!record.finished && !record.stack.empty()) {
        Routine::Handle top = record.stack.back();
        if (top.done()) {
            top.destroy();
            record.stack.pop_back();
            record.wait.Clear();
            continue;
        }
        if (record.wait.kind != RoutineWait::Kind::None)
            break;
        top.resume();
    }
    if (record.stack.empty())
        record.finished = true;
    record.running = false;
    if (record.finished) {
        // Frames are destroyed only here, never while one of them is executing.
        for (auto h : record.stack)
            h.destroy();
        record.stack.clear();
    }
}

bool RoutineScheduler::WaitOver(const RoutineWait& wait, Phase phase, const TimeState& clock) {
    using Kind = RoutineWait::Kind;
    switch (wait.kind) {
    case Kind::None:
        return true;
    case Kind::FixedStep:
        return phase == Phase::Fixed;
    case Kind::EndOfFrame:
        return phase == Phase::EndOfFrame;
    default:
        break;
    }
    if (phase != Phase::Frame)
        return false;
    switch (wait.kind) {
    case Kind::NextFrame:
        return clock.frameCount > wait.frame;
    case Kind::ScaledSeconds:
        return clock.frameCount > wait.frame && clock.time >= wait.until;
    case Kind::RealSeconds:
        return clock.frameCount > wait.frame && clock.realTime >= wait.until;
    case Kind::Predicate:
        return wait.predicate();
    case Kind::Record: {
        auto other = wait.other.lock();
        return !other || other->finished;
    }
    case Kind::Async:
        return !wait.async || wait.async->isDone();
    default:
        return false;
    }
}

void RoutineScheduler::Gather(Phase phase) {
    auto takeAll = [this](Queue queue) {
        for (RoutineRecord* r : lists_[queue]) {
            r->queue = kNoQueue;
            agenda_.push_back(r);
        }
        lists_[queue].clear();
    };
    // Conditions and the defensive "always" list stay where they are: most are asked and go on
    // waiting.
    auto lookAtAll = [this](Queue queue) {
        agenda_.insert(agenda_.end(), lists_[queue].begin(), lists_[queue].end());
    };
    switch (phase) {
    case Phase::Fixed:
        takeAll(kFixed);
        break;
    case Phase::EndOfFrame:
        takeAll(kEndOfFrame);
        break;
    case Phase::Frame: {
        const TimeState& clock = Engine::Current().Clock();
        // A wait that began in this frame ends in a later one.
        std::vector<RoutineRecord*>& next = lists_[kNextFrame];
        for (size_t i = 0; i < next.size();) {
            RoutineRecord* r = next[i];
            if (r->wait.frame < clock.frameCount) {
                Unqueue(*r);
                agenda_.push_back(r);
            } else {
                ++i;
            }
        }
        auto takeDue = [this, &clock](TimedQueue& queue, double now) {
            while (RoutineRecord* r = queue.Top()) {
                if (!(r->wait.until <= now))
                    break;
                queue.Remove(r);
                r->queue = kNoQueue;
                (r->wait.frame < clock.frameCount ? agenda_ : held_).push_back(r);
            }
            for (RoutineRecord* r : held_)
                Enqueue(*r);
            held_.clear();
        };
        takeDue(scaled_, clock.time);
        takeDue(real_, clock.realTime);
        lookAtAll(kConditions);
        break;
    }
    }
    lookAtAll(kAlways);
    for (RoutineRecord* r : doomed_) {
        r->doomed = false;
        agenda_.push_back(r);
    }
    doomed_.clear();
    // Mostly in order already: the lists fill in the order the last pass resumed them.
    if (!std::is_sorted(agenda_.begin(), agenda_.end(), StartedEarlier{}))
        std::sort(agenda_.begin(), agenda_.end(), StartedEarlier{});
}

RoutineRecord* RoutineScheduler::NextInPass() {
    // The earlier of the gathered records and those added since.
    const bool gathered = agendaAt_ < agenda_.size();
    if (!late_.empty() && (!gathered || late_.front()->order < agenda_[agendaAt_]->order)) {
        std::pop_heap(late_.begin(), late_.end(), StartedLater{});
        RoutineRecord* r = late_.back();
        late_.pop_back();
        return r;
    }
    return gathered ? agenda_[agendaAt_++] : nullptr;
}

bool RoutineScheduler::NothingFor(Phase phase) const {
    if (!lists_[kAlways].empty() || !doomed_.empty())
        return false;
    switch (phase) {
    case Phase::Fixed:
        return lists_[kFixed].empty();
    case Phase::EndOfFrame:
        return lists_[kEndOfFrame].empty();
    case Phase::Frame:
        break;
    }
    return false;
}

void RoutineScheduler::Run(Phase phase) {
    // A physics step or a frame's end that no routine waits for: nothing to gather or resume
    // (most frames, most steps).
    if (!inPass_ && NothingFor(phase)) {
        if (anyFinished_)
            Sweep();
        return;
    }
    // Each routine is looked at at most once per pass, in start order, as the pass comes to it;
    // routines started during the pass begin waiting after it. Only the records whose wait may be
    // over are gathered: the ones that wait longer cost nothing.
    const bool outerInPass = inPass_;
    const uint64_t outerAt = passAt_, outerLimit = passLimit_;
    const size_t outerAgendaAt = agendaAt_;
    std::vector<RoutineRecord*> outerAgenda, outerLate;
    if (outerInPass) {
        outerAgenda.swap(agenda_);
        outerLate.swap(late_);
    }
    inPass_ = true;
    ++passId_;
    const uint64_t pass = passId_;
    passAt_ = 0;
    passLimit_ = nextOrder_;
    agenda_.clear();
    agendaAt_ = 0;
    Gather(phase);
    const TimeState& clock = Engine::Current().Clock();
    while (RoutineRecord* next = NextInPass()) {
        RoutineRecord& record = *next;
        if (record.visitedPass == pass)
            continue;
        record.visitedPass = pass;
        passAt_ = record.order;
        if (record.finished)
            continue;
        if (HostGoneOrGoing(record)) {
            Finish(record);
            continue;
        }
        if (!WaitOver(record.wait, phase, clock)) {
            if (record.queue == kNoQueue)
                Enqueue(record);
            continue;
        }
        Unqueue(record);
        record.wait.Clear();
        Resume(record);
    }
    inPass_ = outerInPass;
    passAt_ = outerAt;
    passLimit_ = outerLimit;
    agenda_.clear();
    if (outerInPass) {
        agenda_.swap(outerAgenda);
        late_.swap(outerLate);
        agendaAt_ = outerAgendaAt;
    }
    if (anyFinished_)
        Sweep();
}

void RoutineScheduler::Sweep() {
    anyFinished_ = false;
    // Ended records are freed below: the lists that name them let them go first.
    std::erase_if(orphans_, [](const RoutineRecord* r) { return r->finished && !r->running; });
    std::erase_if(records_, [this](const std::shared_ptr<RoutineRecord>& r) {
        if (!r->finished)
            return false;
        if (r->running) {
            anyFinished_ = true; // looked at again after the next pass
            return false;
        }
        for (auto h : r->stack)
            h.destroy();
        r->stack.clear();
        UnlinkFromHost(*r);
        if (r->doomed)
            std::erase(doomed_, r.get());
        return true;
    });
}

} // namespace engine
