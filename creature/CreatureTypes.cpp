/*
 * One call announces the creature types to the engine: first the three catalogue registrations and
 * one animation state behaviour, then the components, folder by folder. Those first four have
 * calls of their own, while the components go through the variadic RegisterTypes, which takes the
 * C++ types alone. A component added to one of these folders needs its declaration included here
 * and its name in the matching group.
 */
#include "creature/CreatureTypes.h"

#include "creature/assembly/CreatureController.h"
#include "creature/blueprint/BluePrintMachine.h"
#include "creature/blueprint/BluePrintMachineBump.h"
#include "creature/blueprint/BluePrintMachineController.h"
#include "creature/blueprint/BluePrintMachineUIController.h"
#include "creature/fabrics/CatalogueFabricLooks.h"
#include "creature/fabrics/CatalogueFabrics.h"
#include "creature/fabrics/Fabric.h"
#include "creature/fabrics/FabricDatabase.h"
#include "creature/feedback/FeedBackIcon.h"
#include "creature/feedback/FeedbackUIController.h"
#include "creature/feedback/RewardFeedbackComponent.h"
#include "creature/knitting/FabricItem.h"
#include "creature/knitting/KnittingMachineAbilityImageState.h"
#include "creature/knitting/KnittingMachineAnimalBlueprint.h"
#include "creature/knitting/KnittingMachineController.h"
#include "creature/knitting/KnittingMachineTrigger.h"
#include "creature/knitting/KnittingMachineUIController.h"
#include "creature/magnet/MagnetMachine.h"
#include "creature/magnet/MagnetMachineBump.h"
#include "creature/magnet/MagnetMachineController.h"
#include "creature/magnet/MagnetMachineUIController.h"
#include "creature/memory/MemoryMachineController.h"
#include "creature/memory/MoonMemoryMachineController.h"
#include "creature/moon/EnterMoonAnimationEnd.h"
#include "creature/moon/MoonPositioner_Manager.h"
#include "creature/parts/BodyPart.h"
#include "creature/parts/BodyPartDatabase.h"
#include "creature/parts/CataloguePartAbilities.h"
#include "creature/skinning/SkinnedCollisionHelper.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

namespace brisal {

// No include above bears the name of FabricClean, BodyPart_Body_I or BodyPart_Legs_I; they are
// listed beside Fabric and BodyPart, in whose groups they belong.
void RegisterCreatureTypes() {
    RegisterCatalogueFabricLooks();
    RegisterCatalogueFabrics();
    RegisterCataloguePartAbilities();
    // A state machine behaviour is registered through StateMachineBehaviour, under a name given as
    // text. Renaming the class leaves that text as it is, so the two have to be changed with care:
    // anything that refers to the behaviour by name depends on the string.
    engine::StateMachineBehaviour::RegisterType<EnterMoonAnimationEnd>("EnterMoonAnimationEnd");

    // creature/assembly
    engine::RegisterTypes<CreatureController>();
    // creature/blueprint
    engine::RegisterTypes<BluePrintMachine, BluePrintMachineBump, BluePrintMachineController,
                          BluePrintMachineUIController>();
    // creature/fabrics
    engine::RegisterTypes<Fabric, FabricClean, FabricDatabase>();
    // creature/feedback
    engine::RegisterTypes<FeedBackIcon, FeedbackUIController, RewardFeedbackComponent>();
    // creature/knitting
    engine::RegisterTypes<FabricItem, KnittingMachineAbilityImageState, KnittingMachineAnimalBlueprint,
                          KnittingMachineController, KnittingMachineTrigger, KnittingMachineUIController>();
    // creature/magnet
    engine::RegisterTypes<MagnetMachine, MagnetMachineBump, MagnetMachineController,
                          MagnetMachineUIController>();
    // creature/memory
    engine::RegisterTypes<MemoryMachineController, MoonMemoryMachineController>();
    // creature/moon
    engine::RegisterTypes<MoonPositioner_Manager>();
    // creature/parts
    engine::RegisterTypes<BodyPart, BodyPart_Body_I, BodyPart_Legs_I, BodyPartDatabase>();
    // creature/skinning
    engine::RegisterTypes<SkinnedCollisionHelper>();
}

} // namespace brisal
