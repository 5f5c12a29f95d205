// The tutorial prompts: the finish of prompts 1 and 2 under each control scheme, the fades of all
// four, the blink, and the saved completion.

#include "core/menus/TutorialController.h"
#include "characters/hub/CharactersManager.h"
#include "characters/input/ControllerManager.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "tests/support/EngineFixture.h"
#include "tests/core/save/SaveStoreFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputModule.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace brisal::test {
namespace {

// Sets up what a tutorial needs around it: a tagged main camera, the hub that holds the control
// scheme, the controller manager and a fake file system for the save store. Tests set the scheme
// on the hub, feed raw input to the input module and step frames, then read State, which is the
// number of the active prompt or -1 for none.
class TutorialControllerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SerializerAPI::SetFileSystemForTests(&files_);
        engine::Platform::SetPersistentDataPath(kSaveRoot.string());
        camera_ = engine::GameObject::Create("Main Camera");
        // The camera is found by this tag, and the scheme test expects the tutorial's canvas to be
        // given that same main camera.
        camera_->SetTag("MainCamera");
        camera_->AddComponent<engine::Camera>();
        hub_ = engine::GameObject::Create("Characters")->AddComponent<CharactersManager>();
        engine::GameObject::Create("Controller")->AddComponent<ControllerManager>();
    }

    /// A tutorial at `position` with its canvas and four prompts at opacity 0.
    TutorialController* MakeTutorial(const engine::Vector3& position = {4, 0, 2}) {
        engine::GameObject* object = engine::GameObject::Create("Tutorial");
        object->transform()->SetPosition(position);
        // The object stays inactive while it is wired, so the controller starts with its canvas
        // and four prompts already in place.
        object->SetActive(false);
        auto* tutorial = object->AddComponent<TutorialController>();
        tutorial->ThisCanvas = object->AddComponent<engine::Canvas>();
        // Pointers to the fields themselves, so the loop assigns the tutorial's own references and
        // not copies of them.
        std::array<engine::Ref<engine::Image>*, 4> images = {
            &tutorial->Tutorial1Image, &tutorial->Tutorial2Image, &tutorial->Tutorial3Image,
            &tutorial->Tutorial4Image};
        for (size_t i = 0; i < images.size(); ++i) {
            engine::GameObject* prompt = engine::GameObject::Create("Prompt" + std::to_string(i + 1));
            prompt->transform()->SetParent(object->transform());
            *images[i] = prompt->AddComponent<engine::Image>();
            prompt->AddComponent<engine::CanvasGroup>()->SetAlpha(0);
        }
        object->SetActive(true);
        return tutorial;
    }
    // Gives null once the prompt is destroyed. The tests use the result unchecked, so they call
    // this just while the prompt still exists.
    static engine::CanvasGroup* Group(const engine::Ref<engine::Image>& image) {
        return image ? image->GetComponent<engine::CanvasGroup>() : nullptr;
    }
    static engine::InputModule& Input() { return engine::InputModule::Current(); }
    // Adding one half before the cast rounds to the nearest frame. Without it, a product that
    // lands slightly under 57 would run 56 frames.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    FakeFileSystem files_;
    // Declared after files_ and so destroyed before it, while the fake file system is still alive.
    // Keep this order.
    SaveStoreReset reset_;
    engine::GameObject* camera_ = nullptr;
    CharactersManager* hub_ = nullptr;
};

// The inputs of one scheme, used in the order of the fields. An ignored input must leave State as
// it is, and the finishing one must move it on by the next frame.
struct SchemeCase {
    E_ControlScheme scheme;
    std::function<void(engine::InputModule&)> ignoredByPrompt1;
    std::function<void(engine::InputModule&)> finishPrompt1;
    std::function<void(engine::InputModule&)> ignoredByPrompt2;
    std::function<void(engine::InputModule&)> finishPrompt2;
};

// Brings buttons and sticks back to neutral. Input persists between frames, so a held button or
// tilted stick would otherwise carry over into the next prompt or the next scheme.
void Rest(engine::InputModule& in) {
    in.ReleaseMouseButton(0);
    in.ReleaseMouseButton(1);
    in.SetStick(true, {0, 0});
    in.SetStick(false, {0, 0});
}

