// The graphics page: defaults per platform, saved values, clamping and what each option applies.

#include "tests/core/options/OptionsFixture.h"

#include "characters/camera/RandomPositionBehaviour.h"
#include "core/options/GraphicsOptions.h"
#include "core/options/PostProcessingManager.h"
#include "core/save/Serializer.h"
#include "core/options/TextLocalisation.h"

#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Terrain.h"
#include "engine/solvers/SpringBone.h"

#include <fmt/format.h>

#include <functional>

namespace brisal::test {
namespace {

using engine::Resolution;
using engine::RuntimePlatform;
using engine::Screen;

// Builds the graphics page on a camera, a post-processing volume and a root object, lets it start
// for one frame, then compares what it saved with what it applied to the engine. Platform, screen
// modes, memory size and saved keys have to be set before that frame, because the start reads
// them. After it the tests call the OnSet methods, which take a step from the current value and
// not the value itself, so each result depends on the calls before. The defaults test needs no
// page and checks the static table directly.
const std::vector<Resolution> kThreeModes = {{1280, 720, 60}, {1920, 1080, 60}, {2560, 1440, 60}};
// Has no 1920x1080 mode, so the default falls to the last entry, which here is also index 0.
const std::vector<Resolution> kOneMode = {{1280, 720, 60}};
// Also without 1920x1080, but with three entries, so falling back to the last one (index 2) can be
// told from falling back to the first.
const std::vector<Resolution> kNoFullHd = {{800, 600, 60}, {1280, 720, 60}, {1600, 900, 75}};

// The first-start table, platform by platform.
TEST(GraphicsDefaults, FollowThePlatformAndTheScreenModes) {
    // The modes are held by pointer so that rows share the lists above, and expected lists its
    // twelve values in the order of the header line over the table.
    struct Case {
        RuntimePlatform platform;
        const std::vector<Resolution>* modes;
        GraphicsSettings expected;
    };
    //                               res tex vs  br  sat dd  sh  aa  ao  dof mb  ph
    const Case cases[] = {
        {RuntimePlatform::Android, &kThreeModes, {1, 1, 1, 0, 0, 1, 1, 2, 1, 0, 0, 1}},
        {RuntimePlatform::IPhonePlayer, &kOneMode, {0, 1, 1, 0, 0, 1, 1, 2, 1, 0, 0, 1}},
        {RuntimePlatform::Switch, &kThreeModes, {0, 1, 0, 0, 0, 0, 1, 2, 1, 0, 0, 1}},
        {RuntimePlatform::XboxOne, &kThreeModes, {0, 1, 1, 0, 0, 1, 1, 2, 1, 1, 1, 2}},
        {RuntimePlatform::PS4, &kThreeModes, {0, 1, 1, 0, 0, 1, 1, 2, 1, 1, 1, 2}},
        {RuntimePlatform::OSXPlayer, &kThreeModes, {1, 1, 0, 0, 0, 1, 1, 2, 1, 1, 1, 2}},
        {RuntimePlatform::LinuxPlayer, &kOneMode, {0, 1, 0, 0, 0, 1, 1, 2, 1, 1, 1, 2}},
        {RuntimePlatform::WindowsPlayer, &kThreeModes, {1, 2, 0, 0, 0, 2, 2, 2, 3, 1, 1, 2}},
        {RuntimePlatform::WindowsEditor, &kNoFullHd, {2, 2, 0, 0, 0, 2, 2, 2, 3, 1, 1, 2}},
    };
    // With kThreeModes the phone and desktop rows find 1920x1080 at index 1, while the console
    // rows stay at 0 with the same list. These are the wished values: some lie above what the
    // setters accept, as texture 2 on Windows, which ends up saved as 1.
    for (const Case& c : cases)
        EXPECT_EQ(GraphicsOptions::PlatformDefaults(c.platform, *c.modes), c.expected)
            << engine::ToString(c.platform);
    // With no modes the last index would be -1; the default has to be 0 instead.
    EXPECT_EQ(GraphicsOptions::PlatformDefaults(RuntimePlatform::WindowsPlayer, {}).resolution, 0);
}

class GraphicsOptionsTest : public OptionsTest {
protected:
    // Everything the page works on exists before BuildPage adds it. The manager on the root links
    // it to the volume and the layer, and the test keeps its own pointer to the profile so it can
    // read the effects the page has set.
    void SetUp() override {
        OptionsTest::SetUp();
        camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        layer = camera->AddComponent<engine::PostProcessLayer>();
        profile = std::make_shared<engine::PostProcessProfile>();
        engine::GameObject* volumeObject = engine::GameObject::Create("PostProcessing");
        auto* volume = volumeObject->AddComponent<engine::PostProcessVolume>();
        volume->profile = profile;
        auto* manager = Root()->AddComponent<PostProcessingManager>();
        manager->ThisVolume = volume;
        manager->ThisLayer = layer;
    }
    // Adds the page and fills in its widgets before any frame has run. The caller then runs
    // Frames(1) to let it start, which leaves room to set platform, modes or saves first.
    GraphicsOptions* BuildPage() {
        page = Root()->AddComponent<GraphicsOptions>();
        page->ResolutionText = Widget("ResolutionText");
        page->textureQualityTypes = Ids("Texture", 3);
        page->VSyncTypes = Ids("VSync", 2);
        page->BrightnessText = Widget("BrightnessText");
        page->SaturationText = Widget("SaturationText");
        page->DrawDistanceTypes = Ids("DrawDistance", 3);
        page->ShadowQualityTypes = Ids("Shadow", 5);
        page->AntiAliasingTypes = Ids("AntiAliasing", 3);
        page->AmbiantOcclusionTypes = Ids("AmbientOcclusion", 4);
        page->DepthOfFieldTypes = Ids("DepthOfField", 2);
        page->MotionBlurTypes = Ids("MotionBlur", 2);
        page->PhysicsQualityTypes = Ids("Physics", 3);
        page->DrawDistanceText = Widget("DrawDistanceText");
        return page;
    }
    engine::GameObject* camera = nullptr;
    engine::PostProcessLayer* layer = nullptr;
    std::shared_ptr<engine::PostProcessProfile> profile;
    GraphicsOptions* page = nullptr;
};

TEST_F(GraphicsOptionsTest, FirstStartOnADesktopAppliesTheFullHdModeAndSavesEveryKey) {
    engine::Platform::SetPlatform(RuntimePlatform::WindowsPlayer);
    Screen::SetResolutions(kThreeModes);
    // A small window as the starting point, so that the size and the full-screen flag both have to
    // change for the checks to pass.
    Screen::SetResolution(800, 600, false);
    // Added before the page starts so that its render texture can be checked against the new
    // screen width.
    camera->AddComponent<RandomPositionBehaviour>();
    BuildPage();
    Frames(1);

    EXPECT_TRUE(SerializerSystem::OnLoadBool("graphicsOptions"));
    // Values are compared as saved text. Texture quality and anti-aliasing read 1 although the
    // Windows defaults are 2 for both, since saving goes through the setters and their limits; the
    // other ten match the defaults.
    const std::pair<const char*, const char*> saved[] = {
        {"currentResolution", "1"},    {"currentTextureQuality", "1"}, {"currentVSync", "0"},
        {"currentBrightness", "0"},    {"currentSaturation", "0"},     {"currentDrawDistance", "2"},
        {"currentShadowQuality", "2"}, {"currentAntiAliasing", "1"},   {"currentAmbiantOcclusion", "3"},
        {"currentDepthOfField", "1"},  {"currentMotionBlur", "1"},     {"currentPhysicsQuality", "2"}};
    for (const auto& [key, value] : saved)
        EXPECT_EQ(SerializerSystem::OnLoadString(key), value) << key;

    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(page->ResolutionText->text, "1920x1080@60");
    EXPECT_TRUE(log_.Contains(
        "[GraphicsOptions] OnSetResolution() current resolution index = 1. Resolution count 3"));
    auto* shots = camera->GetComponent<RandomPositionBehaviour>();
    ASSERT_TRUE(shots->ThisRenderTexture);
    EXPECT_EQ(shots->ThisRenderTexture->width(), 1920);
    EXPECT_EQ(shots->ThisRenderTexture->depth(), 0);

    // A higher quality means a lower limit: quality 1 gives limit 1, and quality 0 gives 2 in the
    // setter table further down.
    EXPECT_EQ(engine::QualitySettings::masterTextureLimit(), 1);
    // Follows from draw distance 2; steps 0 and 1 give 4 and 6. In the same way the shadow
    // distance of 75 belongs to shadow quality 2, between 30 for step 1 and 150 for step 3.
    EXPECT_FLOAT_EQ(engine::QualitySettings::lodBias(), 10.0f);
    EXPECT_FLOAT_EQ(engine::QualitySettings::shadowDistance(), 75.0f);
    EXPECT_EQ(engine::QualitySettings::maxQueuedFrames(), 3);
    EXPECT_TRUE(page->isLowProfile);
    EXPECT_TRUE(profile->bloom.fastMode);
    EXPECT_TRUE(profile->chromaticAberration.fastMode);
    EXPECT_TRUE(profile->ambientOcclusion.enabled);
    // Level 3 of the option. Level 2 is Medium, level 1 Lowest, and level 0 turns the effect off.
    EXPECT_EQ(profile->ambientOcclusion.quality, engine::AmbientOcclusionQuality::Ultra);
    EXPECT_TRUE(profile->depthOfField.enabled);
    EXPECT_EQ(profile->depthOfField.kernelSize, engine::KernelSize::Small);
    EXPECT_TRUE(profile->motionBlur.enabled);
    // Physics quality 2 runs the spring bones at 30 updates; quality 1 keeps them on at 20, and
    // quality 0 turns them off and sets 15.
    EXPECT_TRUE(page->AllowSpringBones);
    EXPECT_EQ(page->SpringBoneFPS, 30);
    EXPECT_FALSE(engine::RenderSettings::fog());
    EXPECT_FALSE(layer->fogEnabled);
}

TEST_F(GraphicsOptionsTest, PhonesKeepTheirScreenModeAtStart) {
    engine::Platform::SetPlatform(RuntimePlatform::Android);
    Screen::SetResolutions(kThreeModes);
    Screen::SetResolution(1280, 720, false);
    BuildPage();
    Frames(1);
    EXPECT_EQ(Screen::width(), 1280);
    // The index already points at 1920x1080 while the screen is still 1280 wide, so on a phone the
    // two may differ after the start.
    EXPECT_EQ(page->currentResolution, 1);
    // The page's button still switches it.
    page->OnSetResolution(1);
    // One step up from index 1 is index 2, the 2560 mode, and this time the screen follows.
    EXPECT_EQ(Screen::width(), 2560);
    EXPECT_EQ(SerializerSystem::OnLoadInt("currentResolution"), 2);
}

// A screen that offers no modes: the resolution step is skipped, everything else still applies.
TEST_F(GraphicsOptionsTest, NoScreenModesSkipsTheResolutionStep) {
    engine::Platform::SetPlatform(RuntimePlatform::WindowsPlayer);
    Screen::SetResolutions({});
    Screen::SetResolution(1024, 768, false);
    BuildPage();
    Frames(1);
    page->OnSetResolution(1);
    EXPECT_EQ(Screen::width(), 1024);
    // The key is absent, not 0: with no modes there is no index to save.
    EXPECT_EQ(SerializerSystem::OnLoadString("currentResolution"), "");
    // One warning comes from the start and one from the call above.
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "OnSetResolution() the screen offers no modes"), 2);
    // Shadow quality still reaches its Windows default, which shows that skipping the resolution
    // does not end the start early.
    EXPECT_EQ(SerializerSystem::OnLoadInt("currentShadowQuality"), 2);
}

