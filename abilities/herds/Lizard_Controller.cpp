/*
 * Sets up a group of lizards and keeps a census of them. Awake turns the scene list into
 * finalLizardList and hands this controller to the lizards taken in; Update then passes that
 * finished list to the census every frame.
 */
#include "abilities/herds/Lizard_Controller.h"

#include "abilities/herds/HerdMembers.h"
#include "abilities/herds/Critter_Lizard.h"

#include "engine/core/Reflection.h"
#include "engine/navigation/NavMeshAgent.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Lizard_Controller)

void Lizard_Controller::Reflect(engine::TypeBuilder<Lizard_Controller>& t) {
    ENGINE_FIELD(AllowedPackDistance);
    ENGINE_FIELD(LiardList);
}

void Lizard_Controller::Awake() {
    herd::TakeMembers(*this, LiardList, "LiardList", finalLizardList,
                      [this](Critter_Lizard* lizard) { lizard->AttachToLizard(this); });
}

void Lizard_Controller::Update() {
    herd::CountMembers(census_, *this, finalLizardList, [](const Critter_Lizard& lizard) { return lizard.agent.Get(); });
}

} // namespace brisal
