/*
 * Takes Reduze across in two handler calls: OnActivateAbility sends him walking and passes the
 * marker along, and OnTriggerAbility turns him and gives the hub both points. The second call
 * relies on the walk having placed him, since it sets his rotation but not his position.
 */
#include "abilities/responders/AbilityJump_Component.h"

#include "abilities/responders/ResponderSteps.h"
#include "characters/hub/CharactersManager.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(AbilityJump_Component)

namespace {
/// Only the ground layer (8) is searched below the spot.
constexpr int kGroundMask = 1 << 8;
} // namespace

void AbilityJump_Component::Reflect(engine::TypeBuilder<AbilityJump_Component>& t) {
    ENGINE_FIELD(JumpStartPoint);
    ENGINE_FIELD(JumpEndPoint);
    ENGINE_HANDLER(OnTriggerAbility);
    ENGINE_HANDLER(OnActivateAbility);
}

void AbilityJump_Component::Start() {
    engine::RaycastHit hit;
    // The ray starts 5 units above the spot, so ground a little higher than the spot is found too;
    // with a length of 50 it reaches 45 units below. A hit puts the spot 0.1 under the surface,
    // and a miss leaves it where the scene placed it.
    const engine::Vector3 origin = transform()->position() + engine::Vector3(0.0f, 5.0f, 0.0f);
    if (engine::Physics::Raycast(origin, engine::Vector3(0.0f, -1.0f, 0.0f), hit, 50.0f, kGroundMask))
        transform()->SetPosition(hit.point - engine::Vector3(0.0f, 0.1f, 0.0f));
}

void AbilityJump_Component::OnTriggerAbility() {
    if (!JumpStartPoint || !JumpEndPoint) {
        LogError("fields 'JumpStartPoint' and 'JumpEndPoint' must both be set; Reduze does not jump");
        return;
    }
    CharactersManager* hub = ResponderSteps::Hub(*this);
    if (!hub)
        return;
    if (engine::GameObject* reduze = hub->ReduzeBody())
        reduze->transform()->SetRotation(JumpStartPoint->transform()->rotation());
    hub->UpdateJumpingAtJumpSpot(JumpStartPoint.Get(), JumpEndPoint.Get());
}

void AbilityJump_Component::OnActivateAbility(engine::Component* _marker) {
    ResponderSteps::WalkTo(*this, JumpStartPoint.Get(), "JumpStartPoint", _marker);
}

} // namespace brisal
