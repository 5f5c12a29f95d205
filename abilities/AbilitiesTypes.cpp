/*
 * Hands the types of the abilities code to the engine in one pass. RegisterAbilitiesTypes is the
 * single entry point: it makes two dedicated registration calls, then calls engine::RegisterTypes
 * once per abilities folder, with that folder's types as template arguments. A name can stand in a
 * list only if an included header declares it, and one header may supply several, as
 * FlipableTurtle.h does with the small turtle and its mother. The function takes no arguments and
 * returns nothing, so its caller gets no result to test.
 */
#include "abilities/AbilitiesTypes.h"

#include "abilities/animals/FlipableTurtle.h"
#include "abilities/animals/Mole_Component.h"
#include "abilities/animals/OwlFollowBehaviour.h"
#include "abilities/animals/Squirrel_Behaviour.h"
#include "abilities/atmosphere/AtmosphereRegionWind.h"
#include "abilities/atmosphere/CloudsTiling.h"
#include "abilities/atmosphere/ScrollingFogController.h"
#include "abilities/atmosphere/ScrollingPlanes.h"
#include "abilities/atmosphere/WindBehaviour.h"
#include "abilities/atmosphere/WindFXManager.h"
#include "abilities/atmosphere/WindFlyController.h"
#include "abilities/birds/Duck_01_Follow.h"
#include "abilities/birds/Duck_02_Follow.h"
#include "abilities/birds/Duck_Offsets.h"
#include "abilities/birds/FlockControllerExtended.h"
#include "abilities/birds/FlockSoundFX.h"
#include "abilities/birds/FlogManager.h"
#include "abilities/birds/FlogMovement.h"
#include "abilities/birds/Woodpecker_Behaviour.h"
#include "abilities/buttons/ReduzeAbility_Button.h"
#include "abilities/buttons/StampButton.h"
#include "abilities/critters/Cri_ContinuousPrefabGenerator.h"
#include "abilities/critters/Cri_CritterBehavior.h"
#include "abilities/critters/Cri_DestroyThisTimed.h"
#include "abilities/critters/Cri_GetRandomTexture.h"
#include "abilities/critters/CritterBehaviour.h"
#include "abilities/critters/CritterController.h"
#include "abilities/critters/PickRandomNavMeshSpot.h"
#include "abilities/herds/Beaver_Behaviour.h"
#include "abilities/herds/Beaver_Controller.h"
#include "abilities/herds/Critter_Lizard.h"
#include "abilities/herds/GeneralCritter_Behaviour.h"
#include "abilities/herds/GeneralCritter_Controller.h"
#include "abilities/herds/GeneralCritter_Trigger.h"
#include "abilities/herds/Lizard_Controller.h"
#include "abilities/herds/Sheep_Behaviour.h"
#include "abilities/herds/Sheep_Controller.h"
#include "abilities/lights/CopyMainLight.h"
#include "abilities/lights/EmissionLightComponent.h"
#include "abilities/lights/Fades.h"
#include "abilities/lights/KeepInFocus.h"
#include "abilities/lights/LightComponent.h"
#include "abilities/lights/LightEye_Component.h"
#include "abilities/lights/LightManager.h"
#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/markers/RovuzaAbility_Object.h"
#include "abilities/markers/RovuzaLocations.h"
#include "abilities/paths/RovuzaOnlyPath.h"
#include "abilities/paths/RovuzaTarget.h"
#include "abilities/pickups/AbilityResult_PickUp_Component.h"
#include "abilities/pickups/PickupObjectDrop.h"
#include "abilities/power/OctoStampObject.h"
#include "abilities/props/AnimationSwitch.h"
#include "abilities/props/Coral_Tubes_RandomColor.h"
#include "abilities/props/FollowObjectComponent.h"
#include "abilities/props/HoverComponent.h"
#include "abilities/props/MaterialOffset.h"
#include "abilities/props/MoveForward.h"
#include "abilities/props/RandomTexture.h"
#include "abilities/props/RotateMe.h"
#include "abilities/props/ToggleRovuza.h"
#include "abilities/push/MoveObject_Push.h"
#include "abilities/push/Piranha_Trigger.h"
#include "abilities/push/PushForSymbolChange.h"
#include "abilities/push/PushRockOnSpider.h"
#include "abilities/push/PushableBlock3Time_Component.h"
#include "abilities/push/PushableBlock_Component.h"
#include "abilities/registry/AbilitiesDatabase.h"
#include "abilities/registry/PickupDatabase.h"
#include "abilities/registry/ReduzeAbility.h"
#include "abilities/registry/RegistryAbilityIcons.h"
#include "abilities/responders/AbilityBigLight_Component.h"
#include "abilities/responders/AbilityJump_Component.h"
#include "abilities/responders/AbilityNoise_Component.h"
#include "abilities/responders/AbilityPush_Component.h"
#include "abilities/responders/AbilitySing_Component.h"
#include "abilities/responders/AbilityStamp_Component.h"
#include "abilities/responders/Ability_PushPanel_Component.h"
#include "abilities/responders/Flower_Component.h"
#include "abilities/scan/ScanableObject.h"
#include "abilities/scan/ScannerEffect.h"
#include "abilities/small/FrogComponent.h"
#include "abilities/small/FrogController.h"
#include "abilities/small/MeerkatInHole_Generic.h"
#include "abilities/small/MeerkatInHole_Generic_Controller.h"
#include "abilities/small/MonkeyMoveBranch.h"
#include "abilities/small/Moth_Behaviour.h"
#include "abilities/small/Random_SandWorm.h"
#include "abilities/story/AbilityPush_Tutorial01_Component.h"
#include "abilities/story/AbilityResult_CogFlying_Component.h"
#include "abilities/story/AbilityResult_CollectableCave_Component.h"
#include "abilities/story/AbilityResult_EncounterRovuza_Component.h"
#include "abilities/story/ActivateMMByStamp.h"
#include "abilities/story/CinematicRovuzaSparkLight.h"
#include "abilities/story/RotateDeathLeg.h"
#include "abilities/wool/BallOfWoolDrop.h"
#include "engine/core/TypeInfo.h"

