#pragma once
// Reduze's ability sequences, owned by the characters hub: the presses, the responders' calls on
// arrival and the per-frame steps that run each 2 s sequence and fire its markers once at its
// fraction. The sequences are one table of records, one row a sequence; the fields a row names
// (times, progress, running and once flags), the sounds and the effects stay the hub's own, where
// the scene data sets them, and the rows point at them.

#include "core/common/E_ReduzeAbility.h"
#include "engine/core/Object.h"

#include <array>
#include <cstddef>

namespace engine {
class GameObject;
}

namespace brisal {

class PickupSpot;
class CharactersManager;
class ReduzeAbilityMarker;
class ReduzeLocations;

class ReduzeAbilitySequences {
public:
    /// Reduze's timed sequences, in the hub's frame order (the drop is the pick-up's second one).
    enum class Sequence { Jump, Stamp, PickUp, Drop, Push, Use, Noise, Sing };
    static constexpr std::size_t kSequenceCount = static_cast<std::size_t>(Sequence::Sing) + 1;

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
    void OnPickUpByObject(PickupSpot* _object);
    void OnDropObject(PickupSpot* _object);
    void UpdateJumpingAtJumpSpot(engine::GameObject* _jumpFrom, engine::GameObject* _jumpTo);
    /// Delayed call of a pick-up: its sound.
    void PickupDelay();

    /// One frame of a sequence: while its running flag is set its progress runs to its time, its
    /// effect fires once past its fraction (the jump's every frame), and it ends at the end.
    void Update(Sequence sequence);

private:
    /// How a sequence ends.
    enum class End {
        /// The jump: Reduze lands (at the landing spot of a jump between spots), his feet ramp back
        /// and his agent is switched on again.
        Landing,
        /// Reduze back to idle, his buttons back, his body in place, his agent released.
        Idle,
        /// As Idle, but an agent a use target switched off (a cinematic lock) stays off.
        IdleAgentKeptOff,
        /// As Idle, but Reduze's state stays as it is and the agent is released only on the mesh.
        StateKept,
        /// Noise and sing, which never stop Reduze: only the audio buttons come back.
        AudioButtons,
    };

    /// One sequence: the hub's fields it runs on and what differs between the sequences.
    struct SequenceRecord {
        float CharactersManager::*seconds;
        float CharactersManager::*progress;
        bool CharactersManager::*running;
        /// Set when the effect has fired; null for the jump, which counts its two effects in
        /// `jumpEffect` and so runs `effect` every frame.
        bool CharactersManager::*once;
        /// The progress past which `effect` fires.
        float fraction;
        /// The ability its markers answer and the animation id the movement controller plays.
        E_ReduzeAbility ability;
        int animation;
        void (ReduzeAbilitySequences::*effect)();
        End end;
    };
    static const std::array<SequenceRecord, kSequenceCount> kSequences;
    static const SequenceRecord& Row(Sequence sequence);

    /// Stops or releases Reduze's navigation agent.
    void SetAgentStopped(bool value) const;
    /// Restarts the 3 s ability watchdog.
    void StartWatchdog();
    /// One of Reduze's anchors, or null without anchors.
    engine::GameObject* Anchor(engine::Ref<engine::GameObject> ReduzeLocations::*anchor) const;
    /// Calls `visit(entry, marker)` for each ready marker of `ability` near Reduze, nearest first,
    /// until it returns false; true when there was one.
    template <class Visit>
    bool ForEachReady(E_ReduzeAbility ability, Visit visit);
    /// Sends Reduze to a marker, with the ability music.
    static void SendTo(ReduzeAbilityMarker& marker, E_ReduzeAbility ability);
    /// Activates every marker near Reduze for `ability`, each with the ability music when asked.
    void ActivateAll(E_ReduzeAbility ability, bool withMusic);
    /// A sequence without a marker: Reduze stops and animates on the spot.
    void StartInPlace(Sequence sequence);
    /// A responder on arrival starts its sequence.
    void StartByObject(Sequence sequence);
    /// Shows the carried item's shrink and its HUD icon (the pick-up and drop effects).
    void ShowCarried();
    static void ShakeCamera();

    /// The effects of the sequences.
    void JumpFrame();
    void StampEffect();
    void PickUpEffect();
    void DropEffect();
    void PushEffect();
    void UseEffect();
    void NoiseEffect();
    void SingEffect();

    /// The ends: the jump's landing, the body sequences' return to idle, the voice sequences'
    /// audio buttons.
    void EndJump();
    void EndBody(const SequenceRecord& row);
    void EndVoice(const SequenceRecord& row);

    CharactersManager& hub_;
};

} // namespace brisal
