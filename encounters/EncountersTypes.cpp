
/*
 * Registers the encounter components with the engine through a single function,
 * RegisterEncountersTypes. The includes bring in the class declarations, and the function passes
 * the classes to engine::RegisterTypes as template arguments, so a misspelt or undeclared name
 * stops the build instead of failing at run time. The function keeps no state of its own and takes
 * no branch, and its calls are grouped under the folder that holds the headers. Nothing here
 * discovers classes by itself: a new encounter class is registered by this function only once its
 * name stands in one of the lists.
 */
#include "encounters/EncountersTypes.h"
#include "encounters/cinematics/CinematicTrain.h"
#include "encounters/cinematics/CinematicTrigger.h"
#include "encounters/cinematics/CinematicTriggerEnterMeadowsBeach.h"
#include "encounters/cinematics/CinematicTriggerNoSave.h"
#include "encounters/engagements/Engagement_DropLocation.h"
#include "encounters/engagements/Engagement_MonsterCatch.h"
#include "encounters/engagements/Engagement_MothGarbage_Controller.h"
#include "encounters/engagements/Engagement_Race_Controller.h"
#include "encounters/engagements/Engagement_SpiderCatch.h"
#include "encounters/engagements/Engagement_SuperSpider.h"
#include "encounters/engagements/Engagement_TurtleCrossing_Controller.h"
#include "encounters/engagements/Engagement_Turtles.h"
#include "encounters/escapebird/CinematicRunToEscapeBirdTrigger.h"
#include "encounters/escapebird/EscapeBirdController.h"
#include "encounters/jungle/CinematicTriggerEnterJungle.h"
#include "encounters/jungle/CinematicTriggerEnterJungle2.h"
#include "encounters/jungle/CinematicTriggerEnterJungle3.h"
#include "encounters/knitting/CinematicTriggerEnterKnittingMachine.h"
#include "encounters/knitting/CinematicTriggerInKnittingMachine.h"
#include "encounters/levelends/CinematicEndLevelTrigger.h"
#include "encounters/levelends/CinematicTriggerEndGame.h"
#include "encounters/levelends/CinematicTriggerJustBeforeEnd.h"
#include "encounters/moon/CinematicTriggerEnterTheMoon.h"
#include "encounters/moon/CinematicTriggerExitTheMoon.h"
#include "encounters/moon/CinematicTriggerToTheMoon.h"
#include "encounters/setpieces/CinematicTriggerReduzeRagDoll.h"
#include "encounters/setpieces/CinematicTriggerSpiderScare.h"
#include "encounters/setpieces/MetalEatingPlant.h"
#include "encounters/setpieces/TriggerScorpionFirstTime.h"
#include "encounters/setpieces/WhaleCinematic.h"
#include "encounters/shots/CinematicCamWiggleBehaviour.h"
#include "encounters/shots/CinematicController.h"
#include "encounters/shots/CinematicShotBehaviour.h"
#include "encounters/shots/CinematicTriggerEnter.h"
#include "encounters/spider/SpiderFighting.h"
#include "encounters/tutorial/CinematicEscapeTutorialTrigger.h"
#include "encounters/volumes/CinematicTeleport.h"
#include "encounters/volumes/EnableOnTrigger.h"
#include "encounters/volumes/NarrationTrigger.h"
#include "encounters/volumes/TriggerBehaviour.h"
#include "encounters/volumes/TriggerController.h"
#include "encounters/volumes/Trigger_ActivateObjects.h"
#include "engine/core/TypeInfo.h"

namespace brisal {

// Each class is named once, in the group of its folder. Several have no include of their own name,
// for example CinematicTriggerRepeat, EscapeBirdBeachController and Trigger_DeactivateObjects;
// they arrive through the headers of other classes, so dropping an include whose name seems unused
// can take a listed class with it. RegisterTypes accepts lists of different lengths, here from one
// class to nine, so a new class can join its group's call without needing another.
void RegisterEncountersTypes() {
    // encounters/cinematics
    engine::RegisterTypes<CinematicTrigger, CinematicTriggerNoSave, CinematicTriggerEnterMeadowsBeach,
                          CinematicTriggerRepeat, CinematicTrain>();
    // encounters/engagements
    engine::RegisterTypes<Engagement_DropLocation>();
    // Engagment_SuperSpider_Triggers is spelt differently from its neighbours. The list has to
    // repeat the spelling of the class declaration, so a change of name must be made in both
    // places together.
    engine::RegisterTypes<Engagement_SpiderCatch, Engagement_SpiderCatchArea, Engagement_SpiderCorrectAreaTrigger,
                          Engagement_SuperSpider, Engagement_SuperSpiderDesert, Engagment_SuperSpider_Triggers,
                          Engagement_SpiderCatch_Triggers, Engagement_SuperSpiderDesert_Triggers,
                          Engagement_MonsterCatch>();
    // The three engagement calls pass one, nine and seven classes, seventeen in all. The trigger
    // and component classes are listed beside the controllers because each call receives just the
    // names written in it; naming a controller does not add its companions to the list.
    engine::RegisterTypes<Engagement_MothGarbage_Controller, Engagement_Race_Controller,
                          Engagement_Race_TriggerComponent, Engagement_Turtles, Engagement_TurtlesComponent,
                          Engagement_TurtleCrossing_Controller, Engagement_TurtleCrossing_Component>();
    // encounters/escapebird
    engine::RegisterTypes<CinematicRunToEscapeBirdTrigger, CinematicEscapeBirdTrigger, EscapeBirdController,
                          EscapeBirdBeachController>();
    // encounters/jungle
    engine::RegisterTypes<CinematicTriggerEnterJungle, CinematicTriggerEnterJungle2,
                          CinematicTriggerEnterJungle3>();
    // encounters/knitting
    engine::RegisterTypes<CinematicTriggerEnterKnittingMachine, CinematicTriggerInKnittingMachine>();
    // encounters/levelends
    engine::RegisterTypes<CinematicTriggerJustBeforeEnd, CinematicEndLevelTrigger, CinematicTriggerEndGame>();
    // encounters/moon
    engine::RegisterTypes<CinematicTriggerToTheMoon, CinematicTriggerEnterTheMoon,
                          CinematicTriggerExitTheMoon>();
    // encounters/setpieces
    engine::RegisterTypes<CinematicTriggerSpiderScare, CinematicTriggerReduzeRagDoll, MetalEatingPlant,
                          WhaleCinematic, TriggerScorpionFirstTime>();
    // encounters/shots
    engine::RegisterTypes<CinematicController, CinematicShotBehaviour, CinematicTriggerEnter,
                          CinematicCamWiggleBehaviour>();
    // encounters/spider
    engine::RegisterTypes<SpiderFighting>();
    // encounters/tutorial
    engine::RegisterTypes<CinematicEscapeTutorialTrigger, CinematicEscapeTutorialEndingTrigger>();
    // encounters/volumes
    engine::RegisterTypes<NarrationTrigger, EnableOnTrigger, Trigger_ActivateObjects,
                          Trigger_DeactivateObjects, CinematicTeleport, TriggerBehaviour,
                          TriggerController>();
}

} // namespace brisal
