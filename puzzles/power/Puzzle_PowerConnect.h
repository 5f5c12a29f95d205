#pragma once
// The power puzzle over a chain of turnable tiles (OctoStampObject): it claims the tiles, scrambles
// them at load unless solved, and feeds power in at its first tile; the tiles pass it on where their
// connector ends touch. When the end tile lights up the chain is connected: saved under its own
// key, the tubes light and the tiles can no longer be stamped. On the beach the connected chain tells
// the gate (which makes its symbol rings workable); in the Desert it sends the moon into its
// socket, also at a load after it was connected. A solved chain recharges after a load and its end
// tile reports again: that only plays the sound and saves again.

#include "abilities/fronts/PuzzleReports.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class OctoStampObject;
class Puzzle_ActivatePower;

class Puzzle_PowerConnect : public PowerChain {
    ENGINE_COMPONENT(Puzzle_PowerConnect, PowerChain)
public:
    /// The chain's tiles.
    std::vector<engine::Ref<OctoStampObject>> StampObjects;
    /// Where the power enters.
    engine::Ref<OctoStampObject> FirstPart;
    /// The power tubes: their show starts when the chain connects, and they light at once when it
    /// loads connected. May be empty.
    engine::Ref<Puzzle_ActivatePower> PowerTubesActivate;
    /// Played at the puzzle as the end tile lights; may be empty.
    std::shared_ptr<engine::AudioClip> GotPowerAudio;
    /// The power feeds the beach gate (true) or the Desert moon (false).
    bool PuzzelBeachGate = true;
    /// Saved under the puzzle's own key.
    bool isComplete = false;

    /// The chain is connected (saved).
    bool OnCheckCompleted() const { return isComplete; }

    static void Reflect(engine::TypeBuilder<Puzzle_PowerConnect>& t);

    /// Every tile goes dark (a tile is turning).
    void OnLosePower() override;
    /// Power enters at the first tile and spreads.
    void OnGivePower() override;
    /// The end tile is fully lit: saved; the first time also the tubes light and the tiles are done.
    void OnCompleted() override;

protected:
    void Start() override;

private:
    /// The end state, live or at load: the tiles' stamp spheres off, complete.
    void Completed(bool instantly);

    bool reportedNoGate_ = false;
};

} // namespace brisal
