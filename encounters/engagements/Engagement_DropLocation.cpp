#include "encounters/engagements/Engagement_DropLocation.h"

#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Engagement_DropLocation)

void Engagement_DropLocation::Reflect(engine::TypeBuilder<Engagement_DropLocation>& t) {
    ENGINE_HANDLER(OnDropPickup);
}

void Engagement_DropLocation::OnDropPickup(std::array<E_PickUpable, 2> _pickups) {
    if (_pickups[0] != _pickups[1])
        return;
    complete_ = true;
    Serializer::OnSave(UniqueID::GetUniqueString(this), true);
}

} // namespace brisal
