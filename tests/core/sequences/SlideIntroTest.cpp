// The slide intro: the sequencer and its single ending, the veil, the per-slide timer, the slide
// scripts and the narration queue with its subtitles.

#include "tests/core/sequences/SequencesFixture.h"

#include "core/sequences/AddNarration.h"
#include "core/sequences/AudioManagerIntro.h"
#include "core/sequences/CrossFade.h"
#include "core/sequences/Scene1Script.h"
#include "core/sequences/Scene3Script.h"
#include "core/sequences/SceneLength.h"
#include "core/sequences/SceneManagerIntro.h"
#include "core/sound/SwitchMusic.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace brisal::test {
namespace {

using engine::LogLevel;

// Drives the slide intro through simulated frames and checks what reaches the screen, the voice
// and the log. The base fixture builds slides and a veil. The two fixtures derived from it add
// poses with mesh fades, or a narration object with its subtitles. Tests wire the components
// through their public fields, mostly run a frame so that these can start, then advance the clock
// and compare. The sequencer and the veil act on each other: a slide's timer sets the veil moving,
// and the veil's fades change the slide or end the intro. The engine world and `log_` are shared
// by a whole test, so tests with several rows rebuild both between rows.
class SlideIntroTest : public SequencesTest {
protected:
    /// `count` inactive slides, each with a camera child.
    SceneManagerIntro* MakeSequencer(int count) {
        auto* sequencer = engine::GameObject::Create("Intro")->AddComponent<SceneManagerIntro>();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* slide = engine::GameObject::Create("Slide" + std::to_string(i));
            engine::GameObject* camera = engine::GameObject::Create("Camera");
            // The camera is the slide's only child, so it has index 0. The cross-fade test relies
            // on that when it calls GetChild(0).
            camera->transform()->SetParent(slide->transform(), false);
            camera->AddComponent<engine::Camera>()->SetEnabled(false);
            slide->SetActive(false);
            sequencer->Scenes.emplace_back(slide);
        }
        return sequencer;
    }
    // The veil and its CrossFade component sit on separate objects, because the fade moves the
    // veil under a slide's camera. The component must not be dragged into a slide that may be
    // inactive.
    CrossFade* MakeVeil() {
        engine::GameObject* veil = engine::GameObject::Create("Veil");
        auto* renderer = veil->AddComponent<engine::MeshRenderer>();
        auto material = std::make_shared<engine::Material>();
        material->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f)); // open
        renderer->SetSharedMaterial(material);
        auto* fade = engine::GameObject::Create("CrossFade")->AddComponent<CrossFade>();
        fade->CrossfadeObject = veil;
        return fade;
    }
    // One digit per slide in the order of `Scenes`: "010" means that only the middle one of three
    // is switched on. Two slides showing at once would therefore fail the comparison as well.
    std::string ActiveSlides(const SceneManagerIntro* s) const {
        std::string out;
        for (const auto& slide : s->Scenes)
            out += slide->activeSelf() ? '1' : '0';
        return out;
    }
    /// Requests that reached the game flow, whether it acted on them or refused them.
    int NextLevelRequests() const {
        return log_.Count(LogLevel::Info, "OnLoadNextLevel()") +
               log_.Count(LogLevel::Warning, "OnLoadNextLevel()") +
               log_.Count(LogLevel::Error, "OnLoadNextLevel()");
    }
};

// `currentScene` runs one ahead of the slide on show: slide 2 is up when it reads 3. The fourth
// call finds no slide, still raises it to 4 and starts the final fade.
TEST_F(SlideIntroTest, NextSceneWalksTheSlidesThenFadesOut) {
    SceneManagerIntro* s = MakeSequencer(3);
    CrossFade* veil = MakeVeil();
    Frames(1);
    s->NextScene();
    EXPECT_EQ(ActiveSlides(s), "100");
    s->NextScene();
    EXPECT_EQ(ActiveSlides(s), "010");
    s->NextScene();
    EXPECT_EQ(ActiveSlides(s), "001");
    EXPECT_EQ(s->currentScene, 3);
    s->NextScene(); // past the last: the final fade closes the veil
    Eng().RunSeconds(0.2);
    EXPECT_GE(veil->Alpha(), 1.0f);
    EXPECT_EQ(s->currentScene, 4);
}

