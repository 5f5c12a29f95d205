#pragma once
// A critter group: the controller hands each critter below it its home, range and speed at
// creation, so the critters start with them. The pack variant makes one critter the leader, who
// roams around the controller while the others roam around the leader's moving body.

#include "abilities/critters/WandererRules.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CritterBehaviour;

class CritterController : public engine::Behaviour {
    ENGINE_COMPONENT(CritterController, engine::Behaviour)
public:
    /// The ground (a layer mask).
    int TerrainLayer = 1 << 8;
    /// The layer of the critters (a mask of one layer).
    int CritterLayer = 1 << 12;
    /// How far from its home a critter draws its spots.
    float AllowedDistance = 20.0f;
    /// The speed given to each critter's agent.
    float CritterSpeed = 4.0f;
    /// The critters set up.
    std::vector<engine::Ref<CritterBehaviour>> CritterList;

    static void Reflect(engine::TypeBuilder<CritterController>& t);

protected:
    void Awake() override;
    void Update() override;

    /// Speed, controller, layer and list, as every critter of a group gets them.
    void Enlist(CritterBehaviour& critter);

private:
    wander::MeshCensus census_;
};

class PackCritterController : public CritterController {
    ENGINE_COMPONENT(PackCritterController, CritterController)
public:
    /// How far from the controller the leader draws its spots.
    float AllowedPackDistance = 20.0f;
    /// The leader: set in the scene, or else the first critter below the controller.
    engine::Ref<CritterBehaviour> PackLeader;

    static void Reflect(engine::TypeBuilder<PackCritterController>& t);

protected:
    void Awake() override;

private:
    void MakeLeader(CritterBehaviour& leader);
};

} // namespace brisal