namespace brisal {

// The lists are kept by hand and nothing here compares them with the includes. A type whose header
// is included but whose name is left out still compiles; it is just not passed on by this
// function. A new type therefore needs two edits, the include and an entry under its folder's
// heading. Each type is named on its own: Mole_Component.h brings two entries, Mole_Component and
// Mole_Advanced_Component. A renamed type must be changed here as well as in its own source, where
// for example FlipableTurtle also stands in ENGINE_REGISTER_COMPONENT.
void RegisterAbilitiesTypes() {
    // A plain function call instead of a list entry. AtmosphereRegionWind.h is included with the
    // other atmosphere headers, but no type of that name stands in the atmosphere list below, so
    // this call is the only trace of it in the function. Without it the code would still compile,
    // and whatever it registers would be left out here. It runs before all the lists.
    RegisterAtmosphereRegionWind();
    // The same arrangement for RegistryAbilityIcons.h: its name is absent from the registry list,
    // which goes from AbilitiesDatabase to RovuzaAbility, so this call must stay even though that
    // list looks complete without it.
    RegisterRegistryAbilityIcons();

    // abilities/animals
    engine::RegisterTypes<FlipableTurtle, LureTurtleByMakeNoise, Mole_Component, Mole_Advanced_Component,
                          OwlFollowBehaviour, Squirrel_Behaviour, Squirrel_EmptySpot>();
    // abilities/atmosphere
    engine::RegisterTypes<CloudsTiling, ScrollingFogController, ScrollingPlanes, WindBehaviour, WindFXManager,
                          WindFlyController>();
    // abilities/birds
    engine::RegisterTypes<Duck_01_Follow, Duck_02_Follow, Duck_Offsets, FlockControllerExtended, FlockSoundFX,
                          FlogManager, FlogMovement, Woodpecker_Behaviour>();
    // abilities/buttons
    engine::RegisterTypes<ReduzeAbility_Button, RovuzaAbility_Button, StampButton>();
    // abilities/critters
    engine::RegisterTypes<Cri_ContinuousPrefabGenerator, Cri_CritterBehavior, Cri_DestroyThisTimed,
                          Cri_GetRandomTexture, CritterBehaviour, CritterController, PackCritterController,
                          PickRandomNavMeshSpot>();
    // abilities/herds
    engine::RegisterTypes<Beaver_Behaviour, Beaver_Controller, Critter_Lizard, GeneralCritter_Behaviour,
                          GeneralCritter_Controller, GeneralCritter_Trigger, Lizard_Controller,
                          Sheep_Behaviour, Sheep_Controller>();
    // abilities/lights
    engine::RegisterTypes<CopyMainLight, EmissionLightComponent, FadeIn, FadeOut, FadeInMesh, FadeInLight,
                          KeepInFocus, LightComponent, LightEye_Component, LightManager>();
    // abilities/markers
    engine::RegisterTypes<ReduzeAbility_Object, RovuzaAbility_Object, RovuzaLocations>();
    // abilities/paths
    engine::RegisterTypes<RovuzaOnlyPath, RovuzaTarget>();
    // abilities/pickups
    engine::RegisterTypes<AbilityResult_PickUp_Component, PickupObjectDrop>();
    // abilities/power
    engine::RegisterTypes<OctoStampObject, OctoConnectionPart>();
    // abilities/props
    engine::RegisterTypes<AnimationSwitch, AnimatorRandomSpeed, Fgt_LegacyAnimSequencePlayer,
                          AutoAnimateComponent, Coral_Tubes_RandomColor, Coral_Tubes_Flower_RandomColor,
                          FollowObjectComponent, DustBehaviour, FollowWiggleBehaviour, HoverComponent,
                          HoverFakeRovuzaComponent, Tiling, WaterfallTiling, MaterialOffset,
                          MaterialOffsetArray, MoveForward, MoveDown, TranslateForward, MoveToObject,
                          TransformPos, SimpleLerpFakeRovuza, Bobbing, ColorLerp, RandomColor, RandomTexture,
                          RandomTextureNormal, RotateMeBehaviour, RotateMe_Intro, RotateMe,
                          INF_ContinuousRotation, WiggleBehaviour, ToggleRovuza>();
    // abilities/push
    engine::RegisterTypes<MoveObject_Push, MoveObject_PushController, MoveObjectObstacle, Piranha_Trigger,
                          PushForSymbolChange, DropGearForConnectionPart, PushRockOnSpider,
                          PushableBlock3Time_Component, PushaBleBlockActivator3Time, PushableBlock_Component,
                          PushableBlockActivator>();
    // abilities/registry
    engine::RegisterTypes<AbilitiesDatabase, PickupObjects, PickupDatabase, ReduzeAbility, RovuzaAbility>();
    // abilities/responders
    engine::RegisterTypes<AbilityBigLight_Component, AbilityJump_Component, AbilityNoise_Component,
                          AbilityResult_LureToReduze_Component, AbilityPush_Component, AbilityUse_Component,
                          AbilitySing_Component, AbilityStamp_Component,
                          AbilityStamp_AnimateAndScan_Component, Ability_PushPanel_Component,
                          Ability_UsePanel_Component, Flower_Component>();
    // abilities/scan
    engine::RegisterTypes<ScanableObject, ScannerEffect>();
    // abilities/small
    engine::RegisterTypes<FrogComponent, FrogController, MeerkatInHole_Generic,
                          MeerkatInHole_Generic_Controller, MonkeyMoveBranch, Moth_Behaviour,
                          Random_SandWorm>();
    // abilities/story
    engine::RegisterTypes<AbilityPush_Tutorial01_Component, AbilityResult_CogFlying_Component,
                          AbilityResult_CollectableCave_Component,
                          AbilityResult_CollectableCaveTutorial_Component,
                          AbilityResult_EncounterRovuza_Component, ActivateMMByStamp,
                          CinematicRovuzaSparkLight, RotateDeathLeg>();
    // abilities/wool
    engine::RegisterTypes<BallOfWoolDrop>();
}

} // namespace brisal