// Takes each scheme through prompts 1 and 2 on a tutorial of its own. Finishing prompt 1 moves
// State straight to 2, and finishing prompt 2 sets it to -1, since prompt 3 does not follow by
// itself.
TEST_F(TutorialControllerTest, LookAndMovePromptsFinishOnTheInputOfTheScheme) {
    const std::vector<SchemeCase> cases = {
        {E_ControlScheme::Mouse,
         [](engine::InputModule& in) { in.PressMouseButton(0); }, // a press alone does not finish it
         [](engine::InputModule& in) { in.ReleaseMouseButton(0); },
         [](engine::InputModule& in) {
             in.SetStick(true, {0.9f, 0});
         },
         [](engine::InputModule& in) { in.PressMouseButton(0); }},
        {E_ControlScheme::Keyboard, [](engine::InputModule& in) { in.PressMouseButton(0); },
         [](engine::InputModule& in) { in.PressMouseButton(1); },
         [](engine::InputModule& in) {
             // The limit applies to each axis and not to the length of the tilt: this one is about
             // 0.71 long and still does not count.
             in.SetStick(true, {0.5f, -0.5f});
         }, // exactly 0.5 is not beyond
         [](engine::InputModule& in) {
             in.SetStick(true, {0.51f, 0});
         }},
        {E_ControlScheme::Controller,
         [](engine::InputModule& in) {
             in.SetStick(false, {0.5f, 0.4f});
         },
         [](engine::InputModule& in) {
             in.SetStick(false, {0, 0.6f});
         },
         [](engine::InputModule& in) { in.PressMouseButton(0); },
         [](engine::InputModule& in) {
             // A negative tilt counts as much as a positive one, so the size of the axis value is
             // what matters.
             in.SetStick(true, {0, -0.7f});
         }},
    };
    float x = 0;
    for (const SchemeCase& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.scheme));
        hub_->CurrentControlScheme = c.scheme;
        TutorialController* tutorial = MakeTutorial({x += 10, 0, 0});
        Frames(1);
        tutorial->OnTutorial1(true);
        EXPECT_EQ(tutorial->ThisCanvas->worldCamera.Get(), engine::Camera::main());
        Seconds(1.2f);
        EXPECT_FLOAT_EQ(Group(tutorial->Tutorial1Image)->alpha(), 1.0f);

        c.ignoredByPrompt1(Input());
        Frames(2);
        EXPECT_EQ(tutorial->State, 1);
        // There is no rest before this step, because under the mouse scheme the finishing input is
        // the release of the button pressed just above.
        c.finishPrompt1(Input());
        Frames(1);
        EXPECT_EQ(tutorial->State, 2);
        Rest(Input());
        Seconds(1.2f);
        EXPECT_FALSE(tutorial->Tutorial1Image) << "a hidden prompt is destroyed";
        EXPECT_FLOAT_EQ(Group(tutorial->Tutorial2Image)->alpha(), 1.0f);

        c.ignoredByPrompt2(Input());
        Frames(2);
        EXPECT_EQ(tutorial->State, 2);
        // Here the ignored input is taken back first and a frame passes, so the finishing input
        // starts from neutral and is alone in moving State.
        Rest(Input());
        Frames(1);
        c.finishPrompt2(Input());
        Frames(1);
        EXPECT_EQ(tutorial->State, -1);
        Rest(Input());
        Seconds(1.2f);
        EXPECT_FALSE(tutorial->Tutorial2Image);
        EXPECT_TRUE(tutorial->Tutorial3Image) << "prompts 3 and 4 wait for their story moments";
    }
}

