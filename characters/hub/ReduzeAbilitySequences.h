#pragma once
// Reduze's ability sequences, owned by the characters hub: the presses, the responders' calls on
// arrival and the per-frame steps that run each 2 s sequence and fire its markers once at its
// fraction. The sequence fields (times, progress, running and once flags), the sounds and the
// effects are the hub's own; this helper does the work on them.

#include "core/common/E_ReduzeAbility.h"

namespace engine {
class GameObject;
}

namespace brisal {

class AbilityResult_PickUp_Component;
class CharactersManager;

class ReduzeAbilitySequences {
public:
    explicit ReduzeAbilitySequences(CharactersManager& hub) : hub_(hub) {}
    ReduzeAbilitySequences(const ReduzeAbilitySequences&) = delete;
    ReduzeAbilitySequences& operator=(const ReduzeAbilitySequences&) = delete;

    /// Runs one of Reduze's abilities; push, use, jump and pick-up arm the 3 s watchdog.
    void OnUseAbility(E_ReduzeAbility _ability, int _singId);
    /// The watchdog ran out: ends a pending ability through the movement controller.
    void LocationNotFound();

    /// The presses.
    void Push();
    void Use();
    void Stamp();
    void PickUp();
    void Drop();
    void Jump();
    void Noise();
    void Sing(int _id);

    /// Responders on arrival.
    void OnPushByObject();
    void OnUseByObject();
    void OnPickUpByObject(AbilityResult_PickUp_Component* _object);
    void OnDropObject(AbilityResult_PickUp_Component* _object);
    void UpdateJumpingAtJumpSpot(engine::GameObject* _jumpFrom, engine::GameObject* _jumpTo);
    /// Delayed call of a pick-up: its sound.
    void PickupDelay();

    /// The per-frame steps, in the hub's frame order.
    void UpdateJumping();
    void UpdateStamping();
    void UpdatePickUp();
    void UpdateDrop();
    void UpdatePush();
    void UpdateUse();
    void UpdateNoise();
    void UpdateSing();

private:
    /// Stops or releases Reduze's navigation agent.
    void SetAgentStopped(bool value) const;
    /// Restarts the 3 s ability watchdog.
    void StartWatchdog();
    /// The end shared by the push, use, pick-up and drop sequences.
    void EndSequence(float& progress, bool& runningFlag, bool& onceFlag, bool releaseOnlyWhenEnabled);
    /// One frame of a carry, drop, push or use: while `runningFlag` is set the progress runs to
    /// `seconds`, `fire` runs once when it passes `fraction`, and the sequence ends at the end.
    template <class Fire>
    void TimedStep(float& progress, float seconds, float fraction, bool& runningFlag, bool& onceFlag,
                   bool releaseOnlyWhenEnabled, Fire fire);
    /// Shows the carried item's shrink and its HUD icon (the pick-up and drop effects).
    void ShowCarried();

    CharactersManager& hub_;
};

} // namespace brisal
