#pragma once
// What the herd controllers share around their members: taking the animals of the scene list under
// the controller, drawing a leader among them, and the once-a-minute census of who stands on the
// navigation mesh.

#include "abilities/critters/WandererRules.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

#include <string_view>
#include <vector>

namespace brisal::herd {

/// For every object of the scene list `list` (the field `field` of `controller`), in list order:
/// `attach` on its `Member` behaviour, the object made a child of the controller where it stands,
/// and the behaviour appended to `members`. An object without the behaviour is reported and left
/// out; an empty entry is skipped.
template <class Member, class Attach>
void TakeMembers(engine::Component& controller, const std::vector<engine::Ref<engine::GameObject>>& list,
                 std::string_view field, std::vector<engine::Ref<Member>>& members, Attach attach) {
    for (const engine::Ref<engine::GameObject>& animal : list) {
        if (!animal)
            continue;
        auto* behaviour = animal->GetComponent<Member>();
        if (!behaviour) {
            controller.LogError("field '{}': '{}' has no {}; it is left out", field, animal->name(),
                                Member::StaticType().Name());
            continue;
        }
        attach(behaviour);
        animal->transform()->SetParent(controller.transform(), true);
        members.emplace_back(behaviour);
    }
}

/// Without a leader from the scene, member i of `members` becomes the leader, i drawn from 0 to
/// count - 1; none when no member was set up.
template <class Member>
void DrawLeader(engine::Ref<engine::GameObject>& leader, const std::vector<engine::Ref<Member>>& members,
                engine::Random& random) {
    if (leader || members.empty())
        return;
    const int i = random.Range(0, static_cast<int>(members.size()));
    leader = members[static_cast<size_t>(i)]->gameObject();
}

/// The census step of a controller's frame: once a period, counts the agent `agentOf` gives for
/// each member and writes the line for the controller's group.
template <class Member, class AgentOf>
void CountMembers(wander::MeshCensus& census, const engine::Component& controller,
                  const std::vector<engine::Ref<Member>>& members, AgentOf agentOf) {
    if (!census.Due(engine::Time::deltaTime()))
        return;
    for (const engine::Ref<Member>& member : members)
        census.Count(member ? agentOf(*member) : nullptr);
    census.Report(controller.TypeOf().Name(), *controller.gameObject());
}

} // namespace brisal::herd