// The first frame, the skip button and the final fade each end the intro; the game flow hears it
// once, so the saved progression moves by one region only.
TEST_F(SlideIntroTest, EndOfTheIntroRunsOnce) {
    // Starting at the Introduction, one advance lands on Meadows. A second would show both in the
    // request count and in the region reached.
    GameManager* manager = GameFlow(ProgressionState::Introduction);
    SceneManagerIntro* s = MakeSequencer(1);
    CrossFade* veil = MakeVeil();
    engine::GameObject* narration = engine::GameObject::Create("Narration");
    auto* voice = narration->AddComponent<engine::AudioSource>();
    narration->AddComponent<AudioManagerIntro>()->ThisAudio = voice;
    Frames(1);
    // The intro is over after a single frame here, so the skip and the fade-out below arrive as
    // second and third endings.
    EXPECT_TRUE(s->IsFinished());
    // The skip has to silence the voice even though the intro has already finished, so that step
    // must not depend on being the first ending.
    s->SkipIntro();
    EXPECT_FALSE(voice->enabled()) << "the skip silences the narration";
    veil->StartFadeOut();
    // Lets the veil close completely, so that its own attempt to end the intro has happened before
    // the requests are counted.
    Eng().RunSeconds(0.3);

    EXPECT_EQ(NextLevelRequests(), 1);
    EXPECT_EQ(manager->CurrentProgressionState, ProgressionState::Meadows);
    // The stored value is checked apart from the one in memory, since progress has to survive a
    // restart.
    EXPECT_EQ(Serializer::OnLoadInt("CurrentGameState"), static_cast<int>(ProgressionState::Meadows));
}

TEST_F(SlideIntroTest, NoSlidesIsLoggedAndEndsTheIntro) {
    SceneManagerIntro* s = MakeSequencer(0);
    CrossFade* veil = MakeVeil();
    Frames(1);
    s->NextScene();
    Eng().RunSeconds(0.2);
    // Exactly one error, although both the first frame and the explicit NextScene() ran with the
    // empty list.
    EXPECT_EQ(log_.Count(LogLevel::Error, "'Scenes' is empty"), 1);
    EXPECT_GE(veil->Alpha(), 1.0f);
}

// A slide waits its length in whole seconds (2.5 waits 3 s); 0 moves on as soon as it shows.
TEST_F(SlideIntroTest, SlideLengthRoundsUpToWholeSeconds) {
    // The 2.0 row separates rounding up from adding a second: 2.5 becomes 3, but 2.0 must stay 2.
    for (auto [length, expected] : {std::pair{0.0f, 0.0}, std::pair{2.5f, 3.0}, std::pair{2.0f, 2.0}}) {
        SCOPED_TRACE(length);
        // GoogleTest calls SetUp and TearDown once around the whole test body, so each row does it
        // by hand. Otherwise the previous row's sequencer, veil and clock would leak into the
        // next.
        TearDown();
        SetUp();
        SceneManagerIntro* s = MakeSequencer(2);
        auto* timer = s->Scenes[0]->AddComponent<SceneLength>();
        timer->SceneLengthFloat = length;
        CrossFade* veil = MakeVeil();
        // A fast fade, so that the veil's first step follows the end of the wait closely enough
        // for the 0.05 s tolerance.
        veil->CrossFadeSpeed = 0.5f;
        Frames(1);
        const double shown = engine::Time::timeAsDouble();
        s->NextScene(); // shows slide 0; its timer starts
        // The end of the wait is seen from outside, as the first frame in which the veil is no
        // longer fully open. The limit of 600 frames turns a timer that never fires into a failure
        // instead of a hang.
        ASSERT_TRUE(Eng().RunUntil([&] { return veil->Alpha() > 0.0f; }, 600));
        EXPECT_NEAR(engine::Time::timeAsDouble() - shown, expected, 0.05);
    }
}

