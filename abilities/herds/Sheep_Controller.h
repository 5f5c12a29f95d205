#pragma once
// A sheep herd: at creation the controller takes the sheep of its list under it and attaches
// itself to each; without a leader from the scene one sheep is drawn as leader. The leader roams
// around the controller, the others around the leader; the sheep chatter from the herd's clips.
// Its set-up and census are the herd steps (HerdMembers.h) it shares with GeneralCritter_Controller;
// they stay two classes because a sheep herd draws a leader when the scene sets none (a general herd
// never does), its distances are the roaming ranges themselves (a general herd's are twice them),
// and their scene fields have names of their own (SheepList, SheepAudio).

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

class Sheep_Behaviour;

class Sheep_Controller : public engine::Behaviour {
    ENGINE_COMPONENT(Sheep_Controller, engine::Behaviour)
public:
    /// Set in the scene, else drawn among the sheep set up; none when no sheep was set up.
    engine::Ref<engine::GameObject> GroupLeader;
    /// How far (on each axis) the members roam from the leader.
    float AllowedPackDistance = 20.0f;
    /// How far the leader roams from the controller.
    float AllowedLeaderDistance = 80.0f;
    std::vector<engine::Ref<engine::GameObject>> SheepList;
    std::vector<std::shared_ptr<engine::AudioClip>> SheepAudio;
    /// The sheep actually set up.
    std::vector<engine::Ref<Sheep_Behaviour>> finalSheepList;

    static void Reflect(engine::TypeBuilder<Sheep_Controller>& t);

protected:
    void Awake() override;
    void Update() override;

private:
    wander::MeshCensus census_;
};

} // namespace brisal
