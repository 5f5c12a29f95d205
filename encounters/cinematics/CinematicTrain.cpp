#include "encounters/cinematics/CinematicTrain.h"

#include "encounters/cinematics/CinematicSteps.h"
#include "encounters/cinematics/CinematicTrigger.h"
#include "encounters/cinematics/CinematicTriggerEnterMeadowsBeach.h"
#include "encounters/jungle/CinematicTriggerEnterJungle3.h"
#include "encounters/knitting/CinematicTriggerEnterKnittingMachine.h"
#include "encounters/knitting/CinematicTriggerInKnittingMachine.h"
#include "encounters/levelends/CinematicTriggerJustBeforeEnd.h"
#include "encounters/setpieces/CinematicTriggerReduzeRagDoll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTrain)

void CinematicTrain::Reflect(engine::TypeBuilder<CinematicTrain>& t) {
    ENGINE_HANDLER(OnSaveAll);
}

// A chain that nobody closes is never saved: every load would play it again, and a member that
// holds play until the chain saves (the Jungle's beetle) would hold it for good.
void CinematicTrain::Start() {
    if (!HasClosingMember())
        LogError("no member ends the chain (a volume with 'EndCinematic', a 'CinematicTriggerJustBeforeEnd' "
                 "with 'AudioObject', a knitting-machine volume with 'EndCinematic', a 'CinematicTriggerEnterJungle3' "
                 "or a 'CinematicTriggerReduzeRagDoll'); "
                 "the chain is never saved");
}

bool CinematicTrain::HasClosingMember() const {
    for (const engine::Transform* child : transform()->Children()) {
        const engine::GameObject* member = child->gameObject();
        if (const auto* volume = member->GetComponent<CinematicTrigger>(); volume && volume->EndCinematic)
            return true;
        if (const auto* volume = member->GetComponent<CinematicTriggerEnterMeadowsBeach>();
            volume && volume->EndCinematic)
            return true;
        // The knitting machine's two volumes save their chain at their end like the template does.
        if (const auto* volume = member->GetComponent<CinematicTriggerEnterKnittingMachine>();
            volume && volume->EndCinematic)
            return true;
        if (const auto* volume = member->GetComponent<CinematicTriggerInKnittingMachine>();
            volume && volume->EndCinematic)
            return true;
        if (const auto* volume = member->GetComponent<CinematicTriggerJustBeforeEnd>();
            volume && volume->AudioObject)
            return true;
        if (member->GetComponent<CinematicTriggerEnterJungle3>())
            return true;
        // Reduze's fall saves its chain once he is back on his feet, whatever its fields.
        if (member->GetComponent<CinematicTriggerReduzeRagDoll>())
            return true;
    }
    return false;
}

void CinematicTrain::OnSaveAll() {
    LogInfo("the chain is saved");
    // The children are copied first: a member's "OnSave" may remove components below it.
    std::vector<engine::Ref<engine::GameObject>> members;
    members.reserve(transform()->Children().size());
    for (engine::Transform* child : transform()->Children())
        members.emplace_back(child->gameObject());
    for (const engine::Ref<engine::GameObject>& member : members) {
        if (member)
            member->BroadcastMessage("OnSave");
        CinematicSteps::SavePlayerLocation();
    }
}

} // namespace brisal