// The memory size goes in; the texture quality and the exact log line are expected to come out.
struct MemoryCase {
    int memory;
    int texture;
    const char* line;
};

class SavedGraphicsTest : public GraphicsOptionsTest, public ::testing::WithParamInterface<MemoryCase> {};

// Draw distance and texture detail follow the device at every start, whatever was saved.
TEST_P(SavedGraphicsTest, ComeBackWithTheDeviceDrawDistanceAndTextureDetail) {
    const MemoryCase& c = GetParam();
    // Has to be set before the page is built, since the texture detail is chosen from it during
    // the start.
    engine::Platform::SetSystemMemorySize(c.memory);
    // This key marks that options were saved. With it the start reads the keys below instead of
    // filling in the platform defaults.
    SerializerSystem::OnSave("graphicsOptions", true);
    SerializerSystem::OnSave("currentTextureQuality", 0);
    SerializerSystem::OnSave("currentDrawDistance", 2);
    SerializerSystem::OnSave("currentSaturation", 2.5f);
    // Out of range on purpose: a saved 9 must come back as 4, the highest step, so loaded values
    // are clamped as well as pressed ones.
    SerializerSystem::OnSave("currentShadowQuality", 9);
    BuildPage();
    Frames(1);
    EXPECT_TRUE(page->hasSavedOptions);
    // With 6000 the saved 0 is raised to 1, and with 4000 it stays 0. The new value is also
    // written back, so the store agrees with what is applied.
    EXPECT_EQ(page->currentTextureQuality, c.texture);
    EXPECT_EQ(SerializerSystem::OnLoadInt("currentTextureQuality"), c.texture);
    // The saved 2 gives way to 1 in both memory cases.
    EXPECT_EQ(page->currentDrawDistance, 1);
    EXPECT_EQ(SerializerSystem::OnLoadInt("currentDrawDistance"), 1);
    // Saturation does not depend on the device, so the saved 2.5 has to survive unchanged.
    EXPECT_FLOAT_EQ(page->currentSaturation, 2.5f);
    EXPECT_EQ(page->currentShadowQuality, 4);
    EXPECT_TRUE(log_.Contains(fmt::format("SYSTEM MEMORYSIZE IS {}", c.memory)));
    EXPECT_TRUE(log_.Contains(c.line));
}

