#pragma once
// The characters hub's proximity pulse: one tick per call, six phases in turn, each a sphere query
// around Reduze's head. Phase 1 sends the proximity messages, phases 2 to 6 refill the hub's lists
// of look-at targets, ability objects and scan targets. The lists and the phase counter are the
// hub's own fields; this helper only does the work.

namespace engine {
class GameObject;
} // namespace engine

namespace brisal {

class CharactersManager;

class ProximityPulse {
public:
    explicit ProximityPulse(CharactersManager& hub) : hub_(hub) {}
    ProximityPulse(const ProximityPulse&) = delete;
    ProximityPulse& operator=(const ProximityPulse&) = delete;

    /// One tick: runs the phase the hub's `currentPulseAmount` names and advances it; after the
    /// last phase, the interaction music follows what phases 3 and 5 found. Does nothing outside
    /// play (the phase then stands still).
    void Tick();

    /// Phase 3 out of turn: refills the hub's list of Reduze's ability objects around the head,
    /// nearest to Reduze's front first. For a request the world makes right after changing what
    /// stands near Reduze, which the last phase-3 tick, up to a cycle old, cannot know.
    void GatherReduzeAbilityObjects();

private:
    void GatherReduzeAbilityObjects(const engine::GameObject& head);
    /// Phase 1: "TriggerEnter" (with Reduze's object), "Trigger" and "TriggerExit".
    void SendTriggers();

    CharactersManager& hub_;
};

} // namespace brisal
