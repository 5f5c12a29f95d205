// The game, audio and controls pages: first start, saved values, clamping and what each applies.

#include "tests/core/options/OptionsFixture.h"

#include "characters/camera/CameraController.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hud/UIManager.h"
#include "core/common/E_ControlScheme.h"
#include "core/options/AudioOptions.h"
#include "core/options/ControllerOptions.h"
#include "core/options/GameOptions.h"
#include "core/options/Localisations.h"
#include "core/options/PostProcessingManager.h"
#include "core/options/TextLocalisation.h"
#include "core/save/Serializer.h"
#include "core/sound/AudioManager.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"

#include <functional>

namespace brisal::test {
namespace {

using engine::RuntimePlatform;

// Builds the option pages on one root object and drives them as the menu would, through setters
// that take a signed step. A step is clamped, stored, shown on the label and passed on to the
// audio, camera, hub or localisation code that uses the value. The pages read their saved values
// in the first frame, so saved data, platform and widget lists must be ready before it. Later
// tests load the shipped root instead and press its real buttons.
class OptionPagesTest : public OptionsTest {
protected:
    // The three pages on the root, with widgets and ID lists as the main menu has them.
    void BuildPages() {
        // The IDs match the ones the controls page uses for schemes 0 and 2, so a label that is
        // given such an ID has a text in both languages.
        auto* table = Root()->AddComponent<Localisations>();
        table->LocalisationList = {{"Controls0", {"Mouse", "Souris"}},
                                   {"Controls2", {"Controller", "Manette"}}};

        game = Root()->AddComponent<GameOptions>();
        // The lists also set the ranges: a choice is clamped to the last index of its list, so two
        // entries allow 0 and 1.
        game->subtitlesTypes = Ids("Subtitles", 2);
        game->SubtitlesText = Widget("SubtitlesText");
        game->LanguageTypes = {"English", "Français"};
        game->LanguageText = Widget("LanguageText");
        game->SpeakerTypes = Ids("Speakers", 4);
        game->SpeakerText = Widget("SpeakerText");
        game->SensitivityTextX = Widget("SensitivityTextX");
        game->SensitivityTextY = Widget("SensitivityTextY");
        game->reverseYTypes = Ids("ReverseY", 2);
        game->ReverseYText = Widget("ReverseYText");

        audio = Root()->AddComponent<AudioOptions>();
        audio->MasterVolumeText = Widget("MasterVolumeText");
        audio->MusicVolumeText = Widget("MusicVolumeText");
        audio->NarrationVolumeText = Widget("NarrationVolumeText");
        audio->SoundEffectsVolumeText = Widget("SoundEffectsVolumeText");

        controls = Root()->AddComponent<ControllerOptions>();
        controls->controlsTypes = Ids("Controls", 3);
        controls->controlsText = Widget("controlsText", "authored");
        for (int i = 0; i < 3; ++i) {
            // The sprites have no texture because the tests compare only which sprite is shown,
            // not what it looks like.
            controls->controlImages.push_back(engine::Sprite::Create(nullptr));
            controls->controllerImages.push_back(engine::Sprite::Create(nullptr));
        }
        // One more explanation than there are schemes: on the desktop, scheme 0 shows the one at
        // index 3, while schemes 1 and 2 show those at their own index.
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* explanation = engine::GameObject::Create("Explanation" + std::to_string(i));
            explanation->transform()->SetParent(Root()->transform());
            controls->controlsSpecificText.emplace_back(explanation);
        }
        engine::GameObject* picture = engine::GameObject::Create("controlImage");
        controls->controlImage = picture->AddComponent<engine::Image>();
    }
    // Which explanation objects are shown, as a bit string ("0001").
    std::string Explanations() const {
        std::string shown;
        // The position in the string is the index in the list, so "0010" means that only index 2
        // is shown.
        for (const auto& e : controls->controlsSpecificText)
            shown += e->activeSelf() ? '1' : '0';
        return shown;
    }