// The two sizes lie on either side of the point where texture detail changes. The log text is
// matched as written, so the second line has no space between the 0 and the 4000.
INSTANTIATE_TEST_SUITE_P(Memory, SavedGraphicsTest,
                         ::testing::Values(MemoryCase{6000, 1, "TextureResolution 1 6000"},
                                           MemoryCase{4000, 0, "TextureResolution 04000"}));

// Every setter clamps, saves and shows; the applied effect is checked alongside.
TEST_F(GraphicsOptionsTest, EverySetterClampsToItsRange) {
    Screen::SetResolutions(kThreeModes);
    BuildPage();
    Frames(1);
    // Both actions are stored as functions because applied may be evaluated only after press has
    // run; a plain value would be taken while the table is being built.
    struct Case {
        const char* name;
        std::function<void()> press;
        const char* key;
        const char* saved;
        std::function<bool()> applied;
    };
    using engine::QualitySettings;
    // The rows form one sequence on one page, so their order matters. Brightness goes 0 + 7.5, cut
    // to 5, then 5 - 4.5 = 0.5, then 0.5 - 1, cut to 0. Shadows go to 0, then 1, then 1 + 2 = 3,
    // then 3 + 9, cut to 4. Moving, adding or removing a row changes the expected values of later
    // rows for the same option.
    const Case cases[] = {
        {"resolution past the last", [&] { page->OnSetResolution(5); }, "currentResolution", "2",
         [] { return Screen::width() == 2560; }},
        {"resolution below 0", [&] { page->OnSetResolution(-5); }, "currentResolution", "0",
         [] { return Screen::width() == 1280; }},
        {"texture stops at half size", [&] { page->OnSetTextureQuality(2); }, "currentTextureQuality", "1",
         [] { return QualitySettings::masterTextureLimit() == 1; }},
        {"texture quarter size", [&] { page->OnSetTextureQuality(-3); }, "currentTextureQuality", "0",
         [] { return QualitySettings::masterTextureLimit() == 2; }},
        {"vsync on", [&] { page->OnSetVSync(4); }, "currentVSync", "1",
         [] { return QualitySettings::vSyncCount() == 1; }},
        {"brightness above 5", [&] { page->OnSetBrightness(7.5f); }, "currentBrightness", "5",
         [&] { return page->BrightnessText->text == "+5.0"; }},
        {"brightness below 1", [&] { page->OnSetBrightness(-4.5f); }, "currentBrightness", "0.5",
         [&] { return page->BrightnessText->text == "0.5"; }},
        {"brightness below 0", [&] { page->OnSetBrightness(-1.0f); }, "currentBrightness", "0",
         [&] { return page->BrightnessText->text == "0.0"; }},
        {"saturation -1 from 0 stays 0", [&] { page->OnSetSaturation(-1.0f); }, "currentSaturation", "0",
         [&] { return page->SaturationText->text == "0.0"; }},
        {"saturation up", [&] { page->OnSetSaturation(1.0f); }, "currentSaturation", "1",
         [&] { return page->SaturationText->text == "+1.0"; }},
        {"draw distance below 0", [&] { page->OnSetDrawDistance(-9); }, "currentDrawDistance", "0",
         [] { return QualitySettings::lodBias() == 4.0f; }},
        {"draw distance middle", [&] { page->OnSetDrawDistance(1); }, "currentDrawDistance", "1",
         [] { return QualitySettings::lodBias() == 6.0f; }},
        {"shadows off", [&] { page->OnSetShadowQuality(-9); }, "currentShadowQuality", "0",
         [] {
             // Step 0 has to switch shadows off and also bring the distance to 0.
             return QualitySettings::shadows() == engine::ShadowQuality::Disable &&
                    QualitySettings::shadowDistance() == 0.0f;
         }},
        {"shadows low", [&] { page->OnSetShadowQuality(1); }, "currentShadowQuality", "1",
         [] {
             // The mode is checked again because the row before disabled shadows; raising the step
             // has to bring them back.
             return QualitySettings::shadows() == engine::ShadowQuality::All &&
                    QualitySettings::shadowDistance() == 30.0f &&
                    QualitySettings::shadowResolution() == engine::ShadowResolution::Low;
         }},
        {"shadows high", [&] { page->OnSetShadowQuality(2); }, "currentShadowQuality", "3",
         [] {
             return QualitySettings::shadowDistance() == 150.0f &&
                    QualitySettings::shadowResolution() == engine::ShadowResolution::High;
         }},
        {"shadows past the last", [&] { page->OnSetShadowQuality(9); }, "currentShadowQuality", "4",
         [] {
             return QualitySettings::shadowDistance() == 225.0f &&
                    QualitySettings::shadowResolution() == engine::ShadowResolution::VeryHigh;
         }},
        {"anti-aliasing stops at 1", [&] { page->OnSetAntiAliasing(2); }, "currentAntiAliasing", "1",
         [] { return true; }},
        {"ambient occlusion off", [&] { page->OnSetAmbiantOcclusion(-9); }, "currentAmbiantOcclusion", "0",
         [&] { return !profile->ambientOcclusion.enabled; }},
        {"ambient occlusion medium", [&] { page->OnSetAmbiantOcclusion(2); }, "currentAmbiantOcclusion", "2",
         [&] {
             // The row before turned the effect off, so enabled is checked together with the
             // quality.
             return profile->ambientOcclusion.enabled &&
                    profile->ambientOcclusion.quality == engine::AmbientOcclusionQuality::Medium;
         }},
        {"ambient occlusion lowest", [&] { page->OnSetAmbiantOcclusion(-1); }, "currentAmbiantOcclusion", "1",
         [&] { return profile->ambientOcclusion.quality == engine::AmbientOcclusionQuality::Lowest; }},
        {"depth of field off", [&] { page->OnSetDepthOfField(-3); }, "currentDepthOfField", "0",
         [&] { return !profile->depthOfField.enabled; }},
        {"motion blur past the last", [&] { page->OnSetMotionBlur(3); }, "currentMotionBlur", "1",
         [&] { return profile->motionBlur.enabled; }},
        {"physics off", [&] { page->OnSetPhysicsQuality(-3); }, "currentPhysicsQuality", "0",
         [&] { return !page->AllowSpringBones && page->SpringBoneFPS == 15; }},
        {"physics middle", [&] { page->OnSetPhysicsQuality(1); }, "currentPhysicsQuality", "1",
         [&] { return page->AllowSpringBones && page->SpringBoneFPS == 20; }},
    };
    for (const Case& c : cases) {
        // The press comes first, and both checks then read the state it left, before the next row
        // moves it on.
        c.press();
        EXPECT_EQ(SerializerSystem::OnLoadString(c.key), c.saved) << c.name;
        EXPECT_TRUE(c.applied()) << c.name;
    }
    // The last draw distance row left the option at 1, and the label's text id ends in that
    // number.
    EXPECT_EQ(page->DrawDistanceText->GetComponent<TextLocalisation>()->TextID, "DrawDistance1");
}

