/*
 * Gathers the start-up registration of the core folders in a single function. It first adds the
 * process reset, then the two asset kinds, and then hands over the component types in nine groups,
 * one for each subfolder. The types travel as template arguments, so each class has to be visible
 * through an include above. A renamed or deleted class therefore stops the build here, while a
 * class left out of the lists compiles without complaint. None of the calls has its result used,
 * so the function has no failure path of its own.
 */
#include "core/CoreTypes.h"

#include "core/common/AutoRemove.h"
#include "core/common/DestroyMovementTimed.h"
#include "core/common/Enums.h"
#include "core/common/EnvironmentPlacer.h"
#include "core/common/LeafBehaviour.h"
#include "core/common/ProcessState.h"
#include "core/debug/CheatCodeManager.h"
#include "core/debug/EditorAreaVisualisation.h"
#include "core/debug/ExampleRenderTexturePlayback.h"
#include "core/debug/LogRenderer.h"
#include "core/debug/SaveSystemTester.h"
#include "core/flow/DontDestroyOnLoad.h"
#include "core/flow/FadeController.h"
#include "core/flow/GameManager.h"
#include "core/flow/LoadingManager.h"
#include "core/flow/MainMenuManager.h"
#include "core/menus/AlphaPingPong.h"
#include "core/menus/GoToURL.h"
#include "core/menus/MenuController.h"
#include "core/menus/TutorialController.h"
#include "core/menus/UIFader.h"
#include "core/menus/WaitForFadeIn.h"
#include "core/options/AudioOptions.h"
#include "core/options/ControllerOptions.h"
#include "core/options/DynamicResolutionController.h"
#include "core/options/GameOptions.h"
#include "core/options/GraphicsOptions.h"
#include "core/options/IntroQualitySettings.h"
#include "core/options/Localisations.h"
#include "core/options/PostProcessingManager.h"
#include "core/options/TextLocalisation.h"
#include "core/platform/AchievementsAPI.h"
#include "core/platform/PlatformSpecifics.h"
#include "core/platform/WaterDepthPlatformSpecifics.h"
#include "core/save/AutoSaveLocation.h"
#include "core/save/SaveFeedback.h"
#include "core/save/Serializer.h"
#include "core/sequences/AddNarration.h"
#include "core/sequences/AudioManagerIntro.h"
#include "core/sequences/CreditButtonScript.h"
#include "core/sequences/CreditsFader.h"
#include "core/sequences/CrossFade.h"
#include "core/sequences/FadeOutImageBehaviour.h"
#include "core/sequences/MoveToLinear.h"
#include "core/sequences/Randomizer.h"
#include "core/sequences/SaveSystemTextComponent.h"
#include "core/sequences/Scene1Script.h"
#include "core/sequences/Scene3Script.h"
#include "core/sequences/SceneLength.h"
#include "core/sequences/SceneManagerIntro.h"
#include "core/sequences/SkipCredits.h"
#include "core/sequences/UIFaderCredits.h"
#include "core/sequences/VideoManager.h"
#include "core/sound/AmbianceSFXController.h"
#include "core/sound/AnimatorSFX_Behaviour.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"
#include "core/sound/AutoDestroy.h"
#include "core/sound/CinematicMusicTrigger.h"
#include "core/sound/GetGameplayFXVolume.h"
#include "core/sound/LoopingAudioArea.h"
#include "core/sound/MusicManager.h"
#include "core/sound/PlayRandomAudioComponent.h"
#include "core/sound/SubtitleManager.h"
#include "core/sound/SwitchMusic.h"
#include "engine/core/TypeInfo.h"

namespace brisal {

// A new component needs its header included above and its name in the group of its subfolder. One
// header can bring several types: AutoRemove.h alone supplies AutoDestroyEffect,
// AutoHideMeshRenderer, AutoRemove and AutoRemoveRigidbody, and each has to be listed by itself.
// Do not drop a type because its class is empty: DestroyMovementTimed has no fields and no
// behaviour, yet old scenes still name it and rely on its being known.
void RegisterCoreTypes() {
    // Runs ahead of the registrations below and takes no arguments, so what gets reset is decided
    // where this function is defined, not in this list.
    AddGameProcessReset();
    // The asset kinds are separate from the component lists: they have their own functions and are
    // not arguments of RegisterTypes, so a further asset kind needs a call of its own here.
    RegisterLocalisationAssets();
    // Both asset calls come before the first component group, so the asset kinds are already
    // registered when the component types follow.
    RegisterNarrationAssets();

    // core/common
    engine::RegisterTypes<AutoDestroyEffect, AutoHideMeshRenderer, AutoRemove, AutoRemoveRigidbody,
                          DestroyMovementTimed, Enums, EnvironmentPlacer, LeafBehaviour>();
    // core/debug
    engine::RegisterTypes<CheatCodeManager, EditorAreaVisualisation, ExampleRenderTexturePlayback,
                          LogRenderer, SaveSystemTester>();
    // core/flow
    engine::RegisterTypes<DontDestroyOnLoad, DontDestroyOnLoadScript, InstantiateDontDestroyOnLoad,
                          FadeController, GameManager, LoadingManager, MainMenuManager>();
    // core/menus
    engine::RegisterTypes<AlphaPingPong, CanavsGroupAlphaPingPong, CanvasGroupAlphaPonger, GoToURL,
                          MenuController, TutorialController, UIFader, CanvasGroupFadeIn, WaitForFadeIn,
                          HideOnAwake>();
    // core/options
    engine::RegisterTypes<AudioOptions, ControllerOptions, DynamicResolutionController, GameOptions,
                          GraphicsOptions, IntroQualitySettings, Localisations, PostProcessingManager,
                          TextLocalisation>();
    // core/platform
    engine::RegisterTypes<AchievementsAPI, PlatformSpecifics, SpecificPlatformSpecific, RemoveOnConsole,
                          WaterDepthPlatformSpecifics>();
    // core/save
    engine::RegisterTypes<AutoSaveLocation, SaveFeedback, Serializer, SerializerSystem>();
    // core/sequences
    engine::RegisterTypes<AddNarration, AudioManagerIntro, CreditButtonScript, CreditsFader, CrossFade,
                          FadeOutImageBehaviour, MoveToLinear, Randomizer, SaveSystemTextComponent,
                          Scene1Script, Scene3Script, SceneLength, SceneManagerIntro, SkipCredits,
                          UIFaderCredits, VideoManager>();
    // core/sound
    engine::RegisterTypes<AmbianceSFXController, AnimatorSFX_Event, AnimatorSFX_Behaviour, AudioManager,
                          AutoDestroy, CinematicMusicTrigger, GetGameplayFXVolume, LoopingAudioArea,
                          MusicManager, PlayRandomAudioComponent, SubtitleManager, SwitchMusic>();
}

} // namespace brisal