    GameOptions* game = nullptr;
    AudioOptions* audio = nullptr;
    ControllerOptions* controls = nullptr;
};

TEST_F(OptionPagesTest, FirstStartWritesMarkersAndEveryDefault) {
    BuildPages();
    // Nothing has been saved yet, so the pages find no markers and write their defaults during
    // this frame.
    Frames(1);

    for (const char* marker : {"gameOptions", "audioOptions", "controlsOptions"})
        EXPECT_TRUE(SerializerSystem::OnLoadBool(marker)) << marker;
    // The store gives numbers back as text, so the defaults are compared in their decimal form.
    const std::pair<const char*, const char*> expected[] = {
        {"currentSubtitles", "1"},     {"CurrentLanguage", "0"},     {"currentSpeakers", "1"},
        {"currentSensitivityX", "5"},  {"currentSensitivityY", "5"}, {"currentReverseY", "0"},
        {"masterVolume", "80"},        {"musicVolume", "40"},        {"narrationVolume", "100"},
        {"soundEffectsVolume", "100"}, {"currentControls", "0"}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(SerializerSystem::OnLoadString(key), value) << key;

    // Tells what the start found, not what it left behind: it stays false although the marker has
    // been written by now.
    EXPECT_FALSE(game->hasSavedOptions);
    // Music runs from 0 to 50 and is shown doubled, so the stored 40 reads "80". The master volume
    // runs from 0 to 100 and is shown as it is, and the listener gets it divided by 100: 80
    // becomes 0.8.
    EXPECT_EQ(audio->MusicVolumeText->text, "80");
    EXPECT_EQ(audio->MasterVolumeText->text, "80");
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.8f);
    EXPECT_EQ(game->LanguageText->text, "English");
    EXPECT_EQ(game->SensitivityTextX->text, "5");
    // Choices with a translated name are shown by handing an ID to the label's TextLocalisation:
    // entry 1 of the list is "Subtitles1".
    EXPECT_EQ(game->SubtitlesText->GetComponent<TextLocalisation>()->TextID, "Subtitles1");
    // This platform starts with the pointer scheme: the fourth explanation and no scheme label.
    EXPECT_EQ(Explanations(), "0001");
    EXPECT_EQ(controls->controlsText->text, "");
    EXPECT_EQ(controls->controlsText->GetComponent<TextLocalisation>()->TextID, "");
}

TEST_F(OptionPagesTest, SavedValuesAreReadAndPulledIntoRange) {
    // The marker must be there, or the page would overwrite the values below with its defaults.
    SerializerSystem::OnSave("gameOptions", true);
    SerializerSystem::OnSave("currentSensitivityX", 0);
    SerializerSystem::OnSave("currentSensitivityY", 7);
    SerializerSystem::OnSave("CurrentLanguage", 9);
    // currentSubtitles is missing: it reads as 0.
    BuildPages();
    Frames(1);

    EXPECT_TRUE(game->hasSavedOptions);
    EXPECT_EQ(game->currentSensitivityX, 1);
    // The corrected value is written back at the start, so the store does not keep the 0 that was
    // out of range.
    EXPECT_EQ(SerializerSystem::OnLoadInt("currentSensitivityX"), 1);
    EXPECT_EQ(game->currentSensitivityY, 7);
    EXPECT_EQ(game->CurrentLanguage, 1);
    EXPECT_EQ(game->LanguageText->text, "Français");
    // The default of 1 belongs to the first start only. Once the marker exists, a missing key
    // counts as 0, and that 0 is stored.
    EXPECT_EQ(game->currentSubtitles, 0);
    EXPECT_EQ(SerializerSystem::OnLoadString("currentSubtitles"), "0");
}

// Every setter clamps to its range, shows the value and saves it at once.
TEST_F(OptionPagesTest, EverySetterClampsShowsAndSaves) {
    BuildPages();
    Frames(1);

    // The press is a signed step and not a new value. All cases run in order on the same pages, so
    // a case starts from what the earlier ones left: the second subtitles case steps down from the
    // 1 that the first one kept.
    struct Case {
        const char* name;
        std::function<void()> press;
        std::function<int()> value;
        const char* key;
        int expected;
        engine::Ref<engine::Text> label; // null: shown through its ID
        const char* shown;
    };
    // The steps start from the defaults and overshoot on purpose: language 0 + 3 ends at 1,
    // sensitivity x 5 + 20 at 10, sensitivity y 5 - 20 at 1 and the master volume 80 + 50 at 100.
    const Case cases[] = {
        {"subtitles up at the last entry", [&] { game->OnSetSubtitles(1); },
         [&] { return game->currentSubtitles; }, "currentSubtitles", 1, nullptr, ""},
        {"subtitles far down", [&] { game->OnSetSubtitles(-5); }, [&] { return game->currentSubtitles; },
         "currentSubtitles", 0, nullptr, ""},
        {"language past the last", [&] { game->OnSetLanguage(3); }, [&] { return game->CurrentLanguage; },
         "CurrentLanguage", 1, game->LanguageText, "Français"},
        {"speakers past the last", [&] { game->OnSetSpeakers(9); }, [&] { return game->currentSpeakers; },
         "currentSpeakers", 3, nullptr, ""},
        {"sensitivity x above 10", [&] { game->OnSetSensitivityX(20); },
         [&] { return game->currentSensitivityX; }, "currentSensitivityX", 10, game->SensitivityTextX, "10"},
        {"sensitivity y below 1", [&] { game->OnSetSensitivityY(-20); },
         [&] { return game->currentSensitivityY; }, "currentSensitivityY", 1, game->SensitivityTextY, "1"},
        {"reverse y below 0", [&] { game->OnSetReversedY(-1); }, [&] { return game->currentReverseY; },
         "currentReverseY", 0, nullptr, ""},
        {"master above 100", [&] { audio->OnSetMasterVolume(50); }, [&] { return audio->masterVolume; },
         "masterVolume", 100, audio->MasterVolumeText, "100"},
        {"music up at 50",
         [&] {
             // The first step lands exactly on the limit, 40 + 10 = 50, and the second tries to
             // leave it, which has to change nothing.
             audio->OnSetMusicVolume(10);
             audio->OnSetMusicVolume(1);
         },
         [&] { return audio->musicVolume; }, "musicVolume", 50, audio->MusicVolumeText, "100"},
        {"narration down at 0",
         [&] {
             // The same at the lower end: 100 - 100 = 0, and one more step down stays at 0.
             audio->OnSetNarrationVolume(-100);
             audio->OnSetNarrationVolume(-1);
         },
         [&] { return audio->narrationVolume; }, "narrationVolume", 0, audio->NarrationVolumeText, "0"},
        {"effects below 0", [&] { audio->OnSetSoundEffectsVolume(-101); },
         [&] { return audio->soundEffectsVolume; }, "soundEffectsVolume", 0, audio->SoundEffectsVolumeText,
         "0"},
        {"controls past the last", [&] { controls->OnSetControls(7); },
         [&] { return controls->currentControls; }, "currentControls", 2, nullptr, ""},
    };
    for (const Case& c : cases) {
        c.press();
        EXPECT_EQ(c.value(), c.expected) << c.name;
        EXPECT_EQ(SerializerSystem::OnLoadInt(c.key), c.expected) << c.name;
        // Cases without a label are shown through a localisation ID, so there is no fixed text to
        // compare.
        if (c.label) {
            EXPECT_EQ(c.label->text, c.shown) << c.name;
        }
    }
}

TEST_F(OptionPagesTest, VolumesReachTheListenerAndTheAudioManager) {
    auto* manager = Root()->AddComponent<AudioManager>();
    BuildPages();
    Frames(1);
    // From the defaults these steps give master 80 - 30 = 50, narration 100 - 25 = 75, effects 100
    // - 60 = 40 and music 40 - 15 = 25.
    audio->OnSetMasterVolume(-30);
    audio->OnSetNarrationVolume(-25);
    audio->OnSetSoundEffectsVolume(-60);
    audio->OnSetMusicVolume(-15);

    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.5f);
    EXPECT_FLOAT_EQ(manager->narrationVolume, 0.75f);
    EXPECT_FLOAT_EQ(manager->soundFXVolume, 0.4f);
    // The getters return a fraction of the full range. Music is divided by its maximum of 50, so
    // 25 gives 0.5 and the label reads "50".
    EXPECT_FLOAT_EQ(audio->OnGetMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio->OnGetNarrationVolume(), 0.75f);
    EXPECT_EQ(audio->MusicVolumeText->text, "50");
}

