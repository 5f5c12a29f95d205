// The end credits: the cover and its music, the end of the game (once, through the game flow),
// the buttons, the scrolling background chain and the widget fades.

#include "tests/support/TempFolder.h"
#include "tests/core/sequences/SequencesFixture.h"

#include "core/options/AudioOptions.h"
#include "core/sequences/CreditButtonScript.h"
#include "core/sequences/CreditsFader.h"
#include "core/sequences/MoveToLinear.h"
#include "core/sequences/Randomizer.h"
#include "core/sequences/SkipCredits.h"
#include "core/sequences/UIFaderCredits.h"
#include "core/sequences/VideoManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputModule.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "tests/support/TestPaths.h"

namespace brisal::test {
namespace {

using engine::LogLevel;

// Builds the parts of the credits by hand, so each test decides whether audio options and a game
// flow exist. What reached the game flow is read back from the captured log.
class CreditsTest : public SequencesTest {
protected:
    // The group starts opaque and the source at 0.3, a volume no test asks for through the
    // options: finding 0.3 later means that nothing wrote to it. Also sets `music`, which the
    // tests read afterwards.
    CreditsFader* MakeFader() {
        engine::GameObject* object = engine::GameObject::Create("CreditsCover");
        auto* fader = object->AddComponent<CreditsFader>();
        fader->thisGroup = object->AddComponent<engine::CanvasGroup>();
        fader->thisGroup->SetAlpha(1.0f);
        music = object->AddComponent<engine::AudioSource>();
        music->playOnAwake = false;
        music->volume = 0.3f;
        fader->thisSource = music;
        return fader;
    }
    // The options sit on an object of their own and are not handed to the fader, which has to find
    // them itself.
    AudioOptions* MakeAudioOptions(int musicVolume) {
        auto* options = engine::GameObject::Create("Options")->AddComponent<AudioOptions>();
        options->musicVolume = musicVolume;
        return options;
    }
    /// Requests that reached the game flow, whether it acted on them or refused them.
    int EndGameRequests() const {
        // Adding up the levels makes a refused second request count too, so a total of 1 proves
        // that no further one arrived.
        return log_.Count(LogLevel::Info, "OnEndGame()") + log_.Count(LogLevel::Warning, "OnEndGame()") +
               log_.Count(LogLevel::Error, "OnEndGame()");
    }
    // Gives an empty string while no scene is active, so a comparison fails instead of reading
    // through null.
    std::string ActiveScene() const {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        return scene ? scene->name() : "";
    }