TEST_F(GraphicsOptionsTest, TemporalAntiAliasingIsReplacedByTheFastKind) {
    // Set before the page exists, so the replacement has to happen during its start.
    layer->antialiasingMode = engine::AntialiasingMode::TemporalAntialiasing;
    BuildPage();
    Frames(1);
    EXPECT_EQ(layer->antialiasingMode, engine::AntialiasingMode::FastApproximateAntialiasing);
    EXPECT_TRUE(layer->fxaaFastMode);
    EXPECT_TRUE(layer->fxaaKeepAlpha);

    layer->antialiasingMode = engine::AntialiasingMode::SubpixelMorphologicalAntialiasing;
    // A step of 0 applies the option again without changing it. The other anti-aliasing kind has
    // to survive that, as it is the temporal one that gets replaced.
    page->OnSetAntiAliasing(0);
    EXPECT_EQ(layer->antialiasingMode, engine::AntialiasingMode::SubpixelMorphologicalAntialiasing);
}

TEST_F(GraphicsOptionsTest, TerrainsFollowTheDrawDistance) {
    auto terrain = [](const char* name) {
        return engine::GameObject::Create(name)->AddComponent<engine::Terrain>();
    };
    engine::Terrain* plain = terrain("Meadows Ground");
    // The name is what separates the two terrains: they are created alike, yet the one called
    // SuperTerrain gets values of its own.
    engine::Terrain* super = terrain("SuperTerrain Hills");
    BuildPage();
    Frames(1);

    // The middle four numbers are for the plain terrain; superTrees and the last two are for the
    // other one.
    struct Case {
        int drawDistance;
        float pixelError, density, distance, basemap;
        bool superTrees;
        float superPixelError, superBasemap;
    };
    // At step 0 the super terrain draws no trees or foliage, with pixel error 150 and base map
    // distance 0. Steps 1 and 2 give it the same values, while the plain terrain changes at every
    // step.
    const Case cases[] = {{0, 30, 0.5f, 25, 100, false, 150, 0},
                          {1, 20, 1, 80, 500, true, 50, 2000},
                          {2, 8, 10, 120, 1500, true, 50, 2000}};
    for (const Case& c : cases) {
        // Turns the wanted step into the difference the setter expects: from 1 to 2 it passes 1.
        // The page's starting value therefore does not matter.
        page->OnSetDrawDistance(c.drawDistance - page->currentDrawDistance);
        EXPECT_FLOAT_EQ(plain->heightmapPixelError, c.pixelError) << c.drawDistance;
        EXPECT_FLOAT_EQ(plain->detailObjectDensity, c.density) << c.drawDistance;
        EXPECT_FLOAT_EQ(plain->detailObjectDistance, c.distance) << c.drawDistance;
        EXPECT_FLOAT_EQ(plain->basemapDistance, c.basemap) << c.drawDistance;
        EXPECT_EQ(super->drawTreesAndFoliage, c.superTrees) << c.drawDistance;
        EXPECT_FLOAT_EQ(super->heightmapPixelError, c.superPixelError) << c.drawDistance;
        EXPECT_FLOAT_EQ(super->basemapDistance, c.superBasemap) << c.drawDistance;
        EXPECT_EQ(plain->reflectionProbeUsage, engine::ReflectionProbeUsage::Off);
    }
}