// The sensitivities reach the gameplay camera at start and on every change, clamped.
TEST_F(OptionPagesTest, SensitivitiesArePassedOnToTheCamera) {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    auto* controller = camera->AddComponent<CameraController>();
    // Zero lies outside the allowed range of 1 to 10, so the 5 found after the first frame must
    // have come from the page.
    controller->MouseOverrideXSensitivity = 0.0f;
    controller->MouseOverrideYSensitivity = 0.0f;
    BuildPages();
    Frames(1);
    EXPECT_FLOAT_EQ(controller->MouseOverrideXSensitivity, 5.0f);
    EXPECT_FLOAT_EQ(controller->MouseOverrideYSensitivity, 5.0f);
    // Only x moves, 5 + 3 = 8. The y value is checked as well, because a change to one axis must
    // not disturb the other.
    game->OnSetSensitivityX(3);
    EXPECT_FLOAT_EQ(controller->MouseOverrideXSensitivity, 8.0f);
    EXPECT_FLOAT_EQ(controller->MouseOverrideYSensitivity, 5.0f);
    // 5 - 10 would be -5; the camera gets the clamped 1, not the raw sum.
    game->OnSetSensitivityY(-10);
    EXPECT_FLOAT_EQ(controller->MouseOverrideXSensitivity, 8.0f);
    EXPECT_FLOAT_EQ(controller->MouseOverrideYSensitivity, 1.0f);
}