    // Null until MakeFader has run; the engine object owns the component.
    engine::AudioSource* music = nullptr;
};

// The cover lifts over 2 s while the music rises with it, up to the music option.
TEST_F(CreditsTest, CoverLiftsWithTheMusic) {
    MakeAudioOptions(40); // 0.8
    CreditsFader* fader = MakeFader();
    // Half of the 2 s lift: opacity about 0.5, so the music stands near 0.5 x 0.8 = 0.4.
    Eng().RunSeconds(1.0);
    EXPECT_NEAR(fader->thisGroup->alpha(), 0.5f, 0.02f);
    // Worked out from the opacity just read rather than from the time, which is why the tolerance
    // can be far tighter than the one for the opacity.
    EXPECT_NEAR(music->volume, (1.0f - fader->thisGroup->alpha()) * 0.8f, 1e-5f);
    EXPECT_FALSE(fader->isFadedOut);
    Eng().RunSeconds(1.1);
    EXPECT_TRUE(fader->isFadedOut);
    EXPECT_FLOAT_EQ(music->volume, 0.8f);
}

// Covers both directions, the lift and the return: the cover moves as usual while the volume keeps
// the 0.3 that MakeFader gave it.
TEST_F(CreditsTest, WithoutAudioOptionsTheMusicIsLeftAlone) {
    CreditsFader* fader = MakeFader();
    Eng().RunSeconds(2.1);
    fader->OnFinishCredits();
    Eng().RunSeconds(0.6);
    EXPECT_FLOAT_EQ(music->volume, 0.3f);
    EXPECT_FLOAT_EQ(fader->thisGroup->alpha(), 1.0f);
}

// At the end of the roll the cover returns in 0.5 s, the music falls silent and the game ends:
// the progress is wiped, the finished game saved and the loading scene opens the menu again.
TEST_F(CreditsTest, EndOfTheRollEndsTheGameOnce) {
    GameFlow(ProgressionState::Credits);
    // A piece of progress that has to be gone at the end, to show the wipe.
    Serializer::OnSave("FinishedIntroVideo", true);
    MakeAudioOptions(50);
    CreditsFader* fader = MakeFader();
    Eng().RunSeconds(2.1);
    fader->OnFinishCredits();
    // 0.3 s into the 0.5 s return, so no request may be out yet; the next 0.3 s pass its end.
    Eng().RunSeconds(0.3);
    EXPECT_EQ(EndGameRequests(), 0) << "the cover is still returning";
    Eng().RunSeconds(0.3);

    EXPECT_FALSE(fader->isFinish);
    EXPECT_FLOAT_EQ(music->volume, 0.0f);
    EXPECT_EQ(EndGameRequests(), 1);
    CreditButtonScript::ReturnToMenu(); // a late press while the game ends
    Eng().RunSeconds(2.0);
    EXPECT_EQ(EndGameRequests(), 1);
    // This entry survives while "FinishedIntroVideo" does not, so it must be written after the
    // wipe; saved earlier, it would be lost with the rest.
    EXPECT_TRUE(Serializer::OnLoadBool("FinishedGame"));
    EXPECT_EQ(Serializer::OnLoadInt("CurrentGameState"), static_cast<int>(ProgressionState::MainMenu));
    EXPECT_FALSE(Serializer::OnLoadBool("FinishedIntroVideo")) << "the progress was wiped";
    EXPECT_EQ(ActiveScene(), "0. Loading");
}

// The fader has to cope with a missing game flow: the cover and the music finish as usual, but
// nothing is requested or saved.
TEST_F(CreditsTest, WithoutGameFlowOnlyTheCoverReturns) {
    MakeAudioOptions(50);
    CreditsFader* fader = MakeFader();
    Eng().RunSeconds(2.1);
    fader->OnFinishCredits();
    Eng().RunSeconds(1.0);
    EXPECT_FLOAT_EQ(fader->thisGroup->alpha(), 1.0f);
    EXPECT_FALSE(fader->isFinish);
    EXPECT_FLOAT_EQ(music->volume, 0.0f) << "(1 - opacity) x music: silent under the cover";
    EXPECT_EQ(EndGameRequests(), 0);
    EXPECT_FALSE(Serializer::OnLoadBool("FinishedGame"));
}

// Both ways back leave through the game flow, which owns the menu scene's name.
TEST_F(CreditsTest, BackAndSkipEndTheGameThroughTheFlow) {
    // Each round needs a fresh engine, since the first one leaves the game ended and its save
    // written. The fixture's own TearDown and SetUp are therefore called by hand, and the log is
    // cleared so that requests of the previous round are not counted.
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skip" : "back");
        TearDown();
        SetUp();
        log_.Clear();
        GameFlow(ProgressionState::Credits);
        engine::GameObject* buttons = engine::GameObject::Create("Buttons");
        auto* back = buttons->AddComponent<CreditButtonScript>();
        auto* skipper = buttons->AddComponent<SkipCredits>();
        Frames(1);
        // Pressed twice in a row without a frame between, yet only one request may reach the flow.
        for (int press = 0; press < 2; ++press)
            skip ? skipper->SkipCreditsButton() : back->BackToMenu();
        Eng().RunSeconds(2.0);
        EXPECT_EQ(EndGameRequests(), 1);
        EXPECT_TRUE(Serializer::OnLoadBool("FinishedGame"));
        EXPECT_EQ(ActiveScene(), "0. Loading");
    }
}

// With no flow to ask, the button has to load the scene itself; the frames after the press give
// the load time to take effect.
TEST_F(CreditsTest, WithoutGameFlowTheButtonsOpenTheLoadingScene) {
    auto* back = engine::GameObject::Create("Buttons")->AddComponent<CreditButtonScript>();
    Frames(1);
    back->BackToMenu();
    Frames(2);
    EXPECT_EQ(ActiveScene(), "0. Loading");
}

TEST_F(CreditsTest, QuitAndLink) {
    auto* buttons = engine::GameObject::Create("Buttons")->AddComponent<CreditButtonScript>();
    buttons->OpenCreditsLink();
    EXPECT_EQ(log_.Count(LogLevel::Error, "has no URL"), 1);
    buttons->URL = "https://example.org/credits";
    buttons->OpenCreditsLink();
    // The list holds exactly one address, so the earlier press with an empty URL opened nothing.
    EXPECT_EQ(engine::Platform::openedUrls(), std::vector<std::string>{"https://example.org/credits"});
    buttons->QuitGame();
    EXPECT_TRUE(engine::Platform::quitRequested());
}

TEST_F(CreditsTest, CursorImagesAreSetWithAZeroHotSpot) {
    auto* skip = engine::GameObject::Create("Skip")->AddComponent<SkipCredits>();
    // Both images have the same size and are told apart by pointer, so each needs its own texture.
    skip->MouseCursorNeutral = std::make_shared<engine::Texture2D>(8, 8);
    skip->MouseCursorUI = std::make_shared<engine::Texture2D>(8, 8);
    skip->CursorSetting = engine::CursorMode::ForceSoftware;
    Frames(1);
    EXPECT_EQ(engine::Cursor::texture(), skip->MouseCursorNeutral) << "set at the first frame";
    skip->SetMouseUI();
    EXPECT_EQ(engine::Cursor::texture(), skip->MouseCursorUI);
    EXPECT_EQ(engine::Cursor::hotspot(), engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(engine::Cursor::mode(), engine::CursorMode::ForceSoftware);
}

// Adds a canvas with one scrolling panel, from which the chain of followers grows.
class RandomizerTest : public CreditsTest {
protected:
    // `startY` decides how soon the panel hands over: -30 and -1 bring it up within moments, while
    // -1000 keeps it far below for the whole test. Also sets `parent`, which Panels needs.
    Randomizer* MakePanel(float startY) {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
        parent = canvas;
        engine::GameObject* panel = engine::GameObject::Create("Panel");
        panel->AddComponent<engine::RectTransform>();
        panel->transform()->SetParent(canvas->transform(), false);
        // A sibling without a Randomizer, which Panels has to pass over.
        engine::GameObject* title = engine::GameObject::Create("Title");
        title->transform()->SetParent(canvas->transform(), false);
        auto* rect = panel->GetComponent<engine::RectTransform>();
        // The height of 100 is what the follower's distance is measured against: 100 - 2 = 98
        // units below its predecessor.
        rect->sizeDelta = {400.0f, 100.0f};
        rect->anchoredPosition = {5.0f, startY};
        auto* randomizer = panel->AddComponent<Randomizer>();
        randomizer->BGImage = panel->AddComponent<engine::Image>();
        for (int i = 0; i < 3; ++i) {
            // Sprites without a texture are enough, as the tests only look at whether one was
            // assigned.
            randomizer->BGSprites.push_back(engine::Sprite::Create(nullptr));
            randomizer->SideSprites.push_back(engine::Sprite::Create(nullptr));
        }
        return randomizer;
    }
    // Lists the live panels in sibling order. A panel whose removal was requested can still be a
    // child of the canvas, so it is left out; counting it would make the chain look longer than it
    // is.
    std::vector<Randomizer*> Panels() const {
        std::vector<Randomizer*> panels;
        for (int i = 0; i < parent->transform()->childCount(); ++i)
            if (auto* r = parent->transform()->GetChild(i)->GetComponent<Randomizer>();
                r && !r->gameObject()->IsDestroyRequested())
                panels.push_back(r);
        return panels;
    }
    // Null until MakePanel has run, and Panels reads it without a check.
    engine::GameObject* parent = nullptr;
};

// 100 units per second; 250 while any key is held.
TEST_F(RandomizerTest, ScrollsFasterWhileAKeyIsHeld) {
    Randomizer* panel = MakePanel(-1000.0f);
    Frames(1);
    // Taken after the first frame, so that whatever the panel does when it starts is not part of
    // the measured distance.
    const float start = panel->thisRect->anchoredPosition.y;
    Eng().RunSeconds(1.0);
    EXPECT_NEAR(panel->thisRect->anchoredPosition.y - start, 100.0f, 2.0f);
    EXPECT_EQ(panel->transform()->GetSiblingIndex(), 0) << "drawn behind its siblings";
    EXPECT_NE(panel->BGImage->sprite, nullptr);

    // The key is never released, so it counts as held for the whole second that follows.
    engine::InputModule::Current().PressKey(engine::KeyCode::Space);
    Frames(1);
    const float held = panel->thisRect->anchoredPosition.y;
    Eng().RunSeconds(1.0);
    EXPECT_NEAR(panel->thisRect->anchoredPosition.y - held, 250.0f, 5.0f);
    EXPECT_FLOAT_EQ(panel->speed, 250.0f);
}

// Each panel, once risen into place, makes a follower 2 units into its lower edge and removes the
// panel before it: the chain goes on with no more than three panels.
TEST_F(RandomizerTest, ChainHandsOverAndStaysShort) {
    // 0.4 s at 100 units per second lift the panel from -30 to about 10, enough for one hand-over
    // but not for a second, which would need some 98 units more.
    Randomizer* first = MakePanel(-30.0f);
    Eng().RunSeconds(0.4);
    auto panels = Panels();
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_TRUE(first->NextOne);
    // The follower may stand before or after the first panel among the siblings, so either order
    // is accepted.
    Randomizer* follower = panels[0] == first ? panels[1] : panels[0];
    EXPECT_EQ(follower->count, 1);
    EXPECT_EQ(follower->prevObject.Get(), first->gameObject());
    EXPECT_FALSE(follower->NextOne);

    // Looked at after every frame, because a surplus panel might live for only a few of them. In 5
    // s the chain scrolls 500 units, about five hand-overs of 98 units each, so asking for a count
    // of 4 leaves some slack.
    size_t most = 0;
    for (int i = 0; i < 5 * 60; ++i) {
        Frames(1);
        most = std::max(most, Panels().size());
    }
    EXPECT_LE(most, 3u);
    int highest = 0;
    for (Randomizer* r : Panels())
        highest = std::max(highest, r->count);
    EXPECT_GE(highest, 4) << "about one hand-over per second at 100 units per second";
}

TEST_F(RandomizerTest, FollowerStartsJustBelowItsPredecessor) {
    // A frame of 1/60 s moves the panel by about 1.67 units, so from -1 it rises past 0 within two
    // frames.
    Randomizer* first = MakePanel(-1.0f);
    Frames(2);
    ASSERT_TRUE(first->NextOne);
    Randomizer* follower = nullptr;
    for (Randomizer* r : Panels())
        if (r != first)
            follower = r;
    ASSERT_NE(follower, nullptr);
    // The distance may be off by 1.8 units, a little more than one frame of scrolling, since the
    // two panels need not move in the same order within a frame.
    Frames(1); // its first frame places it
    // 2 units into the lower edge of its predecessor, which keeps scrolling at the same speed.
    EXPECT_NEAR(first->thisRect->anchoredPosition.y - follower->thisRect->anchoredPosition.y, 100.0f - 2.0f,
                1.8f);
    // The follower takes over the horizontal place that MakePanel set.
    EXPECT_FLOAT_EQ(follower->thisRect->anchoredPosition.x, 5.0f);
}

TEST_F(CreditsTest, GroupFaderOutThenBackInOnRequest) {
    engine::GameObject* object = engine::GameObject::Create("Group");
    auto* fader = object->AddComponent<UIFaderCredits>();
    fader->ThisCanvasGroup = object->AddComponent<engine::CanvasGroup>();
    fader->Speed = 2.0f;
    // At speed 2 the opacity falls by 2 per second: 1 - 0.25 x 2 = 0.5. After 0.55 s it would be
    // below zero and has to stop at 0.
    Eng().RunSeconds(0.25);
    EXPECT_NEAR(fader->ThisCanvasGroup->alpha(), 0.5f, 0.05f);
    Eng().RunSeconds(0.3);
    EXPECT_FLOAT_EQ(fader->ThisCanvasGroup->alpha(), 0.0f);

    // Despite its name this brings the group back to opaque. The wait of 4 s ends 0.1 s after the
    // first check; the second check comes 0.6 s after the wait, when the rise of 0.5 s is
    // complete.
    fader->ActivateFadeOut();
    Eng().RunSeconds(3.9);
    EXPECT_FLOAT_EQ(fader->ThisCanvasGroup->alpha(), 0.0f) << "waits 4 s";
    Eng().RunSeconds(0.7);
    EXPECT_FLOAT_EQ(fader->ThisCanvasGroup->alpha(), 1.0f);
}

// The slide starts only once the group is fully transparent, and arrives after 10 s.
TEST_F(CreditsTest, MoveWaitsForTheGroupThenSlides) {
    engine::GameObject* group = engine::GameObject::Create("Group");
    auto* canvasGroup = group->AddComponent<engine::CanvasGroup>();
    // Nearly transparent is not enough: at 0.01 the object must not move at all.
    canvasGroup->SetAlpha(0.01f);
    engine::GameObject* mover = engine::GameObject::Create("Mover");
    engine::GameObject* target = engine::GameObject::Create("Target");
    target->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    auto* move = engine::GameObject::Create("Move")->AddComponent<MoveToLinear>();
    move->ObjectToMove = mover;
    move->ObjectToMoveTo = target;
    move->ThisCanvasGroup = canvasGroup;
    Eng().RunSeconds(1.0);
    EXPECT_FLOAT_EQ(mover->transform()->position().x, 0.0f);

    canvasGroup->SetAlpha(0.0f);
    // The 10 s count from the moment the group turned transparent, so 5 s cover half of the 10
    // units. Had the earlier second counted, the object would be at 6.
    Eng().RunSeconds(5.0);
    EXPECT_NEAR(mover->transform()->position().x, 5.0f, 0.1f);
    // 11 s in total, one more than the slide takes, to show that it stops on the target instead of
    // running past it.
    Eng().RunSeconds(6.0);
    EXPECT_FLOAT_EQ(mover->transform()->position().x, 10.0f);
}

} // namespace
} // namespace brisal::test

