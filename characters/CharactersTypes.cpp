/*
 * Registers the component types of characters/ with the engine, grouped by subfolder so that each
 * list can be compared with the includes above. One function does it all: the hub front and the
 * holder guard come first, then one RegisterTypes call for each group.
 */
#include "characters/CharactersTypes.h"

#include "characters/camera/CameraController.h"
#include "characters/camera/CameraLerp.h"
#include "characters/camera/CameraManager.h"
#include "characters/camera/CameraShake.h"
#include "characters/camera/CinematicCameraTrigger.h"
#include "characters/camera/LookAtBehaviour.h"
#include "characters/camera/RandomPositionBehaviour.h"
#include "characters/hub/CharactersHubFront.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/hud/CamouflageUIController.h"
#include "characters/hud/CanvasGroupOptimalisation.h"
#include "characters/hud/ControllerAbilitySelector.h"
#include "characters/hud/CursorManager.h"
#include "characters/hud/FabricTooltip.h"
#include "characters/hud/GameUIController.h"
#include "characters/hud/MouseEnterTween.h"
#include "characters/hud/UIManager.h"
#include "characters/hud/UIManagerRelay.h"
#include "characters/input/ControllerManager.h"
#include "characters/look/EyeBlinkComponent.h"
#include "characters/look/EyesComponent.h"
#include "characters/look/FlyerEyes.h"
#include "characters/look/FootstepsFX.h"
#include "characters/look/LookAtCamera.h"
#include "characters/look/ReduzeLookAtComponent.h"
#include "characters/look/ReduzeLookAtController.h"
#include "characters/look/ReduzeScared.h"
#include "characters/look/RollingEyesController.h"
#include "characters/look/SmoothMouse.h"
#include "characters/movement/PlayerMovementController.h"
#include "engine/core/TypeInfo.h"

namespace brisal {

// A new component has to be added here as well as included above. A listed type needs no header of
// its own name: FabricTooltipController, EyesController, LookDown, PositionLookUp and
// AutoLookAtReduze are in the lists too, and one of the included headers has to declare each of
// them. Put a type in the group of the folder it lives in, since the group comments are the only
// guide to where a type belongs.
void RegisterCharactersTypes() {
    RegisterCharactersHubFront();
    AddCharacterHolderGuard();

    // characters/camera
    engine::RegisterTypes<CameraController, CameraLerp, CameraManager, CameraShake, CinematicCameraTrigger,
                          LookAtBehaviour, RandomPositionBehaviour>();
    // characters/hub
    engine::RegisterTypes<CharactersManager, ReduzeLocations>();
    // characters/hud
    engine::RegisterTypes<CamouflageUIController, CanvasGroupOptimalisation, ControllerAbilitySelector,
                          CursorManager, FabricTooltip, FabricTooltipController, GameUIController,
                          MouseEnterTween, UIManager, UIManagerRelay>();
    // characters/input
    engine::RegisterTypes<ControllerManager>();
    // characters/look
    engine::RegisterTypes<EyeBlinkComponent, EyesComponent, EyesController, FlyerEyes, FootstepsFX,
                          LookAtCamera, LookDown, PositionLookUp, AutoLookAtReduze, ReduzeLookAtComponent,
                          ReduzeLookAtController, ReduzeScared, RollingEyesController, SmoothMouse>();
    // characters/movement
    engine::RegisterTypes<PlayerMovementController>();
}

} // namespace brisal