TEST_F(OptionPagesTest, SpeakerLayoutsMapToTheOutputModes) {
    BuildPages();
    // Replaced before the first frame, and with five entries index 4 passes the clamp and reaches
    // the mapping to output modes.
    game->SpeakerTypes = Ids("Speakers", 5); // a fifth, unknown layout keeps the mode in use
    Frames(1);
    using engine::AudioSpeakerMode;
    // The order matters for the last pair: layout 4 sets no mode, so it is expected to show the
    // one that layout 3 has just set.
    const std::pair<int, AudioSpeakerMode> layouts[] = {{0, AudioSpeakerMode::Mono},
                                                        {1, AudioSpeakerMode::Stereo},
                                                        {2, AudioSpeakerMode::Mode7point1},
                                                        {3, AudioSpeakerMode::Prologic},
                                                        {4, AudioSpeakerMode::Prologic}};
    for (const auto& [layout, mode] : layouts) {
        // The setter takes a step, so the difference from the current value selects an exact
        // layout. The first pass steps by 0 - 1 = -1.
        game->OnSetSpeakers(layout - game->currentSpeakers);
        EXPECT_EQ(engine::AudioSettings::speakerMode(), mode) << "layout " << layout;
    }
}

TEST_F(OptionPagesTest, ChangingTheLanguageRefreshesEveryLocalisedWidgetAtOnce) {
    BuildPages();
    engine::Ref<engine::Text> title = Widget("Title", "authored");
    title->gameObject()->AddComponent<TextLocalisation>()->TextID = "Controls2";
    Frames(10); // past the first refresh after enabling
    ASSERT_EQ(title->text, "Controller");

    // No frame runs between this call and the check, so the widget has to be redrawn inside the
    // setter.
    game->OnSetLanguage(1);
    EXPECT_EQ(title->text, "Manette");
    EXPECT_EQ(SerializerSystem::OnLoadInt("CurrentLanguage"), 1);
}