namespace brisal::test {
namespace {

// The shipped credits scene, loaded as the game flow loads the last region: the outro plays first
// and reveals the credits, whose roll ends the game by itself, and the game returns to the menu.
TEST(CreditsSceneTest, ShippedOutroRevealsTheRollWhichEndsTheGameAndReturnsToTheMenu) {
    // This test uses no fixture, so it clears the process-wide state itself, before setting the
    // paths and again at the end.
    engine::Engine::ResetProcessState();
    const brisal::test::TempFolder temp;
    const std::filesystem::path saves = temp.Path();
    // Saves go to a temporary folder, so the run neither reads nor leaves a save anywhere else.
    engine::Platform::SetPersistentDataPath(saves.string());
    engine::Platform::SetDataPath(brisal::test::DataFolder()); // the outro's movie
    {
        // Declared before the engine and so destroyed after it, which keeps the capture in place
        // while the engine shuts down.
        engine::LogCapture log;
        engine::EngineConfig config;
        config.dataPath = brisal::test::DataFolder();
        engine::Engine eng(config);
        // The flag is static and outlasts an engine, so a value left by an earlier test has to be
        // cleared before the new root is made.
        DontDestroyOnLoad::created = false;
        engine::GameObject* root = engine::GameObject::Create("DontDestroyOnLoad");
        root->AddComponent<DontDestroyOnLoad>();
        root->AddComponent<Serializer>();
        root->AddComponent<SerializerSystem>();
        auto* manager = root->AddComponent<GameManager>();
        eng.RunFrames(1);
        // The state is set both in the manager and in the save, so that the two agree when the
        // credits scene loads.
        manager->CurrentProgressionState = ProgressionState::Credits;
        Serializer::OnSave("CurrentGameState", static_cast<int>(ProgressionState::Credits));
        // Additive leaves the scene that is already loaded in place.
        engine::SceneManager::LoadScene("9. Credits", engine::LoadSceneMode::Additive);
        eng.RunFrames(2);
        engine::GameObject* outro = engine::GameObject::Find("CreditsVideo");
        ASSERT_NE(outro, nullptr);
        auto* video = outro->GetComponent<VideoManager>();
        ASSERT_NE(video, nullptr);
        EXPECT_FALSE(video->IsIntro);
        ASSERT_TRUE(video->ThisCanvas);
        EXPECT_FALSE(video->ThisCanvas->gameObject()->activeInHierarchy())
            << "the credits wait for the outro";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "the scene's data loads cleanly";

        // The stand-in outro lasts 112 s; its end shows the credits and starts their roll.
        ASSERT_TRUE(eng.RunUntil([video] { return video->HasEnded(); }, 60 * 115));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "the outro played to its end";
        ASSERT_NE(engine::GameObject::Find("CreditsCanvas/Cover"), nullptr);
        // Stops 0.2 s short of the roll's end to show that nothing ends early. The next step adds
        // those 0.2 s, the 0.5 s in which the cover returns, and 0.2 s of slack.
        eng.RunSeconds(14.0 - 0.2);
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "OnEndGame()"), 0) << "the roll lasts 14 s";
        eng.RunSeconds(0.2 + 0.5 + 0.2);
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "OnEndGame()"), 1);
        // The request is logged before the save is written, so the entry is waited for, up to 300
        // frames.
        ASSERT_TRUE(eng.RunUntil([] { return Serializer::OnLoadBool("FinishedGame"); }, 60 * 5));
        EXPECT_EQ(Serializer::OnLoadInt("CurrentGameState"), static_cast<int>(ProgressionState::MainMenu));
        ASSERT_TRUE(eng.RunUntil(
            [] {
                // No scene may be active in the middle of the change, so the pointer is checked
                // before its name is read.
                engine::Scene* active = engine::SceneManager::GetActiveScene();
                return active && active->name() == "1. MainMenu";
            },
            60 * 10));
    }
    // Runs after the block above has destroyed the engine, so that the paths and other
    // process-wide state do not reach the next test.
    engine::Engine::ResetProcessState();
}

} // namespace
} // namespace brisal::test