// The cross-fade closes the veil, moves it in front of the next slide's camera, shows that slide
// and opens again.
TEST_F(SlideIntroTest, CrossFadeMovesTheVeilToTheNextSlide) {
    SceneManagerIntro* s = MakeSequencer(2);
    CrossFade* veil = MakeVeil();
    veil->WaitBetweenCrossFade = 0.1f;
    Frames(1);
    s->NextScene();
    veil->StartCrossFade();
    Eng().RunSeconds(0.5);
    EXPECT_EQ(ActiveSlides(s), "01");
    engine::Transform* camera = s->Scenes[1]->transform()->GetChild(0);
    EXPECT_EQ(veil->CrossfadeObject->transform()->parent(), camera);
    // The position is local to the camera: 2 units along its own z axis, wherever the slide stands
    // in the world.
    EXPECT_EQ(veil->CrossfadeObject->transform()->localPosition(), engine::Vector3(0.0f, 0.0f, 2.0f));
    EXPECT_LE(veil->Alpha(), 0.0f);
}

TEST_F(SlideIntroTest, FirstSlideEventsFireOnceOnTheClock) {
    auto* script = engine::GameObject::Create("Scene1")->AddComponent<Scene1Script>();
    script->TriggerEyes = 0.5f;
    script->SpiderLeg = 3.0f;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* eye = engine::GameObject::Create("Eye" + std::to_string(i));
        eye->SetActive(false);
        script->SpiderEyes.emplace_back(eye);
    }
    engine::GameObject* leg = engine::GameObject::Create("DeathLeg");
    leg->SetActive(false);
    script->DeathLeg = leg;
    engine::GameObject* ambience = engine::GameObject::Create("Ambiance");
    ambience->SetActive(false);
    script->AmbianceSFX = ambience;
    Frames(1);
    EXPECT_TRUE(ambience->activeSelf());

    // Eyes trigger at 0.5 s and then wait at least another 0.5 s, so none can be open at 0.55 s.
    Eng().RunSeconds(0.55);
    EXPECT_FALSE(script->SpiderEyes[1]->activeSelf()) << "each eye waits 0.5 to 0.8 s";
    // Now at about 2.35 s. Even if the two waits run one after the other, the eyes are open by 0.5
    // + 0.8 + 0.8 = 2.1 s, while the strike at 3.0 s is still ahead.
    Eng().RunSeconds(1.8);
    EXPECT_TRUE(script->SpiderEyes[1]->activeSelf());
    EXPECT_TRUE(script->SpiderEyes[2]->activeSelf());
    EXPECT_FALSE(script->SpiderEyes[0]->activeSelf()) << "eye 0 waits for the strike";
    EXPECT_FALSE(leg->activeSelf());
    ASSERT_TRUE(Eng().RunUntil([&] { return leg->activeSelf(); }, 120));
    // The small margin allows for rounding in a clock summed up as floats.
    EXPECT_GE(script->Time, 3.0f - 1e-4f);
    EXPECT_TRUE(script->SpiderEyes[0]->activeSelf());
    // Hiding the leg by hand makes a repeat visible: if the strike fired again, the leg would come
    // back on.
    leg->SetActive(false);
    Eng().RunSeconds(0.5);
    EXPECT_FALSE(leg->activeSelf()) << "fired once";
}

// The veil's fade-in: in the intro it waits 2 s, shows the first slide, opens and, after the wait
// between slides, starts closing for the next one; elsewhere it only opens and says so.
TEST_F(SlideIntroTest, FadeInOpensTheVeilAndInTheIntroShowsTheFirstSlide) {
    for (bool intro : {true, false}) {
        SCOPED_TRACE(intro ? "intro" : "elsewhere");
        TearDown();
        SetUp();
        SceneManagerIntro* s = MakeSequencer(2);
        CrossFade* veil = MakeVeil();
        veil->IntroScene = intro;
        veil->CrossFadeSpeed = 0.25f; // four steps of 0.01 s
        veil->WaitBetweenCrossFade = 0.5f;
        auto* renderer = veil->CrossfadeObject->GetComponent<engine::MeshRenderer>();
        // MakeVeil() hands out an open veil, which would leave a fade-in nothing to do.
        renderer->material()->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f)); // closed
        Frames(1);
        veil->StartFadeIn();
        if (intro) {
            Eng().RunSeconds(1.9);
            EXPECT_EQ(ActiveSlides(s), "00") << "the first slide waits 2 s";
            EXPECT_FLOAT_EQ(veil->Alpha(), 1.0f);
        }
        // In the intro this reaches 2.2 s, past the 2 s wait and the 0.04 s of opening. Elsewhere
        // there is no wait, so 0.2 s from the start is enough.
        Eng().RunSeconds(intro ? 0.3 : 0.2);
        EXPECT_LE(veil->Alpha(), 0.0f);
        EXPECT_EQ(ActiveSlides(s), intro ? "10" : "00");
        EXPECT_EQ(veil->FadeInComplete, !intro);
        // In the intro the veil is open at about 2.04 s and waits 0.5 s, so closing begins near
        // 2.54 s and is under way by 2.7 s.
        Eng().RunSeconds(0.5);
        if (intro)
            EXPECT_GT(veil->Alpha(), 0.0f) << "the cross-fade to the next slide has begun";
        else
            EXPECT_LE(veil->Alpha(), 0.0f);
    }
}