// What each scheme shows and hands to the rest of the game, per platform.
TEST_F(OptionPagesTest, SchemesShowTheirExplanationAndPicture) {
    // A scheme also reaches objects outside the page: the hub takes the scheme itself, and the
    // feedback image of the UI is shown only with the controller.
    auto* ui = Root()->AddComponent<UIManager>();
    auto* hub = Root()->AddComponent<CharactersManager>();
    engine::GameObject* highlight = engine::GameObject::Create("ControllerFeedbackImage");
    ui->ControllerFeedbackImage = highlight->AddComponent<engine::RawImage>();
    BuildPages();
    Frames(1);

    struct Case {
        RuntimePlatform platform;
        int scheme;
        const char* explanations;
        std::shared_ptr<engine::Sprite> picture;
        bool highlightShown;
    };
    // For scheme 2 the platform picks the controller picture: index 0 on Windows, 1 on PS4 and 2
    // on Switch. The other schemes use controlImages, where scheme 1 takes index 1 and scheme 0
    // takes index 2.
    const Case cases[] = {
        {RuntimePlatform::WindowsPlayer, 2, "0010", controls->controllerImages[0], true},
        {RuntimePlatform::PS4, 2, "0010", controls->controllerImages[1], true},
        {RuntimePlatform::Switch, 2, "0010", controls->controllerImages[2], true},
        {RuntimePlatform::LinuxPlayer, 1, "0100", controls->controlImages[1], false},
        {RuntimePlatform::LinuxPlayer, 0, "0001", controls->controlImages[2], false},
    };
    for (const Case& c : cases) {
        // Has to come before the setter, which looks at the platform when it chooses the picture.
        engine::Platform::SetPlatform(c.platform);
        // Image and cursor are put into the state opposite to what schemes 0 and 1 need, so a
        // setter that did nothing would be noticed there.
        highlight->SetActive(true);
        engine::Cursor::SetVisible(false);
        // The second and third cases give a step of 2 - 2 = 0. The setter must still apply the
        // scheme, since the platform and with it the picture have changed.
        controls->OnSetControls(c.scheme - controls->currentControls);
        EXPECT_EQ(Explanations(), c.explanations) << c.scheme;
        EXPECT_EQ(controls->controlImage->sprite, c.picture) << c.scheme;
        EXPECT_EQ(highlight->activeSelf(), c.highlightShown) << c.scheme;
        EXPECT_EQ(engine::Cursor::visible(), c.scheme != 2) << c.scheme;
        // The cast relies on the enum having the same numbers as the page's scheme indices, 0 to
        // 2.
        EXPECT_EQ(hub->CurrentControlScheme, static_cast<E_ControlScheme>(c.scheme))
            << "movement and the camera read the scheme from the hub";
    }
    controls->OnSetControls(2);
    EXPECT_EQ(controls->controlsText->GetComponent<TextLocalisation>()->TextID, "Controls2");
}

TEST_F(OptionPagesTest, ConsolesStartWithTheControllerScheme) {
    // Set before the first frame, in which the page picks and stores the default for its platform.
    engine::Platform::SetPlatform(RuntimePlatform::XboxOne);
    BuildPages();
    Frames(1);
    EXPECT_EQ(SerializerSystem::OnLoadInt("currentControls"), 2);
    EXPECT_EQ(Explanations(), "0010");
}

TEST_F(OptionPagesTest, MissingPicturesAreReportedAndPlayGoesOnWithoutAWidget) {
    BuildPages();
    // Leaves only index 0, but the first start takes scheme 0, whose picture is at index 2. That
    // gives exactly one error.
    controls->controlImages.resize(1);
    audio->MusicVolumeText = nullptr;
    Frames(1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "controlImages has no picture 2"), 1);
    // The label is null here; the step must still be applied and stored, 40 + 1 = 41.
    audio->OnSetMusicVolume(1);
    EXPECT_EQ(SerializerSystem::OnLoadInt("musicVolume"), 41);
}

