#pragma once
// The graphics page of the options: resolution, texture quality, vertical sync, brightness,
// saturation, draw distance, shadows, anti-aliasing, ambient occlusion, depth of field, motion blur
// and physics quality, each with a default per platform. Also holds the distances the camera uses
// to switch far objects off. One on the persistent root, reached through Instance.

#include "engine/core/SingletonRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Text;
class PostProcessVolume;
class PostProcessLayer;
class PostProcessProfile;
class SpringBone;
struct DepthOfFieldSettings;
struct MotionBlurSettings;
struct BloomSettings;
struct ChromaticAberrationSettings;
struct AmbientOcclusionSettings;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// The values of the graphics page, as saved.
struct GraphicsSettings {
    // The twelve saved options, in the order of their keys.
    int resolution = 0;
    int textureQuality = 1;
    int vSync = 0;
    float brightness = 0.0f;
    float saturation = 0.0f;
    int drawDistance = 1;
    int shadowQuality = 1;
    int antiAliasing = 2;
    int ambiantOcclusion = 1;
    int depthOfField = 0;
    int motionBlur = 0;
    int physicsQuality = 1;

    friend bool operator==(const GraphicsSettings&, const GraphicsSettings&) = default;
};

class GraphicsOptions : public engine::Behaviour {
    ENGINE_COMPONENT(GraphicsOptions, engine::Behaviour)
public:
    /// Marker key: the page has saved its values before.
    static constexpr const char* kMarkerKey = "graphicsOptions";
    /// Brightness and saturation are kept within 0..5 (the -5 floor is raised to 0).
    static constexpr float kMinLight = -5.0f;
    static constexpr float kMaxLight = 5.0f;
    /// Devices with more memory than this (MB) keep textures at half size, others at a quarter.
    static constexpr int kLargeMemoryMB = 4000;

    /// The first page created; null when there is none.
    static engine::SingletonRef<GraphicsOptions> Instance;

    /// The first-start values of `platform`, given the screen modes it offers.
    static GraphicsSettings PlatformDefaults(engine::RuntimePlatform platform,
                                             const std::vector<engine::Resolution>& modes);

