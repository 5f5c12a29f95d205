#pragma once
// The on-screen save indicator and the flags behind it. Each store's writer thread raises its own
// saving flag for the length of a write; IsSaving() is true while either store writes, and the
// level loader waits for the write to end (WaitWhileSaving). The indicator fades in after a write
// began, stays at least 2 s and as long as a write runs, then fades out. Its waits use real time and
// its fades the unscaled frame time, so a paused game still shows it.

#include "core/save/SaveFileType.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace engine {
class CanvasGroup;
}

namespace brisal {

class SaveFeedback : public engine::Behaviour {
    ENGINE_COMPONENT(SaveFeedback, engine::Behaviour)
public:
    /// Opacity per second of the fades.
    static constexpr float kFadeRate = 2.0f;
    /// Seconds the indicator stays fully shown at least.
    static constexpr float kShowSeconds = 2.0f;
    /// Real seconds between checks for a new write.
    static constexpr float kPollSeconds = 0.5f;

    /// The indicator's group, whose opacity this component drives (set in the scene).
    engine::Ref<engine::CanvasGroup> thisGroup;

    /// Field "thisGroup".
    static void Reflect(engine::TypeBuilder<SaveFeedback>& t);

    /// True while either store writes its file.
    static bool IsSaving();
    /// True while that store writes its file.
    static bool IsSaving(SaveFileType store);
    /// Waits on this thread while either store writes, until the write ends: however long the
    /// writer thread takes, no frame passes meanwhile, so a scripted run loads on the same frame.
    static void WaitWhileSaving();
    /// Set by a store's write step (any thread); true also marks the indicator triggered.
    static void SetIsSaving(SaveFileType store, bool saving);
    /// A write began since the indicator last went out.
    static bool IsTriggered() { return isTriggered_.load(); }
    /// Test only: both saving flags and the trigger false.
    static void ResetForTests();

protected:
    void Awake() override;

private:
    engine::Routine Indicate();

    static std::array<std::atomic<bool>, kSaveFileTypeCount> isSaving_;
    static std::atomic<bool> isTriggered_;
    // A flag falls under this lock, so a waiter cannot miss the end of a write.
    static std::mutex writeEndMutex_;
    static std::condition_variable writeEnded_;
};

} // namespace brisal
