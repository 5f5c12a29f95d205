// The per-progression rules, the listener follow, the wide-screen camera, the scene names of the
// build, and the small screen components.

#include "tests/core/flow/FlowFixture.h"

#include "abilities/atmosphere/WindFXManager.h"
#include "core/menus/AlphaPingPong.h"
#include "core/flow/DontDestroyOnLoad.h"
#include "core/flow/LoadingManager.h"
#include "core/flow/SceneUtilityEx.h"
#include "core/menus/UIFader.h"
#include "core/menus/WaitForFadeIn.h"
#include "core/sequences/FadeOutImageBehaviour.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Holds GameManager's three static per-progression lookups against one table, then passes some of
// the wind numbers on to WindFXManager. The calls are static, so a plain TEST without an engine is
// enough. A changed rule for a progression has to be changed in its row here as well.
TEST(ProgressionRulesTest, WindMusicAndPresencePerProgression) {
    struct Row {
        ProgressionState progression;
        int wind;
        bool music;
        const char* presence;
    };
    const Row rows[] = {
        {ProgressionState::Loading, 0, false, ""},
        {ProgressionState::MainMenu, 0, false, ""},
        {ProgressionState::Introduction, 0, false, ""},
        {ProgressionState::Meadows, 1, true, "Meadows"},
        {ProgressionState::PinkHills, 2, true, "Hills"},
        {ProgressionState::Beach, 3, true, "Beach"},
        {ProgressionState::Jungle, 4, true, "Jungle"},
        {ProgressionState::Desert, 5, true, "Desert"},
        {ProgressionState::MachineWorld, 6, true, ""},
        {ProgressionState::Credits, 7, false, ""}, // one past the last wind type: streaks kept
    };
    for (const Row& r : rows) {
        // The same three checks run for each row, so the trace is what tells a failure which
        // progression it belongs to.
        SCOPED_TRACE(engine::EnumName(r.progression));
        EXPECT_EQ(GameManager::WindTypeFor(r.progression), r.wind);
        EXPECT_EQ(GameManager::HasRegionMusic(r.progression), r.music);
        EXPECT_EQ(GameManager::RichPresenceFor(r.progression), r.presence);
    }
    // The credits' unnamed 7 keeps the swarm on with the streaks it had, as MachineWorld does.
    const auto credits = static_cast<WindTypes>(GameManager::WindTypeFor(ProgressionState::Credits));
    EXPECT_TRUE(WindFXManager::IsWindOn(credits));
    // Having wind and having a streak template are separate questions: a type without a template
    // of its own can still be on.
    EXPECT_FALSE(WindFXManager::HasOwnStreakTemplate(credits));
    EXPECT_FALSE(WindFXManager::HasOwnStreakTemplate(WindTypes::MachineWorld));
    EXPECT_TRUE(WindFXManager::HasOwnStreakTemplate(WindTypes::Desert));
    EXPECT_FALSE(WindFXManager::IsWindOn(WindTypes::none));
}