TEST(OptionDefaults, ControlsDependOnThePlatformOnly) {
    // Consoles start with the controller, scheme 2; phones, desktops and the editor start with
    // scheme 0. The function takes the platform as an argument, so no page or engine is needed.
    const std::pair<RuntimePlatform, int> table[] = {
        {RuntimePlatform::XboxOne, 2},      {RuntimePlatform::PS4, 2},
        {RuntimePlatform::Switch, 2},       {RuntimePlatform::Android, 0},
        {RuntimePlatform::IPhonePlayer, 0}, {RuntimePlatform::WindowsPlayer, 0},
        {RuntimePlatform::OSXPlayer, 0},    {RuntimePlatform::LinuxPlayer, 0},
        {RuntimePlatform::LinuxEditor, 0}};
    for (const auto& [platform, scheme] : table)
        EXPECT_EQ(ControllerOptions::PlatformDefault(platform), scheme) << engine::ToString(platform);
}

// The shipped persistent root carries what the pages need: the post-processing volume with a
// profile for the effect options, and the controls page's pictures and explanations.
class ShippedRootTest : public OptionsTest {};

TEST_F(ShippedRootTest, ThePagesFindTheirSceneData) {
    engine::EngineConfig config;
    // The data path has to be set before the engine is made and the prefab is loaded, because the
    // shipped files are looked up below it.
    config.dataPath = "data";
    MakeEngine(config);
    auto prefab = engine::Assets::Load<engine::Prefab>("DontDestroyOnLoad");
    ASSERT_TRUE(prefab);
    engine::Instantiate(*prefab);
    Frames(2);

    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "no post-processing profile"), 0);
    ASSERT_TRUE(PostProcessingManager::Instance);
    ASSERT_TRUE(PostProcessingManager::Instance->ThisVolume);
    EXPECT_TRUE(PostProcessingManager::Instance->ThisVolume->profile);
    EXPECT_TRUE(PostProcessingManager::Instance->ThisLayer);

    ControllerOptions& controls = *ControllerOptions::Instance;
    // The counts matter because the page indexes these lists directly: scheme 0 alone needs
    // picture 2 and explanation 3.
    EXPECT_EQ(controls.controlImages.size(), 3u);
    EXPECT_EQ(controls.controllerImages.size(), 3u);
    ASSERT_EQ(controls.controlsSpecificText.size(), 4u);
    for (const auto& explanation : controls.controlsSpecificText)
        EXPECT_TRUE(explanation);
    // The first start on this platform takes the pointer scheme: its picture and its explanation.
    ASSERT_TRUE(controls.controlImage);
    // Compares with the list entry itself, so the check holds whatever picture is shipped there.
    EXPECT_EQ(controls.controlImage->sprite, controls.controlImages[2]);
    EXPECT_TRUE(controls.controlsSpecificText[3]->activeSelf());
    EXPECT_FALSE(controls.controlsSpecificText[2]->activeSelf());
}

