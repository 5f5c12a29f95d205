/*
 * Hands each listed animal to AttachController and keeps those set up in finalCritterList for the
 * census.
 */
#include "abilities/herds/GeneralCritter_Controller.h"

#include "abilities/herds/HerdMembers.h"
#include "abilities/herds/GeneralCritter_Behaviour.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/navigation/NavMeshAgent.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(GeneralCritter_Controller)

void GeneralCritter_Controller::Reflect(engine::TypeBuilder<GeneralCritter_Controller>& t) {
    ENGINE_FIELD(GroupLeader);
    ENGINE_FIELD(AllowedPackDistance);
    ENGINE_FIELD(AllowedLeaderDistance);
    ENGINE_FIELD(CritterList);
    ENGINE_FIELD(AudioSamples);
}

// AttachController picks a destination at once from GroupLeader and the two distances, so these
// must be set before Awake runs.
void GeneralCritter_Controller::Awake() {
    // Unlike the sheep's, a general herd draws no leader: it has one only when the scene sets one.
    herd::TakeMembers(*this, CritterList, "CritterList", finalCritterList,
                      [this](GeneralCritter_Behaviour* animal) { animal->AttachController(this); });
}

void GeneralCritter_Controller::Update() {
    // A member without an agent is still passed to the census, as null.
    herd::CountMembers(census_, *this, finalCritterList,
                       [](const GeneralCritter_Behaviour& animal) { return animal.ThisAgent.Get(); });
}

} // namespace brisal
