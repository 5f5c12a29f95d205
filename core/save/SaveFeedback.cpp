/*
 * Carries the state of file writes from the writing threads to the game. SetIsSaving keeps one
 * flag per store and wakes waiters when a write ends. The Indicate coroutine, started in Awake,
 * polls a shared trigger that outlives the write, so even a write shorter than the poll interval
 * gets shown.
 */
#include "core/save/SaveFeedback.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(SaveFeedback)

std::array<std::atomic<bool>, kSaveFileTypeCount> SaveFeedback::isSaving_{};
std::atomic<bool> SaveFeedback::isTriggered_{false};
std::mutex SaveFeedback::writeEndMutex_;
std::condition_variable SaveFeedback::writeEnded_;

void SaveFeedback::Reflect(engine::TypeBuilder<SaveFeedback>& t) {
    ENGINE_FIELD(thisGroup).Required();
}

bool SaveFeedback::IsSaving() {
    for (const auto& saving : isSaving_)
        if (saving.load())
            return true;
    return false;
}

void SaveFeedback::WaitWhileSaving() {
    std::unique_lock lock(writeEndMutex_);
    // The end of one store's write wakes this too, but the predicate covers both stores, so the
    // wait goes on while the other still writes.
    writeEnded_.wait(lock, [] { return !IsSaving(); });
}

bool SaveFeedback::IsSaving(SaveFileType store) {
    return isSaving_.at(static_cast<std::size_t>(store)).load();
}

void SaveFeedback::SetIsSaving(SaveFileType store, bool saving) {
    {
        std::lock_guard lock(writeEndMutex_);
        isSaving_.at(static_cast<std::size_t>(store)) = saving;
    }
    if (saving)
        isTriggered_ = true;
    else
        writeEnded_.notify_all();
}

void SaveFeedback::ResetForTests() {
    {
        std::lock_guard lock(writeEndMutex_);
        for (auto& saving : isSaving_)
            saving = false;
    }
    writeEnded_.notify_all();
    isTriggered_ = false;
}

void SaveFeedback::Awake() {
    StartCoroutine(Indicate());
}

engine::Routine SaveFeedback::Indicate() {
    for (;;) {
        co_await engine::WaitForSecondsRealtime(kPollSeconds);
        if (!isTriggered_.load())
            continue;
        while (thisGroup && thisGroup->alpha() < 1.0f) {
            thisGroup->SetAlpha(thisGroup->alpha() + kFadeRate * engine::Time::unscaledDeltaTime());
            co_await engine::NextFrame();
        }
        float countdown = kShowSeconds;
        // The countdown runs on below zero during a long write: after 5 s of writing the fade-out
        // follows at once, while a write of 0.1 s still leaves the full 2 s.
        while (countdown >= 0.0f || IsSaving()) {
            co_await engine::WaitForEndOfFrame();
            countdown -= engine::Time::unscaledDeltaTime();
        }
        while (thisGroup && thisGroup->alpha() > 0.0f) {
            thisGroup->SetAlpha(thisGroup->alpha() - kFadeRate * engine::Time::unscaledDeltaTime());
            co_await engine::NextFrame();
        }
        isTriggered_ = false;
    }
}

} // namespace brisal
