#include "engine/core/RoutineScheduler.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

Coroutine RoutineScheduler::Start(Behaviour* host, Routine routine) {
    if (!routine.Valid())
        return {};
    auto record = std::make_shared<RoutineRecord>();
    record->host = host;
    Routine::Handle h = routine.Release();
    h.promise().record = record.get();
    record->stack.push_back(h);
    records_.push_back(record);
    Resume(record);
    return Coroutine(record);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineRecord>& record) {
    Advance(*record);
    if (!record->finished)
        return;
    // Like a routine awaited directly, an awaited handle hands control back the moment it ends
    // (not a frame later, nor depending on which routine was started first).
    for (size_t i = 0; i < records_.size(); ++i) {
        std::shared_ptr<RoutineRecord> waiter = records_[i];
        if (waiter->finished || waiter->running || waiter->wait.kind != RoutineWait::Kind::Record ||
            waiter->wait.other.lock() != record)
            continue;
        Behaviour* host = waiter->host.Get();
        if (!host || host->IsDestroyRequested()) {
            waiter->finished = true;
            continue;
        }
        waiter->wait = {};
        Resume(waiter);
    }
}

void RoutineScheduler::Stop(const Coroutine& handle) {
    if (auto record = handle.Record().lock())
        record->finished = true;
}

void RoutineScheduler::StopAll(const Behaviour* host) {
    for (auto& record : records_)
        if (record->host.Get() == host || !record->host)
            record->finished = true;
}

void RoutineScheduler::Advance(RoutineRecord& record) {
    record.running = true;
    while (!record.finished && !record.stack.empty()) {
        Routine::Handle top = record.stack.back();
        if (top.done()) {
            top.destroy();
            record.stack.pop_back();
            record.wait = {};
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

bool RoutineScheduler::WaitOver(const RoutineWait& wait, Phase phase) {
    using Kind = RoutineWait::Kind;
    const TimeState& clock = Engine::Current().Clock();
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

void RoutineScheduler::Run(Phase phase) {
    // Each routine is resumed at most once per pass; routines started during the pass begin
    // waiting after it.
    // Most routines are still waiting: they are looked at through the list's own pointer, and only
    // one that resumes is held by a copy (the list may grow, and move its entries, meanwhile).
    size_t count = records_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineRecord* record = records_[i].get();
        if (record->finished)
            continue;
        Behaviour* host = record->host.Get();
        if (!host || host->IsDestroyRequested()) {
            record->finished = true;
            continue;
        }
        if (!WaitOver(record->wait, phase))
            continue;
        record->wait = {};
        const std::shared_ptr<RoutineRecord> held = records_[i];
        Resume(held);
    }
    std::erase_if(records_, [](const std::shared_ptr<RoutineRecord>& r) {
        if (r->finished && !r->running) {
            for (auto h : r->stack)
                h.destroy();
            r->stack.clear();
            return true;
        }
        return false;
    });
}

} // namespace engine
