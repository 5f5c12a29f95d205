#include "abilities/herds/Sheep_Controller.h"

#include "abilities/herds/Sheep_Behaviour.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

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
    for (const engine::Ref<engine::GameObject>& sheep : SheepList) {
        if (!sheep)
            continue;
        auto* behaviour = sheep->GetComponent<Sheep_Behaviour>();
        if (!behaviour) {
            LogError("field 'SheepList': '{}' has no Sheep_Behaviour; it is left out", sheep->name());
            continue;
        }
        behaviour->AttachControllerToSheep(this);
        sheep->transform()->SetParent(transform(), true);
        finalSheepList.emplace_back(behaviour);
    }
    if (!GroupLeader && !finalSheepList.empty()) {
        const int i = engine::Random::Global().Range(0, static_cast<int>(finalSheepList.size()));
        GroupLeader = finalSheepList[static_cast<size_t>(i)]->gameObject();
    }
}

void Sheep_Controller::Update() {
    if (!census_.Due(engine::Time::deltaTime()))
        return;
    for (const engine::Ref<Sheep_Behaviour>& sheep : finalSheepList)
        census_.Count(sheep ? sheep->agent.Get() : nullptr);
    census_.Report(TypeOf().Name(), *gameObject());
}

} // namespace brisal