// Every row of the shipped pages is driven by its two arrows: walking one to the end of its range
// and the other back shows two different values, each arrow reaching its page's setter (a binding
// to a missing method would be logged as an error at its first press).
TEST_F(ShippedRootTest, EveryRowsArrowsStepItsValueBothWays) {
    engine::EngineConfig config;
    config.dataPath = "data";
    MakeEngine(config);
    // Two screen modes, so the resolution row has somewhere to step.
    engine::Screen::SetResolutions({{1280, 720, 60}, {1600, 900, 60}});
    auto prefab = engine::Assets::Load<engine::Prefab>("DontDestroyOnLoad");
    ASSERT_TRUE(prefab);
    engine::GameObject* root = engine::Instantiate(*prefab);
    ASSERT_TRUE(root);
    Frames(2);
    engine::Transform* options = root->transform()->Find("Canvas/Menu/Options");
    ASSERT_TRUE(options);

    const std::pair<const char*, const char*> rows[] = {
        {"GamePage", "Subtitles"},
        {"GamePage", "Language"},
        {"GamePage", "Speakers"},
        {"GamePage", "SensitivityX"},
        {"GamePage", "SensitivityY"},
        {"GamePage", "ReverseY"},
        {"ControlsPage", "Controls"},
        {"AudioPage", "Master"},
        {"AudioPage", "Music"},
        {"AudioPage", "Narration"},
        {"AudioPage", "Effects"},
        {"GraphicsPage", "Resolution"},
        {"GraphicsPage", "TextureQuality"},
        {"GraphicsPage", "VSync"},
        {"GraphicsPage", "Brightness"},
        {"GraphicsPage", "Saturation"},
        {"GraphicsPage", "DrawDistance"},
        {"GraphicsPage", "ShadowQuality"},
        {"GraphicsPage", "AntiAliasing"},
        {"GraphicsPage", "AmbiantOcclusion"},
        {"GraphicsPage", "DepthOfField"},
        {"GraphicsPage", "MotionBlur"},
        {"GraphicsPage", "PhysicsQuality"},
    };
    for (const auto& [page, row] : rows) {
        // The row's name is the widget with the value; its two arrows stand beside it under the
        // same name with "Less" and "More" added.
        const std::string path = std::string(page) + "/" + row;
        engine::Transform* value = options->Find(path);
        engine::Transform* less = options->Find(path + "Less");
        engine::Transform* more = options->Find(path + "More");
        // Has to stop the test, because the lines below use all three pointers.
        ASSERT_TRUE(value && less && more) << path;
        auto* text = value->gameObject()->GetComponent<engine::Text>();
        auto* lessButton = less->gameObject()->GetComponent<engine::Button>();
        auto* moreButton = more->gameObject()->GetComponent<engine::Button>();
        ASSERT_TRUE(text && lessButton && moreButton) << path;
        EXPECT_TRUE(less->gameObject()->GetComponent<engine::Image>()->sprite) << path << " shows no arrow";
        EXPECT_TRUE(more->gameObject()->GetComponent<engine::Image>()->sprite) << path << " shows no arrow";
        // The mouse scheme empties its label; the keyboard's is its first step up.
        for (int i = 0; i < 20; ++i)
            lessButton->onClick.Invoke();
        // Invoking onClick takes the same route as a click, through the binding stored in the
        // prefab. No frame runs between the presses, so labels shown through an ID must be redrawn
        // within the setter too.
        const std::string lowest = text->text;
        for (int i = 0; i < 20; ++i)
            moreButton->onClick.Invoke();
        // Compared only within a row, so it does not matter that the Language row leaves the later
        // rows in another language.
        EXPECT_NE(text->text, lowest) << path << " does not change between its arrows";
    }
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);

    // The language's arrow redraws the localised labels at once: the Controls tab in French.
    ASSERT_TRUE(GameOptions::Instance);
    // The upward presses come last and stop at the end of the list, so the language is left at
    // index 1.
    EXPECT_EQ(GameOptions::Instance->CurrentLanguage, 1);
    EXPECT_EQ(SerializerSystem::OnLoadInt("CurrentLanguage"), 1);
    auto* tab = options->Find("ControlsTab/Label")->gameObject()->GetComponent<engine::Text>();
    // The expected text comes from the loaded table, so the translation can be reworded without
    // changing the test.
    EXPECT_EQ(tab->text,
              Localisations::Lookup(Localisations::Instance->LocalisationList, "OptionsControls", 1));
    // Needed beside the check above, which would also pass if the table held the English word for
    // both languages.
    EXPECT_NE(tab->text, "Controls");
}

} // namespace
} // namespace brisal::test