// Stand-ins for the light-reactive mesh fades, which the slide script reaches by type name; they
// are registered only when the game has no such types.
class FadeInStandIn : public engine::Behaviour {
    ENGINE_COMPONENT(FadeInStandIn, engine::Behaviour)
};
class FadeOutStandIn : public engine::Behaviour {
    ENGINE_COMPONENT(FadeOutStandIn, engine::Behaviour)
};
// Defined by hand so that the type carries the name "FadeIn", which scripts look up, and not the
// name of the C++ class. The local static makes the declaration run once, on first use.
const engine::TypeInfo& FadeInStandIn::StaticType() {
    static const engine::TypeInfo& type =
        engine::TypeInfo::Declare<FadeInStandIn, engine::Behaviour>("FadeIn");
    return type;
}
const engine::TypeInfo& FadeOutStandIn::StaticType() {
    static const engine::TypeInfo& type =
        engine::TypeInfo::Declare<FadeOutStandIn, engine::Behaviour>("FadeOut");
    return type;
}
// Returns the type known under `name`, registering `standIn` only if the lookup fails. Later calls
// then find the registered one, so several poses can share it. `name` must match the name
// `standIn` was declared with, or each call would register it again.
const engine::TypeInfo& MeshFadeType(const char* name, const engine::TypeInfo& standIn) {
    if (const engine::TypeInfo* type = engine::TypeInfo::Find(name))
        return *type;
    engine::TypeInfo::Register(standIn);
    return standIn;
}

class Scene3ScriptTest : public SlideIntroTest {
protected:
    /// An inactive pose with both mesh fades, the fade-in on.
    engine::GameObject* Pose(const std::string& name) {
        engine::GameObject* pose = engine::GameObject::Create(name);
        pose->AddComponent(MeshFadeType("FadeIn", FadeInStandIn::StaticType()));
        // Only the fade-in starts enabled, so a pose reads "in" as soon as it is shown, until the
        // script swaps the two.
        pose->AddComponent(MeshFadeType("FadeOut", FadeOutStandIn::StaticType()))->SetEnabled(false);
        pose->SetActive(false);
        return pose;
    }
    /// "in", "out", or "?" for the state of a pose's two fades.
    static std::string Fading(engine::GameObject* pose) {
        // The lookup is dereferenced unchecked, so Pose() must have run first to make sure both
        // names are registered.
        bool in = pose->GetComponent(*engine::TypeInfo::Find("FadeIn"))->enabled();
        bool out = pose->GetComponent(*engine::TypeInfo::Find("FadeOut"))->enabled();
        return in && !out ? "in" : out && !in ? "out" : "?";
    }
};