// After half a second the alpha is about half way, so the fade-out at the same speed needs about
// 0.5 s and is over within 0.6 s. Each case holds its own copy of the image reference, so it turns
// false because the object is gone and not just because the tutorial dropped its field.
TEST_F(TutorialControllerTest, HidingAPromptDuringItsFadeInStillTakesItAway) {
    TutorialController* tutorial = MakeTutorial();
    Frames(1);
    struct Case {
        int prompt;
        std::function<void(bool)> toggle;
        engine::Ref<engine::Image> image;
    };
    const std::vector<Case> cases = {
        {1, [&](bool v) { tutorial->OnTutorial1(v); }, tutorial->Tutorial1Image},
        {2, [&](bool v) { tutorial->OnTutorial2(v); }, tutorial->Tutorial2Image},
        {3, [&](bool v) { tutorial->OnTutorial3(v); }, tutorial->Tutorial3Image},
        {4, [&](bool v) { tutorial->OnTutorial4(v); }, tutorial->Tutorial4Image},
    };
    hub_->CurrentControlScheme = E_ControlScheme::Controller; // no stick: prompts 1 and 2 wait
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        c.toggle(true);
        EXPECT_EQ(tutorial->State, c.prompt);
        Seconds(0.5f);
        c.toggle(false);
        EXPECT_EQ(tutorial->State, -1);
        Seconds(0.6f);
        EXPECT_FALSE(c.image) << "the fade-out reached 0 and removed the prompt";
        c.toggle(true); // a prompt once hidden never shows again
        EXPECT_EQ(tutorial->State, -1);
    }
}

TEST_F(TutorialControllerTest, HidingTheLastPromptSavesTheTutorialAndRemovesIt) {
    TutorialController* tutorial = MakeTutorial();
    // Taken while the tutorial still exists, because the key is needed after it has removed
    // itself.
    const std::string key = UniqueID::GetUniqueString(tutorial);
    engine::Ref<TutorialController> ref(tutorial);
    Frames(1);
    tutorial->OnTutorial3(true);
    Seconds(1);
    tutorial->OnTutorial3(false);
    tutorial->OnTutorial4(true);
    Seconds(1);
    tutorial->OnTutorial4(false);
    Seconds(0.9f);
    EXPECT_TRUE(ref);
    EXPECT_FALSE(Serializer::OnLoadBool(key));
    Seconds(0.2f);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Serializer::OnLoadBool(key));

    // On the next load the saved tutorial removes itself at its first frame.
    engine::Ref<TutorialController> again(MakeTutorial());
    Frames(2);
    EXPECT_FALSE(again);
}

// Showing a prompt whose image is not set must leave State at -1. Otherwise the tutorial would
// count a prompt as active that nobody can see.
TEST_F(TutorialControllerTest, MissingPromptIsSkipped) {
    TutorialController* tutorial = MakeTutorial();
    tutorial->Tutorial3Image.Reset();
    Frames(1);
    tutorial->OnTutorial3(true);
    EXPECT_EQ(tutorial->State, -1);
    tutorial->OnTutorial3(false);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

// The blink runs although no prompt was ever shown. The checks lie around the two flips: off at
// 0.4 s and on at 0.5 s, then still on about 0.95 s later and off again 0.1 s after that.
TEST_F(TutorialControllerTest, PromptsBlinkBetweenTheirSixthOnAndOffFrames) {
    TutorialController* tutorial = MakeTutorial();
    std::vector<std::shared_ptr<engine::Sprite>> on, off;
    for (int i = 0; i < 6; ++i) {
        // Each sprite is a separate object, so comparing pointers tells exactly which frame of
        // which list is in use.
        on.push_back(std::make_shared<engine::Sprite>());
        off.push_back(std::make_shared<engine::Sprite>());
    }
    tutorial->Tutorial2_MoveAround = on;
    tutorial->Tutorial2_MoveAroundOff = off;
    Frames(1);
    EXPECT_EQ(tutorial->Tutorial2Image->sprite, off[5]) << "the first flip is at the first frame";
    Seconds(0.4f);
    EXPECT_EQ(tutorial->Tutorial2Image->sprite, off[5]);
    Seconds(0.1f);
    EXPECT_EQ(tutorial->Tutorial2Image->sprite, on[5]) << "off for 0.45 s";
    Seconds(0.95f);
    EXPECT_EQ(tutorial->Tutorial2Image->sprite, on[5]);
    Seconds(0.1f);
    EXPECT_EQ(tutorial->Tutorial2Image->sprite, off[5]) << "on for 1 s";
    EXPECT_FALSE(tutorial->Tutorial1Image->sprite) << "a prompt without frames keeps its sprite";
}

} // namespace
} // namespace brisal::test
