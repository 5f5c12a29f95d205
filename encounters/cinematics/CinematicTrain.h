#pragma once
// A chain of story volumes: the direct children of its object. No member saves its own flag; the
// member that ends the cinematic calls OnSaveAll, which saves every member at once (also those
// Reduze skipped) with the player's location behind the chain. Until then nothing of the chain is
// saved, so a player who leaves in the middle meets the whole chain again.

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CinematicTrain : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicTrain, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<CinematicTrain>& t);

    /// "OnSave" to each child and all below it, in hierarchy order, each followed by the hub's save
    /// of the player location.
    void OnSaveAll();
    /// True when a member of the chain ends it (calls OnSaveAll) when it plays.
    bool HasClosingMember() const;

protected:
    void Start() override;
};

} // namespace brisal
