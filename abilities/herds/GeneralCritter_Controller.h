#pragma once
// A general herd (bison and other large animals): a leader only when the scene sets one; the
// leader, or every animal without one, roams around the controller, members around the leader.
// The animals chatter from the herd's clips.
// Its set-up and census are the herd steps (HerdMembers.h) it shares with Sheep_Controller; they
// stay two classes because a general herd never draws a leader (a sheep herd does when the scene
// sets none), its distances are twice the roaming ranges (a sheep herd's are the ranges), and their
// scene fields have names of their own (CritterList, AudioSamples).

#include "abilities/critters/WandererRules.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class GeneralCritter_Behaviour;

class GeneralCritter_Controller : public engine::Behaviour {
    ENGINE_COMPONENT(GeneralCritter_Controller, engine::Behaviour)
public:
    /// Set in the scene only.
    engine::Ref<engine::GameObject> GroupLeader;
    /// Members roam within half of this (on each axis) of the leader.
    float AllowedPackDistance = 20.0f;
    /// The leader (or every animal without one) roams within half of this of the controller.
    float AllowedLeaderDistance = 80.0f;
    std::vector<engine::Ref<engine::GameObject>> CritterList;
    std::vector<std::shared_ptr<engine::AudioClip>> AudioSamples;
    /// The animals actually set up.
    std::vector<engine::Ref<GeneralCritter_Behaviour>> finalCritterList;

    static void Reflect(engine::TypeBuilder<GeneralCritter_Controller>& t);

protected:
    void Awake() override;
    void Update() override;

private:
    wander::MeshCensus census_;
};

} // namespace brisal
