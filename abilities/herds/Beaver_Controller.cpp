/*
 * Sets a beaver colony up once, in Awake, and afterwards only counts it. For each listed beaver
 * Awake checks for the behaviour and probes for ground, and only on a hit does it move, attach and
 * parent the beaver. finalSheepList receives just those beavers and feeds both the leader draw and
 * the census in Update, so a beaver without a hit is neither drawn nor counted.
 */
#include "abilities/herds/Beaver_Controller.h"

#include "abilities/herds/Beaver_Behaviour.h"
#include "abilities/herds/HerdMembers.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Beaver_Controller)

namespace {
constexpr float kPlacingReach = 100.0f;
} // namespace

void Beaver_Controller::Reflect(engine::TypeBuilder<Beaver_Controller>& t) {
    ENGINE_FIELD(GroupLeader);
    ENGINE_FIELD(TerrainLayer);
    ENGINE_FIELD(AllowedPackDistance);
    ENGINE_FIELD(AllowedLeaderDistance);
    ENGINE_FIELD(BeaverList);
    ENGINE_FIELD(theRay);
}

void Beaver_Controller::Awake() {
    engine::Random& random = engine::Random::Global();
    for (const engine::Ref<engine::GameObject>& beaver : BeaverList) {
        if (!beaver)
            continue;
        auto* behaviour = beaver->GetComponent<Beaver_Behaviour>();
        if (!behaviour) {
            LogError("field 'BeaverList': '{}' has no Beaver_Behaviour; it is left out", beaver->name());
            continue;
        }
        // Both offsets from 0: the beavers start on one side of the controller.
        const float x = random.Range(0.0f, AllowedPackDistance / 2.0f);
        const float z = random.Range(0.0f, AllowedPackDistance / 2.0f);
        engine::RaycastHit hit;
        // The probe starts 0.5 above the controller's height and reaches 100 along theRay. With
        // AllowedPackDistance 20, x and z each lie between 0 and 10.
        if (!engine::Physics::Raycast(transform()->position() + engine::Vector3(x, 0.5f, z), theRay, hit, kPlacingReach,
                                      TerrainLayer, engine::QueryTriggerInteraction::Ignore))
            continue;
        beaver->transform()->SetPosition(hit.point);
        behaviour->AttachControllerToBeaver(this);
        beaver->transform()->SetParent(transform(), true);
        finalSheepList.emplace_back(behaviour);
    }
    // A leader set in the scene is kept, even when it is not among the placed beavers.
    herd::DrawLeader(GroupLeader, finalSheepList, random);
}

void Beaver_Controller::Update() {
    herd::CountMembers(census_, *this, finalSheepList, [](const Beaver_Behaviour& beaver) { return beaver.agent.Get(); });
}

} // namespace brisal