TEST_F(GraphicsOptionsTest, WithoutAPostProcessingProfileTheEffectsOnlySave) {
    // Removed before the page is built, so the start itself already runs without a profile.
    Root()->GetComponent<PostProcessingManager>()->ThisVolume = nullptr;
    BuildPage();
    Frames(1);
    page->OnSetMotionBlur(1);
    EXPECT_EQ(SerializerSystem::OnLoadInt("currentMotionBlur"), 1);
    // The start and the call above both reach effects that need the profile, yet the warning may
    // appear just once.
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "no post-processing profile"), 1);
}

TEST_F(GraphicsOptionsTest, SpringBonesRegisterOnceAndFollowThePhysicsOption) {
    BuildPage();
    Frames(1);
    std::vector<engine::SpringBone*> bones;
    for (int i = 0; i < 4; ++i)
        bones.push_back(
            engine::GameObject::Create("Bone" + std::to_string(i))->AddComponent<engine::SpringBone>());
    for (engine::SpringBone* bone : bones)
        page->OnAddSpringBone(bone);
    // A bone added twice and a null both have to leave the list at four entries.
    page->OnAddSpringBone(bones[0]);
    page->OnAddSpringBone(nullptr);
    ASSERT_EQ(page->allSpringBones.size(), 4u);

    // Two neighbours gone: both drop out, and the bone after them is still updated.
    engine::DestroyImmediate(bones[1]->gameObject());
    engine::DestroyImmediate(bones[2]->gameObject());
    // Two steps down reach 0. Applying the option is also what clears the destroyed bones from the
    // list, so the size is checked after this call.
    page->OnSetPhysicsQuality(-2);
    ASSERT_EQ(page->allSpringBones.size(), 2u);
    EXPECT_FALSE(bones[0]->enabled());
    EXPECT_FALSE(bones[3]->enabled());
    // The rate is set even on a bone that has just been disabled.
    EXPECT_EQ(bones[3]->updateRate, 15);
    // Two steps up from 0 reach 2, which enables the surviving bones again and doubles the rate
    // from 15 to 30.
    page->OnSetPhysicsQuality(2);
    EXPECT_TRUE(bones[3]->enabled());
    EXPECT_EQ(bones[3]->updateRate, 30);
}

} // namespace
} // namespace brisal::test
