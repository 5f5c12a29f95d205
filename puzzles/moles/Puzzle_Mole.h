#pragma once
// The two mole puzzles of Pink Hills. The mole chain: one mole is up at a time; when Reduze comes
// near it, it goes back into its hole and the next one comes up 1.5 s later; after the last the
// chain is solved (saved) and its eggnut thrown far, its scan object shown, the moles gone for
// good. 20 s without progress after the first touch start the chain over, the first mole rising
// 4 s later. A chain loaded solved throws its eggnut again. The passing moles: one hole holds the
// eggnut; a mole disturbed while it holds it takes it down, and 2 s later another hole throws it up.

#include "abilities/fronts/PuzzleReports.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class Collider;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Mole_Advanced_Component;

class Puzzle_Mole : public MoleChain {
    ENGINE_COMPONENT(Puzzle_Mole, MoleChain)
public:
    /// Seconds from one mole's retreat to the next one's rising.
    static constexpr float kNextMoleDelay = 1.5f;
    /// Seconds from the chain's start-over to the first mole rising again.
    static constexpr float kResetDelay = 4.0f;
    /// Seconds from the throw to the eggnut's far sound.
    static constexpr float kAudioDelay = 1.2f;
    static constexpr float kEggnutVolume = 2.0f;

    /// The moles in their order; each has an animator (triggers "Appear", "GoBack") on it or below.
    std::vector<engine::Ref<engine::GameObject>> MoleLocations;
    /// Index of the mole that is up (or rising).
    int CurrentLocation = 0;
    /// Seconds since the last progress; at resetTime the chain starts over.
    float timer = 0.0f;
    float resetTime = 20.0f;
    /// Solved; saved under the puzzle's per-object key.
    bool isComplete = false;
    std::shared_ptr<engine::AudioClip> RetreatClip;
    std::shared_ptr<engine::AudioClip> AppearClip;
    std::shared_ptr<engine::AudioClip> EggnutFar;
    /// The thrown eggnut (trigger "ThrowFar"); off until the reward.
    engine::Ref<engine::Animator> EggNutRewardAnimator;
    /// Shown as the reward once solved; may be empty.
    engine::Ref<engine::GameObject> EggNutScanObject;

    static void Reflect(engine::TypeBuilder<Puzzle_Mole>& t);

    /// Reduze came near `_mole`: run by the mole's component. Ends at once unless `_mole` is the
    /// one up; otherwise it retreats and either the chain is solved or the next rises 1.5 s later.
    engine::Routine OnTriggerMole(engine::GameObject* _mole) override;
    /// The reward: the eggnut thrown far, its scan object, the moles gone; also the load replay.
    void Success();
    /// The chain starts over; the first mole rises 4 s later (ResetDelay).
    void ResetEngagement();
    void ResetDelay();
    /// The eggnut's far sound; then the chain is done with.
    void AudioDelay();

protected:
    void Start() override;
    void Update() override;

private:
    static engine::Routine TriggerMole(engine::Ref<Puzzle_Mole> self, engine::Ref<engine::GameObject> mole);
    /// The mole at `index`, or null.
    engine::GameObject* MoleAt(int index) const;
    /// The collider the pulse finds on the mole at `index`, or null.
    engine::Collider* ColliderAt(int index) const;
};

class Puzzle_Mole_Advanced : public EggnutMoles {
    ENGINE_COMPONENT(Puzzle_Mole_Advanced, EggnutMoles)
public:
    /// Seconds from a take to the eggnut's throw at its new hole.
    static constexpr float kThrowDelay = 2.0f;

    /// The holes; each mole's animator (on it or below) has "ThrowNut", "InHole" and "TakeNut".
    std::vector<engine::Ref<Mole_Advanced_Component>> MoleLocations;
    /// Index of the hole that holds the eggnut.
    int CurrentEggnutLocation = 0;
    /// Objects besides Reduze whose nearness (under 5 units) disturbs a mole.
    std::vector<engine::Ref<engine::GameObject>> ObjectsToCheck;
    const std::vector<engine::Ref<engine::GameObject>>& DisturbingObjects() const override { return ObjectsToCheck; }
    /// The least seconds between two takes.
    float getEggNutDelay = 4.5f;
    /// Seconds since the last take (or since the first frame).
    float currentGetEggNutDelay = 0.0f;
    std::shared_ptr<engine::AudioClip> RetreatClip;

    static void Reflect(engine::TypeBuilder<Puzzle_Mole_Advanced>& t);

    /// A mole was disturbed: when it holds the eggnut and the last take is long enough ago, it
    /// takes the nut and another hole throws it up 2 s later.
    void OnTriggerMole(Mole_Advanced_Component* _mole) override;
    /// The delayed throw at the eggnut's new hole.
    void NewLocation();

protected:
    void Start() override;
    void Update() override;

private:
    Mole_Advanced_Component* HoleAt(int index) const;
};

} // namespace brisal
