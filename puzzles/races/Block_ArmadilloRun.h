#pragma once
// The armadillo race's blocks and their push points. A block has two push points: the first
// pushes it into the armadillo's way (blocking the first fork for MyID 1, the second otherwise),
// the second pushes it back. Only the push point that can move the block is on. Each push saves
// the block's place, but a load always shows it open again: the race starts over at every load
// until it is won, so a block left in the way would only confuse the next lap.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Puzzle_ArmadilloRace;
class ReduzeAbility_Object;

class Block_ArmadilloRun : public engine::Behaviour {
    ENGINE_COMPONENT(Block_ArmadilloRun, engine::Behaviour)
public:
    /// Playback speed that shows the open position at once at load.
    static constexpr float kLoadSpeed = 1000.0f;

    /// 1 blocks the first fork, any other value the second.
    int MyID = 1;
    /// The push point that moves the block into the way, and the one that moves it back.
    engine::Ref<ReduzeAbility_Object> Trigger1;
    engine::Ref<ReduzeAbility_Object> Trigger2;
    /// Integer parameter "Push".
    engine::Ref<engine::Animator> MyAnimator;
    engine::Ref<Puzzle_ArmadilloRace> ScriptArmadillowRun;

    static void Reflect(engine::TypeBuilder<Block_ArmadilloRun>& t);

    /// A push from `_source` (one of the two push points) moves the block.
    void OnActivateObject(engine::Component* _source);
    /// The block's animator back at playback speed 1.
    void LoadingDone();

protected:
    void Start() override;

private:
    void SetFork(bool blocked);
};

class BlockTrigger_ArmadilloRun : public engine::Behaviour {
    ENGINE_COMPONENT(BlockTrigger_ArmadilloRun, engine::Behaviour)
public:
    engine::Ref<Block_ArmadilloRun> PushableBlockScript;
    /// Where Reduze stands to push.
    engine::Ref<engine::GameObject> StandLocation;

    static void Reflect(engine::TypeBuilder<BlockTrigger_ArmadilloRun>& t);

    /// The push protocol: walk to the stand mark, push, and the block moves.
    void GoToLocation(engine::Component* _source);
    void OnTriggerAbility();
    void OnActivateAbility(engine::Component* _source);
};

} // namespace brisal