// On the slide's 0.1 s clock: the music hand-over and the first pose, then the poses fade into one
// another; each event once.
TEST_F(Scene3ScriptTest, PosesAndTheMusicHandOverFollowTheClock) {
    engine::GameObject* slide = engine::GameObject::Create("Scene3");
    auto* music = slide->AddComponent<SwitchMusic>();
    music->Audio1 = slide->AddComponent<engine::AudioSource>();
    music->Audio1->playOnAwake = false;
    music->Audio1->volume = 0.5f;
    engine::GameObject* other = engine::GameObject::Create("NextMusic");
    music->Audio2 = other->AddComponent<engine::AudioSource>();
    music->Audio2->playOnAwake = false;
    music->Audio2->volume = 0.0f;
    auto* script = slide->AddComponent<Scene3Script>();
    // The triggers lie midway between ticks of the 0.1 s clock, so float rounding cannot decide
    // which tick fires them: 0.45 is first passed when the clock reads 0.5.
    script->Reduze1Trigger = 0.45f;
    script->Reduze2Trigger = 0.95f;
    script->Reduze3Trigger = 1.45f;
    script->Reduze4Trigger = 1.95f;
    script->BrokenRovuza = engine::GameObject::Create("BrokenRovuza");
    engine::GameObject* reduze[] = {Pose("Reduze1"), Pose("Reduze2"), Pose("Reduze3")};
    script->Reduze1 = reduze[0];
    script->Reduze2 = reduze[1];
    script->Reduze3 = reduze[2];
    auto poses = [&] {
        std::string out;
        for (engine::GameObject* pose : reduze)
            out += pose->activeSelf() ? Fading(pose) + " " : "- ";
        return out + (script->BrokenRovuza->activeSelf() ? "broken" : "mended");
    };

    // The script reads its clock in the frame after the clock steps.
    auto at = [&](float clock) {
        // The margin of 1e-3 absorbs rounding in the summed clock. A failed ASSERT leaves only
        // this lambda, so the checks after the call still run.
        ASSERT_TRUE(Eng().RunUntil([&] { return script->Time >= clock - 1e-3f; }, 600));
        Frames(1);
    };
    at(0.4f);
    EXPECT_EQ(poses(), "- - - broken");
    EXPECT_FLOAT_EQ(music->Audio1->volume, 0.5f) << "no hand-over yet";
    at(0.5f);
    EXPECT_EQ(poses(), "in - - broken");
    at(1.0f);
    EXPECT_EQ(poses(), "out in - mended");
    at(1.5f);
    EXPECT_EQ(poses(), "out out in mended");
    // The second pose is used twice: it faded out at 1.5 and comes back in here while the third
    // fades out.
    at(2.0f);
    EXPECT_EQ(poses(), "out in out mended");

    // One hand-over: 0.01 per 0.1 s step since the clock read 0.5, not twice that.
    at(3.0f);
    // From 0.5 to 3.0 there are 25 steps, so the volume should be 0.5 - 0.25 = 0.25, give or take
    // a step and a half. A hand-over started twice would have brought it down to 0.
    EXPECT_NEAR(music->Audio1->volume, 0.5f - 0.01f * 25.0f, 0.015f);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(Scene3ScriptTest, AMissingHandOverIsReported) {
    auto* script = engine::GameObject::Create("Scene3")->AddComponent<Scene3Script>();
    // Pushes the later events out of reach, because this slide has no poses assigned and only the
    // missing music switch is of interest.
    script->Reduze2Trigger = script->Reduze3Trigger = script->Reduze4Trigger = 100.0f;
    Frames(2);
    EXPECT_EQ(log_.Count(LogLevel::Error, "SwitchAudio"), 1);
}

class NarrationTest : public SlideIntroTest {
protected:
    void SetUp() override {
        // The base goes first, since the objects below need the engine world it sets up.
        SlideIntroTest::SetUp();
        engine::GameObject* object = engine::GameObject::Create("Narration");
        voice = object->AddComponent<engine::AudioSource>();
        // Keeps the source quiet until the queue starts it, so any playing seen in a test comes
        // from the narration code.
        voice->playOnAwake = false;
        intro = object->AddComponent<AudioManagerIntro>();
        intro->ThisAudio = voice;
        engine::GameObject* subtitles = engine::GameObject::Create("Subtitles");
        // The group and the text share one object, so hiding the group's object takes the text off
        // the screen too.
        intro->ThisSubtitlesCanvasGroup = subtitles->AddComponent<engine::CanvasGroup>();
        intro->ThisSubtitlesCanvasGroup->SetAlpha(0.0f);
        intro->ThisNarration = subtitles->AddComponent<engine::Text>();
    }
    engine::AudioSource* voice = nullptr;
    AudioManagerIntro* intro = nullptr;
};

// Three clips play in order; each starts within a physics step of the one before ending.
TEST_F(NarrationTest, QueuePlaysInOrderWithoutGaps) {
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    for (int i = 0; i < 3; ++i)
        clips.push_back(engine::AudioClip::Create("Voice" + std::to_string(i), 0.5));
    Frames(1);
    intro->AddNarratorAudio(clips);

    std::vector<std::string> started;
    double silent = 0, longestGap = 0;
    for (int frame = 0; frame < 180; ++frame) {
        Frames(1);
        if (voice->isPlaying()) {
            // Silence is judged only when the voice plays again, so the quiet after the last clip
            // never counts as a gap.
            longestGap = std::max(longestGap, silent);
            silent = 0;
            // A clip spans many frames but is noted only when the name changes, so the list holds
            // the order of starts.
            if (started.empty() || started.back() != voice->clip->name())
                started.push_back(voice->clip->name());
        } else if (!started.empty()) {
            silent += engine::Time::deltaTime();
        }
    }
    EXPECT_EQ(started, (std::vector<std::string>{"Voice0", "Voice1", "Voice2"}));
    EXPECT_LE(longestGap, engine::Time::fixedDeltaTime() + 1e-4);
}

TEST_F(NarrationTest, NarrationIsQueuedAfterItsWait) {
    engine::GameObject* slide = engine::GameObject::Create("Slide");
    // The slide is inactive before the component is added, so the wait runs from SetActive(true)
    // and not from the frame in between. The checks at 0.9 s and 1.1 s bracket the 1 s wait, and
    // the 2 s clip is still playing at the second.
    slide->SetActive(false);
    auto* add = slide->AddComponent<AddNarration>();
    add->WaitTime = 1.0f;
    add->AudioClips = {engine::AudioClip::Create("Voice", 2.0)};
    Frames(1);
    slide->SetActive(true);
    Eng().RunSeconds(0.9);
    EXPECT_FALSE(voice->isPlaying());
    Eng().RunSeconds(0.2);
    EXPECT_TRUE(voice->isPlaying());
}

// The lines share the clip's length equally; the group rises while the voice plays and falls
// after.
TEST_F(NarrationTest, SubtitleLinesShareTheClip) {
    // Three lines over 3 s get 1 s each. The samples at 0.5, 1.5 and 2.5 s fall mid-line, so a
    // frame of delay cannot change the result.
    auto clip = engine::AudioClip::Create("Voice", 3.0);
    intro->ThisSubtitles = {SubtitleInfo{clip, {"one", "two", "three"}}};
    Frames(1);
    intro->AddNarratorAudio({clip});
    Eng().RunSeconds(0.5);
    EXPECT_EQ(intro->ThisNarration->text, "one");
    Eng().RunSeconds(1.0);
    EXPECT_EQ(intro->ThisNarration->text, "two");
    Eng().RunSeconds(1.0);
    EXPECT_EQ(intro->ThisNarration->text, "three");
    EXPECT_NEAR(intro->ThisSubtitlesCanvasGroup->alpha(), 1.0f, 0.05f) << "2 s to rise";
    // This reaches 4.0 s: the clip's 3 s plus the 1 s fall.
    Eng().RunSeconds(1.5);
    EXPECT_FALSE(intro->ThisSubtitlesCanvasGroup->gameObject()->activeSelf()) << "1 s to fall, then hidden";
}

TEST_F(NarrationTest, ClipOfLengthZeroIsLoggedOnceAndSkipped) {
    auto empty = engine::AudioClip::Create("Empty", 0.0);
    auto clip = engine::AudioClip::Create("Voice", 1.0);
    intro->ThisSubtitles = {SubtitleInfo{empty, {"never"}}, SubtitleInfo{clip, {"shown"}}};
    intro->ThisNarration->text = "";
    Frames(1);
    // The clip is put on the source directly, bypassing the queue, and looped so that it can stay
    // current over several frames. Five frames with a single error show that the report is not
    // repeated each frame.
    voice->clip = empty;
    voice->loop = true;
    voice->Play();
    Frames(5);
    voice->Stop();
    EXPECT_EQ(log_.Count(LogLevel::Error, "has length 0"), 1);
    EXPECT_EQ(intro->ThisNarration->text, "");
}

} // namespace
} // namespace brisal::test
