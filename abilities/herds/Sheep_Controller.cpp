/*
 * Gathers a sheep herd and gives it a leader. Sheep reach back through the controller attached to
 * them for the leader, the distances and the clips, while Update only feeds the census.
 */
#include "abilities/herds/Sheep_Controller.h"

#include "abilities/herds/HerdMembers.h"
#include "abilities/herds/Sheep_Behaviour.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/navigation/NavMeshAgent.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Sheep_Controller)

void Sheep_Controller::Reflect(engine::TypeBuilder<Sheep_Controller>& t) {
    ENGINE_FIELD(GroupLeader);
    ENGINE_FIELD(AllowedPackDistance);
    ENGINE_FIELD(AllowedLeaderDistance);
    ENGINE_FIELD(SheepList);
    ENGINE_FIELD(SheepAudio);
}

void Sheep_Controller::Awake() {
    herd::TakeMembers(*this, SheepList, "SheepList", finalSheepList,
                      [this](Sheep_Behaviour* sheep) { sheep->AttachControllerToSheep(this); });
    // Must follow TakeMembers, since the draw is made from the finalSheepList it fills.
    herd::DrawLeader(GroupLeader, finalSheepList, engine::Random::Global());
}

void Sheep_Controller::Update() {
    herd::CountMembers(census_, *this, finalSheepList, [](const Sheep_Behaviour& sheep) { return sheep.agent.Get(); });
}

} // namespace brisal
