/*
 * Prepares the critters directly below a group object, giving each its home, range, speed and
 * layer in Awake. A plain group makes its own object the home of them all; a pack gives that home
 * to one leader and lets the others roam around the leader's body. Both end in the same enlisting
 * step, and the list it fills feeds the periodic count of agents on the navigation mesh.
 */
#include "abilities/critters/CritterController.h"

#include "abilities/critters/CritterBehaviour.h"
#include "core/flow/Layer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CritterController)
ENGINE_REGISTER_COMPONENT(PackCritterController)

void CritterController::Reflect(engine::TypeBuilder<CritterController>& t) {
    ENGINE_FIELD(TerrainLayer);
    ENGINE_FIELD(CritterLayer);
    ENGINE_FIELD(AllowedDistance);
    ENGINE_FIELD(CritterSpeed);
}

void CritterController::Awake() {
    for (engine::Transform* child : transform()->Children()) {
        auto* critter = child->gameObject()->GetComponent<CritterBehaviour>();
        if (!critter)
            continue;
        critter->MaxDistance = AllowedDistance;
        critter->NavmeshTarget = gameObject();
        Enlist(*critter);
    }
}

void CritterController::Enlist(CritterBehaviour& critter) {
    critter.CritterSpeed = CritterSpeed;
    critter.CritterController = this;
    // A negative result leaves the critter and its children on the layers they already have.
    const int layer = Layer::GetLayerMask(CritterLayer);
    if (layer >= 0)
        wander::PutOnLayer(*critter.gameObject(), layer);
    CritterList.emplace_back(&critter);
}

void CritterController::Update() {
    if (!census_.Due(engine::Time::deltaTime()))
        return;
    // An empty reference still goes into the count: it raises the total but not the number on the
    // mesh, so five critters with one gone read at most 4/5.
    for (const engine::Ref<CritterBehaviour>& critter : CritterList)
        census_.Count(critter ? critter->thisAgent.Get() : nullptr);
    census_.Report(TypeOf().Name(), *gameObject());
}

void PackCritterController::Reflect(engine::TypeBuilder<PackCritterController>& t) {
    ENGINE_FIELD(AllowedPackDistance);
    ENGINE_FIELD(PackLeader);
}

void PackCritterController::Awake() {
    // The scene's leader is first taken as a member below and made the leader again afterwards, so
    // the members before it in child order follow it too.
    const bool leaderFromScene = static_cast<bool>(PackLeader);
    for (engine::Transform* child : transform()->Children()) {
        auto* critter = child->gameObject()->GetComponent<CritterBehaviour>();
        if (!critter)
            continue;
        // Without a leader from the scene, the first critter in child order takes the role, and
        // those after it find PackLeader set and take the other branch.
        if (!PackLeader) {
            MakeLeader(*critter);
        } else {
            // Members draw their spots around the leader's body, which walks, so the pack moves with it.
            CritterBehaviour* leader = PackLeader.Get();
            critter->NavmeshTarget = leader->thisCharacterController
                                         ? leader->thisCharacterController->gameObject()
                                         : leader->gameObject();
            critter->MaxDistance = AllowedDistance;
        }
        // MakeLeader sets only home, range and name, so the leader needs this step as much as the
        // members do.
        Enlist(*critter);
    }
    // A scene leader met in the loop was given itself as home; this puts back the controller and
    // the leader's own range.
    if (leaderFromScene && PackLeader)
        MakeLeader(*PackLeader);
}

void PackCritterController::MakeLeader(CritterBehaviour& leader) {
    PackLeader = &leader;
    leader.NavmeshTarget = gameObject();
    leader.MaxDistance = AllowedPackDistance;
    leader.gameObject()->SetName("PackLeader");
}

} // namespace brisal