TEST(SceneNameTest, NamesComeFromTheLastSlashToTheLastDot) {
    // Only the last dot is cut, so "3. Meadows.scene.json" keeps its ".scene" and "0. Loading"
    // keeps the dot after its number. In "folder.v2/Plain" the dot lies before the last slash and
    // must not count, and a name without a dot stays whole.
    const std::pair<const char*, const char*> cases[] = {
        {"scenes/0. Loading.json", "0. Loading"},
        {"data/scenes/regions/3. Meadows.scene.json", "3. Meadows.scene"},
        {"1. MainMenu.json", "1. MainMenu"},
        {"folder.v2/Plain", "Plain"},
        {"", ""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(SceneUtilityEx::GetSceneNameFromScenePath(path), name) << path;
}

TEST(WideScreenTest, TheFieldOfViewNarrowsAboveSixteenToNine) {
    // The expected 45.78 equals 60 * 1.78 / 2.333. The tolerance is tight enough to tell 1.78 from
    // the exact 16/9, which would give 45.72. The next two ratios, about 1.778 and 1.333, lie
    // below that limit and leave the angle unchanged.
    EXPECT_NEAR(LoadingManager::WideScreenFieldOfView(60.0f, 2.333f), 45.78f, 0.01f);
    EXPECT_FLOAT_EQ(LoadingManager::WideScreenFieldOfView(60.0f, 1920.0f / 1080.0f), 60.0f);
    EXPECT_FLOAT_EQ(LoadingManager::WideScreenFieldOfView(50.0f, 4.0f / 3.0f), 50.0f);
}

class BuildScenesTest : public FlowTest {};

TEST_F(BuildScenesTest, TheBuildIsSearchedByNameAndOrder) {
    EXPECT_EQ(SceneUtilityEx::GetSceneNameByBuildIndex(1), "1. MainMenu");
    // An index outside the build gives an empty name, as does a search without a match and the
    // scene after the last one. Callers have to test for the empty string.
    EXPECT_EQ(SceneUtilityEx::GetSceneNameByBuildIndex(99), "");
    EXPECT_EQ(SceneUtilityEx::GetSceneNameContaining("Meadows"), "3. Meadows");
    EXPECT_EQ(SceneUtilityEx::GetSceneNameContaining("Credits"), "");
    engine::SceneManager::LoadScene("3. Meadows");
    // The frame lets the load take effect, because the next scene's name follows from the scene
    // that is loaded.
    Frames(1);
    EXPECT_EQ(SceneUtilityEx::GetNextSceneName(), "4. PinkHills");
    engine::SceneManager::LoadScene("4. PinkHills");
    Frames(1);
    EXPECT_EQ(SceneUtilityEx::GetNextSceneName(), "");
}

TEST_F(BuildScenesTest, TheListenerClosesInFasterWhenFarFromTheCamera) {
    GameManager& gm = Boot();
    engine::Transform* listener = gm.thisListener->transform();
    engine::Transform* camera = engine::Camera::main()->transform();
    // One distance on each side of the 20 unit limit. At 60 frames per second, 30 units at rate 10
    // move the listener 30 * 10 / 60 = 5 units in one frame, while 5 units at rate 2 move it only
    // about 0.17.
    for (float distance : {30.0f, 5.0f}) {
        SCOPED_TRACE(distance);
        camera->SetPosition({0, 0, distance});
        listener->SetPosition({0, 0, 0});
        Frames(1);
        float rate = distance > 20.0f ? 10.0f : 2.0f;
        // This is the distance measured before the move: 30, not the 25 that remain after it.
        EXPECT_FLOAT_EQ(gm.listenerDistance, distance);
        EXPECT_NEAR(listener->position().z, distance * rate * engine::Time::deltaTime(), 1e-3f);
    }
}

// Runs the small screen components on a bare engine, with objects built by hand instead of the
// flow scenes. Run times either stop halfway through a fade or go slightly past its end, so frame
// rounding can't decide a result.
class ScreenComponentsTest : public EngineTest {
protected:
    engine::CanvasGroup* Group(const char* name, float alpha) {
        auto* group = engine::GameObject::Create(name)->AddComponent<engine::CanvasGroup>();
        group->SetAlpha(alpha);
        return group;
    }
};

TEST_F(ScreenComponentsTest, CanvasGroupFadeInRisesByFrameTimeEvenLateInTheGame) {
    // A late start exposes a fade that uses total game time instead of frame time: it would be at
    // full alpha on its first frame.
    Eng().RunSeconds(100.0);
    engine::CanvasGroup* group = Group("Panel", 1.0f);
    // The object is switched off so that thisGroup is set before the component is enabled.
    // Switching it on then clears the alpha from 1 to 0 at once, before a frame has run.
    group->gameObject()->SetActive(false);
    auto* fade = group->gameObject()->AddComponent<CanvasGroupFadeIn>();
    fade->thisGroup = group;
    group->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    Frames(1);
    EXPECT_NEAR(group->alpha(), CanvasGroupFadeIn::kRate / 60.0f, 1e-4f);
    Eng().RunSeconds(1.0 / CanvasGroupFadeIn::kRate + 0.1);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(ScreenComponentsTest, UIFaderFadesOutAtItsSpeedThenReportsIt) {
    engine::CanvasGroup* group = Group("Panel", 1.0f);
    auto* fader = group->gameObject()->AddComponent<UIFader>();
    fader->ThisCanvasGroup = group;
    fader->Speed = 2.0f;
    // From 1 at speed 2, a quarter of a second takes off 0.5. The whole fade needs 0.5 s, so the
    // 0.3 s further on pass its end, and only then does FadeIn turn true.
    Eng().RunSeconds(0.25);
    EXPECT_NEAR(group->alpha(), 0.5f, 0.02f);
    EXPECT_FALSE(fader->FadeIn);
    Eng().RunSeconds(0.3);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_TRUE(fader->FadeIn);
}

TEST_F(ScreenComponentsTest, PingPongsFollowTheTriangleWave) {
    // The wave has a period of 2: it rises up to 1 and falls back up to 2. For 3.75, the remainder
    // 1.75 lies on the falling side and gives 2 - 1.75 = 0.25.
    const std::pair<float, float> wave[] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f},
                                            {1.5f, 0.5f}, {2.0f, 0.0f},   {3.75f, 0.25f}};
    for (const auto& [t, expected] : wave)
        EXPECT_NEAR(PingPong01(t), expected, 1e-5f) << t;

    engine::CanvasGroup* title = Group("Title", 0.0f);
    engine::CanvasGroup* prompt = Group("Prompt", 0.7f);
    prompt->gameObject()->AddComponent<CanvasGroupAlphaPonger>()->TitleScreen = title;
    Eng().RunSeconds(1.0);
    EXPECT_FLOAT_EQ(prompt->alpha(), 0.7f); // the title screen is hidden: left alone
    title->SetAlpha(1.0f);
    Frames(1);
    // The wave takes its phase from the game clock, not from the moment the title appeared, so the
    // prompt jumps from 0.7 to about 0.51 here.
    EXPECT_NEAR(prompt->alpha(), PingPong01(engine::Time::time() * 0.5f), 1e-5f);
}

// The blinking prompts on the game clock: AlphaPingPong on its own group with a 2 s period, the
// canvas-group one cleared when enabled and then at half speed (4 s).
TEST_F(ScreenComponentsTest, BlinkingGroupsRunOnTheGameClock) {
    engine::CanvasGroup* own = Group("PressAnyKey", 0.3f);
    own->gameObject()->AddComponent<AlphaPingPong>();
    engine::CanvasGroup* slow = Group("Hint", 0.6f);
    engine::GameObject* blinker = engine::GameObject::Create("Blinker");
    // Kept inactive until thisText is set, because the clearing happens on enabling. The group
    // keeps its 0.6 until then.
    blinker->SetActive(false);
    blinker->AddComponent<CanavsGroupAlphaPingPong>()->thisText = slow;
    Eng().RunSeconds(0.5);
    blinker->SetActive(true);
    EXPECT_FLOAT_EQ(slow->alpha(), 0.0f) << "cleared when enabled";
    // The steps add up to clock times near 0.75, 1.25 and 2 s. The fast wave is thus met rising,
    // falling and back at 0, while the slow one climbs through 0.375 and 0.625 to its peak.
    for (double seconds : {0.25, 0.5, 0.75}) {
        Eng().RunSeconds(seconds);
        const float t = engine::Time::time();
        SCOPED_TRACE(t);
        EXPECT_NEAR(own->alpha(), PingPong01(t), 1e-5f);
        EXPECT_NEAR(slow->alpha(), PingPong01(t * 0.5f), 1e-5f);
    }
    // At 3 s the fast wave is at a peak and the slow one half-way down.
    Eng().RunSeconds(3.0 - engine::Time::time());
    EXPECT_NEAR(own->alpha(), 1.0f, 0.02f);
    EXPECT_NEAR(slow->alpha(), 0.5f, 0.02f);
}

// The cinematic overlay: OnFadeIn shows its camera at the main camera and raises the alpha at
// 0.5 per second (2 s), following the camera until OnCrossFade fades it out and hides the camera.
TEST_F(ScreenComponentsTest, CinematicOverlayFadesInFollowingTheCameraAndOutOnCrossFade) {
    engine::GameObject* main = engine::GameObject::Create("Main Camera");
    // The overlay is never handed this camera, so the tag is what marks it as the one to follow.
    main->SetTag("MainCamera");
    main->AddComponent<engine::Camera>();
    main->transform()->SetPosition({1, 2, 3});
    engine::GameObject* overlayCamera = engine::GameObject::Create("FadeCamera");
    overlayCamera->SetActive(false);
    engine::CanvasGroup* group = Group("Overlay", 0.0f);
    auto* overlay = group->gameObject()->AddComponent<FadeOutImageBehaviour>();
    overlay->thisCanvasGroup = group;
    overlay->FadeCamera = overlayCamera;
    // An idle second shows that nothing fades and no camera appears before OnFadeIn is called.
    Eng().RunSeconds(1.0);
    EXPECT_FALSE(overlayCamera->activeSelf());

    overlay->OnFadeIn();
    Eng().RunSeconds(1.0);
    EXPECT_TRUE(overlayCamera->activeSelf());
    EXPECT_EQ(overlayCamera->transform()->position(), engine::Vector3(1, 2, 3));
    EXPECT_NEAR(group->alpha(), 0.5f, 0.02f);
    // Moved in the middle of the fade, so a position copied only once at OnFadeIn would fail the
    // check below.
    main->transform()->SetPosition({4, 5, 6});
    Eng().RunSeconds(1.1);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(overlayCamera->transform()->position(), engine::Vector3(4, 5, 6));
    EXPECT_TRUE(overlay->fadeIn) << "it keeps following until the cross-fade";

    overlay->OnCrossFade();
    Eng().RunSeconds(1.0);
    EXPECT_FALSE(overlay->fadeIn);
    EXPECT_NEAR(group->alpha(), 0.5f, 0.02f);
    EXPECT_TRUE(overlayCamera->activeSelf());
    // With the second before it this makes 2.1 s, just past the 2 s fade. The camera was still
    // shown at half alpha and is hidden only once the alpha has reached 0.
    Eng().RunSeconds(1.1);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(overlay->fadeOut);
    EXPECT_FALSE(overlayCamera->activeSelf());
}

TEST_F(ScreenComponentsTest, WaitForFadeInActivatesLaterAndHideOnAwakeHidesAtOnce) {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->SetActive(false);
    // The waiter sits on an active object of its own, apart from the inactive canvas it opens. Its
    // fields are set after AddComponent, so they must not be needed before the first frame.
    auto* wait = engine::GameObject::Create("Waiter")->AddComponent<WaitForFadeIn>();
    wait->ThisCanvas = canvas;
    wait->Time = 1.5f;
    Eng().RunSeconds(1.4);
    EXPECT_FALSE(canvas->activeSelf());
    Eng().RunSeconds(0.2);
    EXPECT_TRUE(canvas->activeSelf());

    engine::GameObject* hidden = engine::GameObject::Create("Hidden");
    // No frame runs before the check: adding the component to an active object is enough to hide
    // it.
    hidden->AddComponent<HideOnAwake>();
    EXPECT_FALSE(hidden->activeSelf());
}

TEST_F(ScreenComponentsTest, CarriedSoundFadesOutThenGoes) {
    engine::GameObject* carrier = engine::GameObject::Create("Carrier");
    auto* script = carrier->AddComponent<DontDestroyOnLoadScript>();
    engine::GameObject* loud = engine::GameObject::Create("Loud");
    loud->transform()->SetParent(carrier->transform());
    loud->AddComponent<engine::AudioSource>()->volume = 1.0f;
    engine::GameObject* quiet = engine::GameObject::Create("Quiet");
    quiet->transform()->SetParent(carrier->transform());
    quiet->AddComponent<engine::AudioSource>()->volume = 0.25f;
    // The children were attached after the script, and by the end of this frame it must have found
    // both of their sources.
    Frames(1);
    ASSERT_EQ(script->audioSources.size(), 2u);
    // The Ref turns false once the object is destroyed, whereas the raw pointer could not be
    // tested after that.
    engine::Ref<engine::GameObject> alive(carrier);
    script->FadeOut = true;
    Eng().RunSeconds(0.6); // 0.5 per second: the quiet one is gone
    EXPECT_EQ(engine::GameObject::Find("Carrier/Quiet"), nullptr);
    EXPECT_TRUE(alive);
    // The loud source needs 1 / 0.5 = 2 s, and 2.1 s have now passed. The carrier outlived the
    // quiet child and goes only after the loud one has faded as well.
    Eng().RunSeconds(1.5);
    EXPECT_FALSE(alive);
}

} // namespace
} // namespace brisal::test
