#include "abilities/herds/Lizard_Controller.h"

#include "abilities/herds/Critter_Lizard.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Lizard_Controller)

void Lizard_Controller::Reflect(engine::TypeBuilder<Lizard_Controller>& t) {
    ENGINE_FIELD(AllowedPackDistance);
    ENGINE_FIELD(LiardList);
}

void Lizard_Controller::Awake() {
    for (const engine::Ref<engine::GameObject>& lizard : LiardList) {
        if (!lizard)
            continue;
        auto* behaviour = lizard->GetComponent<Critter_Lizard>();
        if (!behaviour) {
            LogError("field 'LiardList': '{}' has no Critter_Lizard; it is left out", lizard->name());
            continue;
        }
        behaviour->AttachToLizard(this);
        lizard->transform()->SetParent(transform(), true);
        finalLizardList.emplace_back(behaviour);
    }
}

void Lizard_Controller::Update() {
    if (!census_.Due(engine::Time::deltaTime()))
        return;
    for (const engine::Ref<Critter_Lizard>& lizard : finalLizardList)
        census_.Count(lizard ? lizard->agent.Get() : nullptr);
    census_.Report(TypeOf().Name(), *gameObject());
}

} // namespace brisal
