#include "encounters/EncountersTypes.h"

#include "encounters/engagements/Engagement_DropLocation.h"
#include "encounters/spider/SpiderFighting.h"
#include "encounters/tutorial/CinematicEscapeTutorialTrigger.h"
#include "engine/core/TypeInfo.h"

namespace brisal {

void RegisterEncountersTypes() {
    // encounters/engagements
    engine::RegisterTypes<Engagement_DropLocation>();
    // encounters/spider
    engine::RegisterTypes<SpiderFighting>();
    // encounters/tutorial
    engine::RegisterTypes<CinematicEscapeTutorialTrigger, CinematicEscapeTutorialEndingTrigger>();
}

} // namespace brisal
