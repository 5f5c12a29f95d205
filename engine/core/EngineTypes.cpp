/*
 * Hands the registries what the platform brings: first its asset kinds, one call for each, then
 * its component types, grouped by the folder they live in. It keeps no state of its own and
 * creates no component or asset; what it leaves behind is in the registries it calls. The long
 * include list is here because each component type is passed by its class name as a template
 * argument, so a new one needs its header above and its name in the list of its folder.
 */
#include "engine/core/EngineTypes.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/PathAnimator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEchoFilter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WindZone.h"
#include "engine/solvers/FlockController.h"
#include "engine/solvers/FootPlacementSolver.h"
#include "engine/solvers/LandingSpot.h"
#include "engine/solvers/LimbSolver.h"
#include "engine/solvers/LookAtSolver.h"
#include "engine/solvers/SpringBone.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

// There is no guard against a second call here: that a repeat changes nothing rests on each
// registration called below accepting what it already knows, and one added here has to accept it
// too. The component lists take class names, not headers, and the two do not pair off one to one:
// PostProcessVolume, PostProcessLayer, SceneLighting, GraphicRaycaster and ToggleGroup have no
// include of their own name and come in through other headers above.
void RegisterEngineTypes() {
    // Asset kinds, by the folder that reads them.
    RegisterAnimationClipAssets();
    // This covers only the controller as an asset; the Animator component is registered
    // separately, in the engine/animation list below.
    RegisterAnimatorControllerAssets();
    RegisterTextAssets();
    RegisterPrefabAssets();
    // The same split holds for sound: the clip is an asset kind, while AudioSource is a component
    // type in the engine/audio list.
    RegisterAudioClipAssets();
    RegisterRenderAssets();
    RegisterPostProcessAssets();
    RegisterSpriteAssets();

    // Component types, by folder.
    // engine/animation
    RegisterTypes<Animation, Animator, PathAnimator>();
    // engine/audio
    RegisterTypes<AudioEchoFilter, AudioListener, AudioSource>();
    // engine/core
    RegisterTypes<Behaviour, Transform>();
    // engine/navigation
    RegisterTypes<NavMeshAgent, NavMeshObstacle, NavMeshSource>();
    // engine/physics
    RegisterTypes<BoxCollider, CapsuleCollider, CharacterController, Collider, MeshCollider, Rigidbody,
                  SphereCollider, TerrainCollider>();
    // engine/render
    RegisterTypes<Camera, ImageEffect, Light, MeshFilter, MeshRenderer, ParticleSystem, PostProcessVolume,
                  PostProcessLayer, SceneLighting, Renderer, SkinnedMeshRenderer, Terrain, TrailRenderer,
                  WindZone>();
    // engine/solvers
    RegisterTypes<FlockController, FootPlacementSolver, LandingSpot, LimbSolver, LookAtSolver, SpringBone>();
    // engine/ui
    RegisterTypes<Button, Canvas, CanvasGroup, CanvasScaler, Dropdown, EventSystem, EventTrigger, Graphic,
                  Image, RawImage, RectTransform, ScrollRect, Selectable, Slider, StandaloneInputModule,
                  GraphicRaycaster, Text, Toggle, ToggleGroup>();
    // engine/video
    RegisterTypes<VideoPlayer>();
}

} // namespace engine
