/*
 * Holds the player's graphics choices and turns them into engine quality, post-processing, terrain
 * and spring bone settings. Start first gathers the post-processing effects and the screen's
 * modes, then takes values from the save or from a platform table, and finally runs the setters
 * with a step of 0. A setter steps its field, shows it and saves it before it touches the engine,
 * so a missing effect or camera costs only the visible result and not the stored choice. Draw
 * distance and shadow changes end in OnOptimize, which sets terrain detail and fog again.
 */
#include "core/options/GraphicsOptions.h"

#include "core/fronts/HubFront.h"
#include "core/options/OptionPage.h"
#include "core/options/PostProcessingManager.h"
#include "core/save/Serializer.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Format.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "engine/solvers/SpringBone.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(GraphicsOptions)

engine::SingletonRef<GraphicsOptions> GraphicsOptions::Instance;

namespace {

using engine::RuntimePlatform;

bool IsPhone(RuntimePlatform p) {
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

// Platforms whose screen mode the game leaves alone at start.
bool KeepsScreenMode(RuntimePlatform p) {
    // Phones and consoles skip the resolution setter in Start only; a later call to
    // OnSetResolution still changes the mode there.
    return IsPhone(p) || p == RuntimePlatform::Switch || p == RuntimePlatform::XboxOne ||
           p == RuntimePlatform::PS4;
}

// "+1.5" from 1 on, "0.4" below.
std::string FormatLight(float value) {
    std::string text = engine::FormatFixed(value, 1);
    return value >= 1.0f ? "+" + text : text;
}

} // namespace

// Picks start values from the platform and the mode list alone, without touching the page's
// fields. Each brace list fills GraphicsSettings by position, so inserting or reordering a member
// there shifts the values in all the rows here.
GraphicsSettings GraphicsOptions::PlatformDefaults(RuntimePlatform platform,
                                                   const std::vector<engine::Resolution>& modes) {
    // Index of the second mode when there is one, otherwise 0: a list of three gives 1, a list of
    // one or none gives 0.
    const int twoModes = modes.size() >= 2 ? 1 : 0;
    GraphicsSettings s;
    switch (platform) {
    case RuntimePlatform::Android:
    case RuntimePlatform::IPhonePlayer:
        s = {twoModes, 1, 1, 0, 0, 1, 1, 2, 1, 0, 0, 1};
        break;
    case RuntimePlatform::Switch:
        s = {0, 1, 0, 0, 0, 0, 1, 2, 1, 0, 0, 1};
        break;
    case RuntimePlatform::XboxOne:
    case RuntimePlatform::PS4:
        s = {0, 1, 1, 0, 0, 1, 1, 2, 1, 1, 1, 2};
        break;
    case RuntimePlatform::OSXPlayer:
    case RuntimePlatform::LinuxPlayer:
        s = {twoModes, 1, 0, 0, 0, 1, 1, 2, 1, 1, 1, 2};
        break;
    default: {
        // The first 1920 by 1080 entry wins, so when the same size is listed at several refresh
        // rates the earliest is taken.
        auto fullHd = std::find_if(modes.begin(), modes.end(), [](const engine::Resolution& r) {
            return r.width == 1920 && r.height == 1080;
        });
        // Without a Full HD mode the last entry is used: six modes give index 5. An empty list
        // would give -1, so the result is held at 0, and OnSetResolution then returns before
        // indexing.
        const int index = fullHd != modes.end() ? static_cast<int>(fullHd - modes.begin())
                                                : std::max(0, static_cast<int>(modes.size()) - 1);
        s = {index, 2, 0, 0, 0, 2, 2, 2, 3, 1, 1, 2};
        break;
    }
    }
    return s;
}

void GraphicsOptions::Reflect(engine::TypeBuilder<GraphicsOptions>& t) {
    ENGINE_FIELD(ResolutionText).Required();
    ENGINE_FIELD(textureQualityTypes).Required();
    ENGINE_FIELD(TextureQualityText).Required();
    ENGINE_FIELD(VSyncTypes).Required();
    ENGINE_FIELD(VSyncText).Required();
    ENGINE_FIELD(BrightnessText).Required();
    ENGINE_FIELD(SaturationText).Required();
    ENGINE_FIELD(DrawDistanceTypes).Required();
    ENGINE_FIELD(DrawDistanceText).Required();
    ENGINE_FIELD(ShadowQualityTypes).Required();
    ENGINE_FIELD(ShadowQualityText).Required();
    ENGINE_FIELD(AntiAliasingTypes).Required();
    ENGINE_FIELD(AntiAliasingText).Required();
    ENGINE_FIELD(AmbiantOcclusionTypes).Required();
    ENGINE_FIELD(AmbiantOcclusionText).Required();
    ENGINE_FIELD(DepthOfFieldTypes).Required();
    ENGINE_FIELD(DepthofFieldText).Required();
    ENGINE_FIELD(MotionBlurTypes).Required();
    ENGINE_FIELD(MotionBlurText).Required();
    ENGINE_FIELD(PhysicsQualityTypes).Required();
    ENGINE_FIELD(PhysicsQualityText).Required();
    ENGINE_FIELD(Critters);
    ENGINE_FIELD(LayerEnvironmentImportant);
    ENGINE_FIELD(LayerEnvironmentNotImportant);
    ENGINE_FIELD(LODMax);
    ENGINE_FIELD(LODCritters);
    ENGINE_FIELD(LODEnvironmentImportant);
    ENGINE_FIELD(LODEnvironmentNotImportant);
    ENGINE_FIELD(LODSpringBones);
    ENGINE_HANDLER(OnSetResolution);
    ENGINE_HANDLER(OnSetTextureQuality);
    ENGINE_HANDLER(OnSetVSync);
    ENGINE_HANDLER(OnSetBrightness);
    ENGINE_HANDLER(OnSetSaturation);
    ENGINE_HANDLER(OnSetDrawDistance);
    ENGINE_HANDLER(OnSetShadowQuality);
    ENGINE_HANDLER(OnSetAntiAliasing);
    ENGINE_HANDLER(OnSetAmbiantOcclusion);
    ENGINE_HANDLER(OnSetDepthOfField);
    ENGINE_HANDLER(OnSetMotionBlur);
    ENGINE_HANDLER(OnSetPhysicsQuality);
    ENGINE_HANDLER(OnOptimize);
    ENGINE_HANDLER(ToggleSceneFog);
    ENGINE_HANDLER(OptimizeTerrain);
}

void GraphicsOptions::Awake() {
    Instance.Claim(this);
}

void GraphicsOptions::OnDestroy() {
    Instance.Release(this);
}

void GraphicsOptions::Start() {
    // Comes before the setters, because the occlusion, depth of field and motion blur setters
    // write through the pointers gathered here.
    TakePostProcessing();

    hasSavedOptions = SerializerSystem::OnLoadBool(kMarkerKey);
    // Has to be filled before TakeDefaults, which searches it for a start index, and before
    // OnSetResolution, which indexes it.
    supportedResolutions = engine::Screen::resolutions();
    if (hasSavedOptions)
        LoadSaved();
    else
        TakeDefaults();

    if (!KeepsScreenMode(engine::Platform::platform()))
        OnSetResolution(0);
    OnSetTextureQuality(0);
    OnSetVSync(0);
    OnSetBrightness(0);
    OnSetSaturation(0);
    OnSetDrawDistance(0);
    OnSetShadowQuality(0);
    OnSetAntiAliasing(0);
    OnSetAmbiantOcclusion(0);
    OnSetDepthOfField(0);
    OnSetMotionBlur(0);
    OnSetPhysicsQuality(0);
    OnOptimize();
}

void GraphicsOptions::TakePostProcessing() {
    if (PostProcessingManager* manager = PostProcessingManager::Instance.Get())
        PostProcessingVolume = manager->ThisVolume;
    if (engine::Camera* camera = engine::Camera::main())
        PostProcessingLayer = camera->GetComponent<engine::PostProcessLayer>();
    profile_ = PostProcessingVolume ? PostProcessingVolume->profile : nullptr;
    if (!profile_) {
        LogWarning("no post-processing profile (PostProcessingManager.ThisVolume); the effect options only "
                   "save their values");
        DOFLayer = nullptr;
        motionBlurLayer = nullptr;
        bloomLayer = nullptr;
        chromaticAberrationLayer = nullptr;
        ambientOcclusionLayer = nullptr;
    } else {
        // The pointers refer to members inside the profile and own nothing. They hold only as long
        // as this profile exists; after a change of profile this method must run again.
        DOFLayer = &profile_->depthOfField;
        motionBlurLayer = &profile_->motionBlur;
        bloomLayer = &profile_->bloom;
        chromaticAberrationLayer = &profile_->chromaticAberration;
        ambientOcclusionLayer = &profile_->ambientOcclusion;
    }
    isLowProfile = true;
    if (bloomLayer)
        bloomLayer->fastMode = true;
    if (chromaticAberrationLayer)
        chromaticAberrationLayer->fastMode = true;
}

void GraphicsOptions::LoadSaved() {
    currentResolution = SerializerSystem::OnLoadInt("currentResolution");
    currentTextureQuality = SerializerSystem::OnLoadInt("currentTextureQuality");
    currentVSync = SerializerSystem::OnLoadInt("currentVSync");
    currentBrightness = SerializerSystem::OnLoadFloat("currentBrightness");
    currentSaturation = SerializerSystem::OnLoadFloat("currentSaturation");
    currentDrawDistance = SerializerSystem::OnLoadInt("currentDrawDistance");
    currentShadowQuality = SerializerSystem::OnLoadInt("currentShadowQuality");
    currentAntiAliasing = SerializerSystem::OnLoadInt("currentAntiAliasing");
    currentAmbiantOcclusion = SerializerSystem::OnLoadInt("currentAmbiantOcclusion");
    currentDepthOfField = SerializerSystem::OnLoadInt("currentDepthOfField");
    currentMotionBlur = SerializerSystem::OnLoadInt("currentMotionBlur");
    currentPhysicsQuality = SerializerSystem::OnLoadInt("currentPhysicsQuality");

    // Draw distance and texture detail follow the device, whatever was saved.
    currentDrawDistance = 1;
    const int memory = engine::Platform::systemMemorySize();
    engine::Log::Info("SYSTEM MEMORYSIZE IS {}", memory);
    // The threshold itself counts as small memory. Above it the value 1 leads OnSetTextureQuality
    // to a limit of 1, one halving; otherwise 0 leads to two halvings, so a side of 2048 texels is
    // drawn at 512.
    if (memory > kLargeMemoryMB) {
        currentTextureQuality = 1;
        engine::Log::Info("TextureResolution 1 {}", memory);
    } else {
        currentTextureQuality = 0;
        engine::Log::Info("TextureResolution 0{}", memory);
    }
}

// Takes the values only into the fields; the texts, the save and the engine receive them when
// Start calls the setters. The marker is written here, so later starts go through LoadSaved.
void GraphicsOptions::TakeDefaults() {
    SerializerSystem::OnSave(kMarkerKey, true);
    const GraphicsSettings d = PlatformDefaults(engine::Platform::platform(), supportedResolutions);
    currentResolution = d.resolution;
    currentTextureQuality = d.textureQuality;
    currentVSync = d.vSync;
    currentBrightness = d.brightness;
    currentSaturation = d.saturation;
    currentDrawDistance = d.drawDistance;
    currentShadowQuality = d.shadowQuality;
    currentAntiAliasing = d.antiAliasing;
    currentAmbiantOcclusion = d.ambiantOcclusion;
    currentDepthOfField = d.depthOfField;
    currentMotionBlur = d.motionBlur;
    currentPhysicsQuality = d.physicsQuality;
    if (engine::Platform::platform() == RuntimePlatform::Switch)
        engine::QualitySettings::SetTargetFrameRate(30);
}

void GraphicsOptions::OnSetResolution(int _value) {
    // With no modes there is nothing to index, so the call ends before the stored index, the text
    // and the save are touched.
    if (supportedResolutions.empty()) {
        engine::Log::Warning(
            "[GraphicsOptions] OnSetResolution() the screen offers no modes; resolution left as it is");
        return;
    }
    currentResolution = OptionPage::StepChoice(currentResolution, _value, supportedResolutions.size());
    engine::Log::Info("[GraphicsOptions] OnSetResolution() current resolution index = {}. Resolution "
                      "count {}",
                      currentResolution, supportedResolutions.size());
    const engine::Resolution mode = supportedResolutions[static_cast<size_t>(currentResolution)];
    OptionPage::Show(ResolutionText, fmt::format("{}x{}@{}", mode.width, mode.height, mode.refreshRate));
    SerializerSystem::OnSave("currentResolution", currentResolution);
    engine::Screen::SetResolution(mode.width, mode.height, true, mode.refreshRate);
    Hub().UpdateCursorLockState();
    Hub().SetShotRenderTextureResolution(mode.width, mode.height);
}

void GraphicsOptions::OnSetTextureQuality(int _value) {
    // Held at 1 after stepping, whatever the length of textureQualityTypes: a step that lands on 2
    // is stored, shown and saved as 1.
    currentTextureQuality =
        std::min(1, OptionPage::StepChoice(currentTextureQuality, _value, textureQualityTypes.size()));
    OptionPage::ShowChoice(TextureQualityText, textureQualityTypes, currentTextureQuality);
    SerializerSystem::OnSave("currentTextureQuality", currentTextureQuality);
    // Textures are never drawn at full size: two halvings for 0, one for 1.
    engine::QualitySettings::SetMasterTextureLimit(currentTextureQuality == 0 ? 2 : 1);
}

void GraphicsOptions::OnSetVSync(int _value) {
    currentVSync = OptionPage::StepChoice(currentVSync, _value, VSyncTypes.size());
    OptionPage::ShowChoice(VSyncText, VSyncTypes, currentVSync);
    SerializerSystem::OnSave("currentVSync", currentVSync);
    // The choice doubles as the sync count: 0 for no waiting, 1 for one refresh per frame. Another
    // index is shown and saved but leaves the count as it was.
    if (currentVSync == 0 || currentVSync == 1)
        engine::QualitySettings::SetVSyncCount(currentVSync);
}

void GraphicsOptions::OnSetBrightness(float _value) {
    currentBrightness = std::max(0.0f, OptionPage::Step(currentBrightness, _value, kMinLight, kMaxLight));
    OptionPage::Show(BrightnessText, FormatLight(currentBrightness));
    SerializerSystem::OnSave("currentBrightness", currentBrightness);
}

void GraphicsOptions::OnSetSaturation(float _value) {
    currentSaturation = std::max(0.0f, OptionPage::Step(currentSaturation, _value, kMinLight, kMaxLight));
    OptionPage::Show(SaturationText, FormatLight(currentSaturation));
    SerializerSystem::OnSave("currentSaturation", currentSaturation);
}

void GraphicsOptions::OnSetDrawDistance(int _value) {
    currentDrawDistance = OptionPage::StepChoice(currentDrawDistance, _value, DrawDistanceTypes.size());
    OptionPage::ShowChoice(DrawDistanceText, DrawDistanceTypes, currentDrawDistance);
    SerializerSystem::OnSave("currentDrawDistance", currentDrawDistance);
    // Index 0 gives 4, index 1 gives 6 and anything else 10; a larger bias keeps the detailed
    // models further from the camera.
    engine::QualitySettings::SetLodBias(currentDrawDistance == 0   ? 4.0f
                                        : currentDrawDistance == 1 ? 6.0f
                                                                   : 10.0f);
    // Must come after the field is set: OptimizeTerrain reads currentDrawDistance and takes no
    // argument.
    OnOptimize();
}

void GraphicsOptions::OnSetShadowQuality(int _value) {
    using engine::QualitySettings;
    using engine::ShadowQuality;
    using engine::ShadowResolution;
    currentShadowQuality = OptionPage::StepChoice(currentShadowQuality, _value, ShadowQualityTypes.size());
    OptionPage::ShowChoice(ShadowQualityText, ShadowQualityTypes, currentShadowQuality);
    SerializerSystem::OnSave("currentShadowQuality", currentShadowQuality);
    // One row per shadow level, so distance, kind and resolution change together. Level 2, for
    // example, draws shadows up to 75 units away at medium resolution.
    struct Level {
        float distance;
        ShadowQuality shadows;
        ShadowResolution resolution;
    };
    static constexpr Level kLevels[] = {{0.0f, ShadowQuality::Disable, ShadowResolution::Low},
                                        {30.0f, ShadowQuality::All, ShadowResolution::Low},
                                        {75.0f, ShadowQuality::All, ShadowResolution::Medium},
                                        {150.0f, ShadowQuality::All, ShadowResolution::High},
                                        {225.0f, ShadowQuality::All, ShadowResolution::VeryHigh}};
    // A choice list longer than the table uses the last row: index 6 becomes 4, which is 225 units
    // at the highest resolution.
    const Level& level = kLevels[std::min(currentShadowQuality, 4)];
    QualitySettings::SetShadowDistance(level.distance);
    QualitySettings::SetShadows(level.shadows);
    QualitySettings::SetShadowResolution(level.resolution);
    OnOptimize();
}

void GraphicsOptions::OnSetAntiAliasing(int _value) {
    currentAntiAliasing =
        std::min(1, OptionPage::StepChoice(currentAntiAliasing, _value, AntiAliasingTypes.size()));
    OptionPage::ShowChoice(AntiAliasingText, AntiAliasingTypes, currentAntiAliasing);
    SerializerSystem::OnSave("currentAntiAliasing", currentAntiAliasing);
    // Temporal anti-aliasing is too slow for phones: a camera set up for it gets the fast kind.
    engine::Camera* camera = engine::Camera::main();
    auto* layer = camera ? camera->GetComponent<engine::PostProcessLayer>() : nullptr;
    // Covers three cases at once: no camera, no layer, and a layer in another mode. After the
    // change below the mode is no longer temporal, so a second call stops here as well.
    if (!layer || layer->antialiasingMode != engine::AntialiasingMode::TemporalAntialiasing)
        return;
    layer->antialiasingMode = engine::AntialiasingMode::FastApproximateAntialiasing;
    layer->fxaaFastMode = true;
    layer->fxaaKeepAlpha = true;
}

void GraphicsOptions::OnSetAmbiantOcclusion(int _value) {
    currentAmbiantOcclusion =
        OptionPage::StepChoice(currentAmbiantOcclusion, _value, AmbiantOcclusionTypes.size());
    OptionPage::ShowChoice(AmbiantOcclusionText, AmbiantOcclusionTypes, currentAmbiantOcclusion);
    SerializerSystem::OnSave("currentAmbiantOcclusion", currentAmbiantOcclusion);
    if (!ambientOcclusionLayer)
        return;
    switch (currentAmbiantOcclusion) {
    case 0:
        // Only the switch is cleared; the quality keeps its last value, and cases 1 to 3 set it
        // again when the effect returns.
        ambientOcclusionLayer->enabled = false;
        break;
    case 1:
        ambientOcclusionLayer->enabled = true;
        ambientOcclusionLayer->quality = engine::AmbientOcclusionQuality::Lowest;
        break;
    case 2:
        ambientOcclusionLayer->enabled = true;
        ambientOcclusionLayer->quality = engine::AmbientOcclusionQuality::Medium;
        break;
    case 3:
        ambientOcclusionLayer->enabled = true;
        ambientOcclusionLayer->quality = engine::AmbientOcclusionQuality::Ultra;
        break;
    default:
        break;
    }
}

void GraphicsOptions::OnSetDepthOfField(int _value) {
    currentDepthOfField = OptionPage::StepChoice(currentDepthOfField, _value, DepthOfFieldTypes.size());
    OptionPage::ShowChoice(DepthofFieldText, DepthOfFieldTypes, currentDepthOfField);
    SerializerSystem::OnSave("currentDepthOfField", currentDepthOfField);
    if (!DOFLayer)
        return;
    if (currentDepthOfField == 1) {
        DOFLayer->enabled = true;
        DOFLayer->kernelSize = engine::KernelSize::Small;
    } else if (currentDepthOfField == 0) {
        DOFLayer->enabled = false;
    }
}

void GraphicsOptions::OnSetMotionBlur(int _value) {
    currentMotionBlur = OptionPage::StepChoice(currentMotionBlur, _value, MotionBlurTypes.size());
    OptionPage::ShowChoice(MotionBlurText, MotionBlurTypes, currentMotionBlur);
    SerializerSystem::OnSave("currentMotionBlur", currentMotionBlur);
    // The range test keeps an index above 1 from being taken for off.
    if (motionBlurLayer && (currentMotionBlur == 0 || currentMotionBlur == 1))
        motionBlurLayer->enabled = currentMotionBlur == 1;
}

void GraphicsOptions::OnSetPhysicsQuality(int _value) {
    currentPhysicsQuality = OptionPage::StepChoice(currentPhysicsQuality, _value, PhysicsQualityTypes.size());
    OptionPage::ShowChoice(PhysicsQualityText, PhysicsQualityTypes, currentPhysicsQuality);
    SerializerSystem::OnSave("currentPhysicsQuality", currentPhysicsQuality);
    // The two fields carry the choice to ApplySpringBones below. Choice 0 still sets a rate of 15,
    // which is written to the bones although they are disabled; from 2 on the rate is 30.
    switch (currentPhysicsQuality) {
    case 0:
        AllowSpringBones = false;
        SpringBoneFPS = 15;
        break;
    case 1:
        AllowSpringBones = true;
        SpringBoneFPS = 20;
        break;
    default:
        AllowSpringBones = true;
        SpringBoneFPS = 30;
        break;
    }
    ApplySpringBones();
}

// Drops dead references, then writes the switch and the rate to each bone that is left. The erase
// has to come first, since the loop uses the bones without a null test.
void GraphicsOptions::ApplySpringBones() {
    // One pass: destroyed entries drop out and the entry after each is still visited.
    std::erase_if(allSpringBones, [](const engine::Ref<engine::SpringBone>& bone) { return !bone; });
    for (const auto& bone : allSpringBones) {
        bone->SetEnabled(AllowSpringBones);
        bone->updateRate = SpringBoneFPS;
    }
}

// Adds a bone once: null and bones already in the list are ignored, so repeated calls do not
// lengthen it. Adding does not change the bone; it gets the switch and the rate the next time
// ApplySpringBones runs.
void GraphicsOptions::OnAddSpringBone(engine::SpringBone* _bone) {
    if (!_bone)
        return;
    const bool known =
        std::any_of(allSpringBones.begin(), allSpringBones.end(),
                    [_bone](const engine::Ref<engine::SpringBone>& bone) { return bone.Get() == _bone; });
    if (!known)
        allSpringBones.emplace_back(_bone);
}

// Runs at the end of Start and after each draw distance or shadow change. Fog is therefore
// switched off again by such a change, even if ToggleSceneFog(true) was called before it.
void GraphicsOptions::OnOptimize() {
    OptimizeTerrain();
    ToggleSceneFog(false);
    engine::QualitySettings::SetMaxQueuedFrames(3);
}

// Fog has two switches, one in the render settings and one on the post-processing layer, and both
// get the same value. The second is skipped when there is no manager or the manager has no layer.
void GraphicsOptions::ToggleSceneFog(bool _toggle) {
    engine::RenderSettings::SetFog(_toggle);
    if (PostProcessingManager* manager = PostProcessingManager::Instance.Get())
        if (manager->ThisLayer)
            manager->ThisLayer->fogEnabled = _toggle;
}

// Applies the current draw distance to the terrains found at the moment of the call; one that
// appears later keeps its own settings until this runs again. Reflection probes are switched off
// for both kinds of terrain.
void GraphicsOptions::OptimizeTerrain() {
    struct Detail {
        float pixelError;
        float density;
        float distance;
        float basemap;
    };
    // Rows follow the draw distance index from low to high, in the member order of Detail. Index 1
    // gives a pixel error of 20, density 1, a detail distance of 80 and a base map distance of
    // 500.
    static constexpr Detail kDetail[] = {{30, 0.5f, 25, 100}, {20, 1, 80, 500}, {8, 10, 120, 1500}};
    const int d = currentDrawDistance;
    for (engine::Terrain* terrain : engine::FindObjectsOfType<engine::Terrain>()) {
        terrain->reflectionProbeUsage = engine::ReflectionProbeUsage::Off;
        // Terrains with Super in the name, matched by case and at any position, have only two
        // levels and skip the table: index 0 drops trees and foliage and uses error 150 and base
        // map distance 0, while 1 and above share 50 and 2000.
        if (terrain->name().find("Super") != std::string::npos) {
            terrain->drawTreesAndFoliage = d != 0;
            terrain->heightmapPixelError = d != 0 ? 50.0f : 150.0f;
            terrain->basemapDistance = d != 0 ? 2000.0f : 0.0f;
            continue;
        }
        // The clamp keeps the index inside the three rows even when DrawDistanceTypes offers more:
        // index 4 uses row 2.
        const Detail& detail = kDetail[std::clamp(d, 0, 2)];
        terrain->heightmapPixelError = detail.pixelError;
        terrain->detailObjectDensity = detail.density;
        terrain->detailObjectDistance = detail.distance;
        terrain->basemapDistance = detail.basemap;
    }
}

} // namespace brisal
