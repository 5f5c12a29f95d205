/*
 * Runs two puzzles that advance when a mole is disturbed and finish their steps through named
 * delayed calls. In the chain, CurrentLocation is the central state: TriggerMole moves it on,
 * ResetEngagement puts it back to 0, and a touch counts only for the mole at that index. Success
 * serves both the last retreat and a chain loaded as solved, and it schedules the call that
 * destroys the component. In the second puzzle a take picks the next hole at once, while the
 * delayed NewLocation makes that choice visible.
 */
#include "puzzles/moles/Puzzle_Mole.h"

#include "abilities/animals/Mole_Component.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioManager.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_Mole)
ENGINE_REGISTER_COMPONENT(Puzzle_Mole_Advanced)

namespace {

// The first three names are passed to Invoke and match handlers listed in the Reflect methods, so
// renaming one of those methods means changing it in both places. kThrowFar is an animator trigger
// instead.
const engine::Name kNewLocation("NewLocation");
const engine::Name kResetDelayCall("ResetDelay");
const engine::Name kAudioDelayCall("AudioDelay");
const engine::Name kThrowFar("ThrowFar");

void Trigger(const engine::GameObject* mole, const char* trigger) {
    if (!mole)
        return;
    if (engine::Animator* animator = mole->GetComponentInChildren<engine::Animator>())
        animator->SetTrigger(trigger);
}

// The object supplies the position of the sound, so a missing object silences it just as a missing
// clip or sound manager does.
void PlayAt(const std::shared_ptr<engine::AudioClip>& clip, const engine::GameObject* at) {
    if (clip && at && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(clip, 1.0f, at->transform()->position());
}

} // namespace

// --- The mole chain ----------------------------------------------------------------------------

void Puzzle_Mole::Reflect(engine::TypeBuilder<Puzzle_Mole>& t) {
    ENGINE_FIELD(MoleLocations);
    ENGINE_FIELD(CurrentLocation);
    ENGINE_FIELD(RetreatClip);
    ENGINE_FIELD(AppearClip);
    ENGINE_FIELD(EggnutFar);
    ENGINE_FIELD(EggNutRewardAnimator);
    ENGINE_FIELD(EggNutScanObject);
    ENGINE_FIELD(resetTime);
    ENGINE_HANDLER(Success);
    ENGINE_HANDLER(ResetEngagement);
    ENGINE_HANDLER(ResetDelay);
    ENGINE_HANDLER(AudioDelay);
}

// An index outside the list gives null instead of reading past the end. This does occur: once the
// last of 5 moles is down, CurrentLocation is 5, and in an empty list even index 0 is out of
// range.
engine::GameObject* Puzzle_Mole::MoleAt(int index) const {
    return index >= 0 && index < static_cast<int>(MoleLocations.size())
               ? MoleLocations[static_cast<size_t>(index)].Get()
               : nullptr;
}

engine::Collider* Puzzle_Mole::ColliderAt(int index) const {
    const engine::GameObject* mole = MoleAt(index);
    return mole ? mole->GetComponent<engine::Collider>() : nullptr;
}

void Puzzle_Mole::Start() {
    if (MoleLocations.empty())
        LogError("field 'MoleLocations' lists no mole; the chain cannot be played");
    // Must come before the load check: Success enables this animator again, and disabling it
    // afterwards would stop the replayed throw.
    if (EggNutRewardAnimator)
        EggNutRewardAnimator->SetEnabled(false);
    // A solved chain returns here, so the scan object that Success shows is not hidden below and
    // no mole is told to appear.
    if (Serializer::OnLoadBool(UniqueID::GetUniqueString(this))) {
        LogInfo("loaded solved");
        Success();
        return;
    }
    if (EggNutScanObject)
        EggNutScanObject->SetActive(false);
    for (int i = 0; i < static_cast<int>(MoleLocations.size()); ++i)
        Trigger(MoleAt(i), i == CurrentLocation ? "Appear" : "GoBack");
}

void Puzzle_Mole::Update() {
    // At index 0 there is no progress to lose, so the clock runs only from the second mole on.
    // This also keeps it stopped after a start-over until the first mole is touched again.
    if (CurrentLocation <= 0 || isComplete)
        return;
    timer += engine::Time::deltaTime();
    if (timer >= resetTime) {
        timer = 0.0f;
        ResetEngagement();
    }
}

void Puzzle_Mole::ResetEngagement() {
    LogInfo("too slow: the chain starts over");
    CurrentLocation = 0;
    // Starts at 1 because mole 0 went down when the chain moved past it; ResetDelay brings it up
    // again.
    for (int i = 1; i < static_cast<int>(MoleLocations.size()); ++i)
        Trigger(MoleAt(i), "GoBack");
    // CurrentLocation is already 0, so a touch on the first mole would count while it is still in
    // its hole. Its collider stays off until ResetDelay raises it.
    if (engine::Collider* first = ColliderAt(0))
        first->SetEnabled(false);
    Invoke(kResetDelayCall, kResetDelay);
}

void Puzzle_Mole::ResetDelay() {
    engine::GameObject* first = MoleAt(0);
    PlayAt(AppearClip, first);
    Trigger(first, "Appear");
    if (engine::Collider* collider = ColliderAt(0))
        collider->SetEnabled(true);
}

void Puzzle_Mole::Success() {
    // Stops the clock in Update and makes TriggerMole turn away further touches while the
    // component waits for AudioDelay.
    isComplete = true;
    if (EggNutRewardAnimator) {
        // Start left the animator disabled, so it is enabled and its object activated before the
        // trigger is set.
        EggNutRewardAnimator->SetEnabled(true);
        EggNutRewardAnimator->gameObject()->SetActive(true);
        EggNutRewardAnimator->SetTrigger(kThrowFar);
    }
    Invoke(kAudioDelayCall, kAudioDelay);
    if (EggNutScanObject)
        EggNutScanObject->SetActive(true);
    for (int i = 0; i < static_cast<int>(MoleLocations.size()); ++i) {
        Trigger(MoleAt(i), "GoBack");
        // No mole reacts again: the pulse no longer finds them.
        if (engine::Collider* collider = ColliderAt(i))
            engine::Destroy(collider);
    }
}

// The sound is placed at the scan object, so without one nothing is heard. The component is
// destroyed either way.
void Puzzle_Mole::AudioDelay() {
    if (EggnutFar && AudioManager::Instance && EggNutScanObject)
        AudioManager::Instance->OnPlaySFX(EggnutFar, kEggnutVolume,
                                          EggNutScanObject->transform()->position());
    engine::Destroy(this);
}

engine::Routine Puzzle_Mole::OnTriggerMole(engine::GameObject* _mole) {
    return TriggerMole(this, _mole);
}

// Static, with references that read null once gone: the routine runs on the mole, which may
// outlive the puzzle.
engine::Routine Puzzle_Mole::TriggerMole(engine::Ref<Puzzle_Mole> self,
                                         engine::Ref<engine::GameObject> mole) {
    // Comparing with the mole at the current index enforces the order: touching a mole further
    // down the list changes nothing, not even the timer.
    if (!self || self->isComplete || !mole || mole.Get() != self->MoleAt(self->CurrentLocation))
        co_return;
    self->timer = 0.0f;
    Trigger(mole, "GoBack");
    PlayAt(self->RetreatClip, mole);
    const int count = static_cast<int>(self->MoleLocations.size());
    // Moved on before the wait below, so a second touch of the same mole no longer matches the
    // current index.
    ++self->CurrentLocation;
    self->LogInfo("mole {} of {} back in its hole", self->CurrentLocation, count);
    // With 3 moles, the third touch raises the index from 2 to 3 and ends the chain. The outcome
    // is saved before the reward starts, so it does not depend on the delayed calls that follow.
    if (self->CurrentLocation >= count) {
        Serializer::OnSave(UniqueID::GetUniqueString(self.Get()), true);
        self->LogInfo("solved");
        self->Success();
        co_return;
    }
    // The puzzle may be destroyed during this wait, so the reference is tested again before use.
    co_await engine::WaitForSeconds(kNextMoleDelay);
    if (!self)
        co_return;
    engine::GameObject* next = self->MoleAt(self->CurrentLocation);
    Trigger(next, "Appear");
    PlayAt(self->AppearClip, next);
}

// --- The passing moles -------------------------------------------------------------------------

void Puzzle_Mole_Advanced::Reflect(engine::TypeBuilder<Puzzle_Mole_Advanced>& t) {
    ENGINE_FIELD(MoleLocations);
    ENGINE_FIELD(ObjectsToCheck);
    ENGINE_FIELD(getEggNutDelay);
    ENGINE_FIELD(RetreatClip);
    ENGINE_HANDLER(NewLocation);
}

Mole_Advanced_Component* Puzzle_Mole_Advanced::HoleAt(int index) const {
    return index >= 0 && index < static_cast<int>(MoleLocations.size())
               ? MoleLocations[static_cast<size_t>(index)].Get()
               : nullptr;
}

void Puzzle_Mole_Advanced::Start() {
    const int count = static_cast<int>(MoleLocations.size());
    if (count == 0) {
        LogError("field 'MoleLocations' lists no hole; the eggnut has nowhere to be");
        return;
    }
    CurrentEggnutLocation = engine::Random::Global().Range(0, count);
    for (int i = 0; i < count; ++i) {
        Mole_Advanced_Component* hole = HoleAt(i);
        if (!hole)
            continue;
        Trigger(hole->gameObject(), i == CurrentEggnutLocation ? "ThrowNut" : "InHole");
        if (i == CurrentEggnutLocation)
            hole->OnEnableScanObject();
        else
            hole->OnDisableScanObject();
    }
    // The minimum wait covers the first take too: at 4.5 seconds, a mole disturbed 3 seconds after
    // the start keeps its nut.
    currentGetEggNutDelay = 0.0f;
}

void Puzzle_Mole_Advanced::Update() {
    currentGetEggNutDelay += engine::Time::deltaTime();
}

void Puzzle_Mole_Advanced::OnTriggerMole(Mole_Advanced_Component* _mole) {
    const int count = static_cast<int>(MoleLocations.size());
    // The null test comes before the comparison, since HoleAt can return null as well and the two
    // would otherwise match.
    if (!(currentGetEggNutDelay > getEggNutDelay) || !_mole || _mole != HoleAt(CurrentEggnutLocation))
        return;
    Trigger(_mole->gameObject(), "TakeNut");
    _mole->OnDisableScanObject();
    currentGetEggNutDelay = 0.0f;
    PlayAt(RetreatClip, _mole->gameObject());
    const int from = CurrentEggnutLocation;
    if (count > 1) {
        // Drawn among the other holes, so the nut always moves.
        const int next = engine::Random::Global().Range(0, count - 1);
        // Draws at or above the old index shift up by one to skip it. With 4 holes and the nut at
        // 1, the draws 0, 1 and 2 become holes 0, 2 and 3. A single hole keeps the nut.
        CurrentEggnutLocation = next >= from ? next + 1 : next;
    }
    LogInfo("eggnut taken at hole {}; it comes up at hole {}", from, CurrentEggnutLocation);
    // The wait between takes was reset above and runs alongside this delay: with 4.5 and 2
    // seconds, the nut is up for about 2.5 seconds before it can be taken again.
    Invoke(kNewLocation, kThrowDelay);
}

void Puzzle_Mole_Advanced::NewLocation() {
    Mole_Advanced_Component* hole = HoleAt(CurrentEggnutLocation);
    if (!hole)
        return;
    Trigger(hole->gameObject(), "ThrowNut");
    hole->OnEnableScanObject();
}

} // namespace brisal