    /// The post-processing effects run in their fast modes.
    bool isLowProfile = false;
    /// Index into supportedResolutions.
    int currentResolution = 0;
    /// The screen's modes, read at start.
    std::vector<engine::Resolution> supportedResolutions;
    /// Shows the resolution as width x height @ refresh rate.
    engine::Ref<engine::Text> ResolutionText;
    /// Texture detail: 0 quarter size, 1 half size.
    int currentTextureQuality = 1;
    /// Text IDs of the texture choices.
    std::vector<std::string> textureQualityTypes;
    /// Shows the texture choice.
    engine::Ref<engine::Text> TextureQualityText;
    /// 1 waits for every vertical blank, 0 none.
    int currentVSync = 0;
    /// Text IDs of the vertical sync choices.
    std::vector<std::string> VSyncTypes;
    /// Shows the vertical sync choice.
    engine::Ref<engine::Text> VSyncText;
    /// 0..5, read by the camera's lighting.
    float currentBrightness = 0.0f;
    /// Shows the brightness.
    engine::Ref<engine::Text> BrightnessText;
    /// 0..5, read by the camera's colour grading.
    float currentSaturation = 0.0f;
    /// Shows the saturation.
    engine::Ref<engine::Text> SaturationText;
    /// Level-of-detail bias and terrain detail.
    int currentDrawDistance = 1;
    /// Text IDs of the draw distances.
    std::vector<std::string> DrawDistanceTypes;
    /// Shows the draw distance.
    engine::Ref<engine::Text> DrawDistanceText;
    /// Shadow distance and resolution.
    int currentShadowQuality = 1;
    /// Text IDs of the shadow choices.
    std::vector<std::string> ShadowQualityTypes;
    /// Shows the shadow choice.
    engine::Ref<engine::Text> ShadowQualityText;
    /// Anti-aliasing choice, 0 or 1.
    int currentAntiAliasing = 1;
    /// Text IDs of the anti-aliasing choices.
    std::vector<std::string> AntiAliasingTypes;
    /// Shows the anti-aliasing choice.
    engine::Ref<engine::Text> AntiAliasingText;
    /// Ambient occlusion: 0 off, 1 lowest, 2 medium, 3 ultra.
    int currentAmbiantOcclusion = 1;
    /// Text IDs of the ambient occlusion choices.
    std::vector<std::string> AmbiantOcclusionTypes;
    /// Shows the ambient occlusion choice.
    engine::Ref<engine::Text> AmbiantOcclusionText;
    /// Depth of field on (1) or off (0).
    int currentDepthOfField = 0;
    /// Text IDs of the depth-of-field choices.
    std::vector<std::string> DepthOfFieldTypes;
    /// Shows the depth-of-field choice.
    engine::Ref<engine::Text> DepthofFieldText;
    /// Motion blur on (1) or off (0).
    int currentMotionBlur = 0;
    /// Text IDs of the motion-blur choices.
    std::vector<std::string> MotionBlurTypes;
    /// Shows the motion-blur choice.
    engine::Ref<engine::Text> MotionBlurText;
    /// Spring-bone simulation: 0 off, 1 at 20 per second, 2 at 30.
    int currentPhysicsQuality = 1;
    /// Text IDs of the physics choices.
    std::vector<std::string> PhysicsQualityTypes;
    /// Shows the physics choice.
    engine::Ref<engine::Text> PhysicsQualityText;
    /// Spring-bone components are enabled.
    bool AllowSpringBones = false;
    /// Update rate given to spring-bone components.
    int SpringBoneFPS = 0;
    /// Every spring-bone component that registered.
    std::vector<engine::Ref<engine::SpringBone>> allSpringBones;
    /// The marker was found at start.
    bool hasSavedOptions = false;
    /// Layer mask of the ambient creatures, culled apart by the camera.
    int Critters = 0;
    /// Layer mask of the environment that stays visible far away.
    int LayerEnvironmentImportant = 0;
    /// Layer mask of the environment culled close by.
    int LayerEnvironmentNotImportant = 0;
    /// Default culling distance of the camera.
    int LODMax = 4000;
    /// Culling distance of the critters.
    int LODCritters = 100;
    /// Culling distance of the important environment.
    int LODEnvironmentImportant = 200;
    /// Culling distance of the unimportant environment.
    int LODEnvironmentNotImportant = 20;
    /// Distance (times the level-of-detail bias) within which spring bones run.
    int LODSpringBones = 20;
    /// The volume of the post-processing manager, taken at start.
    engine::Ref<engine::PostProcessVolume> PostProcessingVolume;
    /// The main camera's post-processing layer, taken at start.
    engine::Ref<engine::PostProcessLayer> PostProcessingLayer;
    /// Depth of field of the volume's profile, taken at start (null without a profile).
    engine::DepthOfFieldSettings* DOFLayer = nullptr;
    /// Motion blur of the profile.
    engine::MotionBlurSettings* motionBlurLayer = nullptr;
    /// Bloom of the profile.
    engine::BloomSettings* bloomLayer = nullptr;
    /// Chromatic aberration of the profile.
    engine::ChromaticAberrationSettings* chromaticAberrationLayer = nullptr;
    /// Ambient occlusion of the profile.
    engine::AmbientOcclusionSettings* ambientOcclusionLayer = nullptr;

    static void Reflect(engine::TypeBuilder<GraphicsOptions>& t);

    /// Steps the screen mode and switches the screen to it (nothing when no mode is offered).
    void OnSetResolution(int _value);
    /// Steps the texture detail (0 or 1).
    void OnSetTextureQuality(int _value);
    /// Steps vertical sync.
    void OnSetVSync(int _value);
    /// Steps the brightness (0..5).
    void OnSetBrightness(float _value);
    /// Steps the saturation (0..5).
    void OnSetSaturation(float _value);
    /// Steps the draw distance, then optimises the terrains.
    void OnSetDrawDistance(int _value);
    /// Steps the shadow quality, then optimises the terrains.
    void OnSetShadowQuality(int _value);
    /// Steps the anti-aliasing choice (0 or 1).
    void OnSetAntiAliasing(int _value);
    /// Steps the ambient occlusion level.
    void OnSetAmbiantOcclusion(int _value);
    /// Steps depth of field.
    void OnSetDepthOfField(int _value);
    /// Steps motion blur.
    void OnSetMotionBlur(int _value);
    /// Steps the spring-bone simulation and applies it to every registered spring bone.
    void OnSetPhysicsQuality(int _value);
    /// Terrain detail by draw distance, scene fog off, at most 3 queued frames.
    void OnOptimize();
    /// Registers a spring-bone component once.
    void OnAddSpringBone(engine::SpringBone* _bone);
    /// Switches the scene's fog and the post-processing layer's fog.
    void ToggleSceneFog(bool _toggle);
    /// Sets every loaded terrain's detail by the draw distance.
    void OptimizeTerrain();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void TakePostProcessing();
    void LoadSaved();
    void TakeDefaults();
    void ApplySpringBones();

    std::shared_ptr<engine::PostProcessProfile> profile_; // keeps the effect settings alive
};

} // namespace brisal
