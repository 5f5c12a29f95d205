#include "abilities/herds/GeneralCritter_Controller.h"

#include "abilities/herds/GeneralCritter_Behaviour.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(GeneralCritter_Controller)

void GeneralCritter_Controller::Reflect(engine::TypeBuilder<GeneralCritter_Controller>& t) {
    ENGINE_FIELD(GroupLeader);
    ENGINE_FIELD(AllowedPackDistance);
    ENGINE_FIELD(AllowedLeaderDistance);
    ENGINE_FIELD(CritterList);
    ENGINE_FIELD(AudioSamples);
}

void GeneralCritter_Controller::Awake() {
    for (const engine::Ref<engine::GameObject>& animal : CritterList) {
        if (!animal)
            continue;
        auto* behaviour = animal->GetComponent<GeneralCritter_Behaviour>();
        if (!behaviour) {
            LogError("field 'CritterList': '{}' has no GeneralCritter_Behaviour; it is left out", animal->name());
            continue;
        }
        behaviour->AttachController(this);
        animal->transform()->SetParent(transform(), true);
        finalCritterList.emplace_back(behaviour);
    }
}

void GeneralCritter_Controller::Update() {
    if (!census_.Due(engine::Time::deltaTime()))
        return;
    for (const engine::Ref<GeneralCritter_Behaviour>& animal : finalCritterList)
        census_.Count(animal ? animal->ThisAgent.Get() : nullptr);
    census_.Report(TypeOf().Name(), *gameObject());
}

} // namespace brisal
