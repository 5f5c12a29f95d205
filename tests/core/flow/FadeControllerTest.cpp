// The black cover: its timing, its callbacks (run once, never lost when a later request replaces
// them but run only at their own target, kept when stored from inside a callback) and the loader
// holding its scene change through a fade to the game in its window.

#include "tests/core/flow/FlowFixture.h"

#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "creature/assembly/CreatureController.h"

#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/core/LifeCycle.h"
#include "engine/scene/SceneLoader.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brisal::test {
namespace {

class FadeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* object = engine::GameObject::Create("Cover");
        object->SetActive(false);
        group_ = object->AddComponent<engine::CanvasGroup>();
        fade_ = object->AddComponent<FadeController>();
        fade_->thisCanvasGroup = group_;
        object->SetActive(true);
        fade_->OnFadeToGame(0.0f); // settle to clear; the start-up routine is checked on its own
        Frames(2);
        fade_->StopAllCoroutines();
    }
    /// A callback that notes its name and the frame it ran in.
    FadeController::Callback Note(std::string name) {
        return [this, name] { runs_.push_back(name + "@" + std::to_string(engine::Time::frameCount())); };
    }
    int FramesUntil(const std::function<bool()>& done) {
        int n = 0;
        while (!done() && n < 10000) {
            Frames(1);
            ++n;
        }
        return n;
    }
    engine::CanvasGroup* group_ = nullptr;
    FadeController* fade_ = nullptr;
    std::vector<std::string> runs_;
};

TEST_F(FadeTest, ToBlackTakesItsTimeAndRunsTheCallbackOnceInTheNextFrame) {
    ASSERT_FLOAT_EQ(group_->alpha(), 0.0f);
    fade_->OnFadeToBlack(2.0f, Note("black"));
    EXPECT_TRUE(group_->interactable);
    EXPECT_TRUE(group_->blocksRaycasts);
    int frames = FramesUntil([&] { return group_->alpha() >= 1.0f; });
    EXPECT_NEAR(frames, 120, 1);
    EXPECT_TRUE(runs_.empty());
    int reached = engine::Time::frameCount();
    Frames(5);
    EXPECT_EQ(runs_, std::vector<std::string>{"black@" + std::to_string(reached + 1)});
}

TEST_F(FadeTest, ToGameOnAClearCoverRunsTheCallbackAtTheNextFrame) {
    fade_->OnFadeToGame(1.0f, Note("clear"));
    EXPECT_FALSE(group_->interactable);
    EXPECT_FALSE(group_->blocksRaycasts);
    int now = engine::Time::frameCount();
    Frames(3);
    EXPECT_EQ(runs_, std::vector<std::string>{"clear@" + std::to_string(now + 1)});
}

// A replaced callback is never lost, but runs only on a cover at its own target: a scene change
// waiting for black must not run on a clear screen because a fade to the game came in between.
TEST_F(FadeTest, AReplacedCallbackRunsWhenAFadeInItsOwnDirectionCompletes) {
    struct Case {
        bool firstToBlack;
        bool secondToBlack;
    };
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::string(c.firstToBlack ? "black" : "clear") + " then " +
                     (c.secondToBlack ? "black" : "clear"));
        runs_.clear();
        auto request = [&](bool toBlack, FadeController::Callback callback) {
            if (toBlack)
                fade_->OnFadeToBlack(0.5f, std::move(callback));
            else
                fade_->OnFadeToGame(0.5f, std::move(callback));
        };
        // Start from the cover opposite to the first request, so both requests have to move it.
        group_->SetAlpha(c.firstToBlack ? 0.0f : 1.0f);
        auto noteWithCover = [this](std::string name) {
            return [this, name] { runs_.push_back(name + (group_->alpha() >= 1.0f ? ":black" : ":clear")); };
        };
        request(c.firstToBlack, noteWithCover("first"));
        Frames(10);
        request(c.secondToBlack, noteWithCover("second"));
        Frames(60);
        const std::string first = std::string("first:") + (c.firstToBlack ? "black" : "clear");
        const std::string second = std::string("second:") + (c.secondToBlack ? "black" : "clear");
        if (c.firstToBlack == c.secondToBlack) {
            EXPECT_EQ(runs_, (std::vector<std::string>{first, second}));
            continue;
        }
        EXPECT_EQ(runs_, std::vector<std::string>{second}) << "the first waits for its own direction";
        Frames(60);
        EXPECT_EQ(runs_.size(), 1u);
        request(c.firstToBlack, nullptr);
        Frames(60);
        EXPECT_EQ(runs_, (std::vector<std::string>{second, first}));
        Frames(60);
        EXPECT_EQ(runs_.size(), 2u) << "once";
    }
}

TEST_F(FadeTest, ARequestMadeInsideACallbackKeepsItsCallback) {
    fade_->OnFadeToBlack(0.5f, [this] {
        runs_.push_back("black");
        fade_->OnFadeToGame(0.5f, Note("clear"));
    });
    Frames(3 * 60);
    ASSERT_EQ(runs_.size(), 2u);
    EXPECT_EQ(runs_[0], "black");
    EXPECT_EQ(runs_[1].substr(0, 6), "clear@");
    Frames(60);
    EXPECT_EQ(runs_.size(), 2u);
}

TEST_F(FadeTest, ACallbackMayRemoveTheCover) {
    fade_->OnFadeToGame(1.0f, [this] { engine::DestroyImmediate(fade_->gameObject()); });
    Frames(3);
    EXPECT_EQ(engine::GameObject::Find("Cover"), nullptr);
}

TEST(FadeNoCoverTest, WithoutACoverTheCallbacksRunAtOnceAndTheFaultIsLogged) {
    engine::LogCapture log;
    engine::Engine engine;
    auto roots = engine::SceneLoader::BuildScene(
        nlohmann::json::parse(R"([{"name": "Cover", "components": [{"type": "FadeController"}]}])"), "fade.json",
        nullptr);
    ASSERT_EQ(roots.size(), 1u);
    engine.Life().Activate(roots[0]);
    auto* fade = roots[0]->GetComponent<FadeController>();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "object 'Cover', component 'FadeController', "
                                                 "field 'thisCanvasGroup': required but not set"),
              1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    int runs = 0;
    fade->OnFadeToBlack(2.0f, [&] { ++runs; });
    engine.RunFrames(2);
    EXPECT_EQ(runs, 1);
}

TEST(FadeStartTest, TheCoverStartsBlackAndClearsAfterASecondOnceReduzeIsBuilt) {
    engine::Engine engine;
    CharactersManager::Instance.Reset();
    engine::GameObject* reduze = engine::GameObject::Create("Reduze");
    auto* creature = reduze->AddComponent<CreatureController>();
    creature->CreatingReduze = true;
    auto* hub = engine::GameObject::Create("Hub")->AddComponent<CharactersManager>();
    hub->ReduzeLocation = reduze->AddComponent<ReduzeLocations>();

    // Set up as scene data does: the reference is set before the object wakes.
    engine::GameObject* object = engine::GameObject::Create("Cover");
    object->SetActive(false);
    auto* group = object->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.3f);
    auto* fade = object->AddComponent<FadeController>();
    fade->thisCanvasGroup = group;
    object->SetActive(true);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    engine.RunSeconds(0.9);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

    engine.RunSeconds(2.0);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f); // Reduze is still being built
    creature->CreatingReduze = false;
    engine.RunSeconds(1.1);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

class LoaderFadeRaceTest : public FlowTest {};

// Something else (the HUD's own fades) asks for the game view while the loader waits for black:
// the scene change holds while the screen is clear and goes on once the cover is black again.
TEST_F(LoaderFadeRaceTest, AFadeToTheGameInTheLoadersWindowHoldsTheSceneChangeUntilBlack) {
    GameManager& gm = Boot();
    ASSERT_TRUE(RunUntilInGame());
    ASSERT_TRUE(RunFor(10, [] { return Fade().IsComplete(); })) << "play begins behind a clearing cover";
    gm.OnLoadNextLevel();
    Frames(30);
    Fade().OnFadeToGame(0.5f);
    Eng().RunSeconds(3.0);
    EXPECT_EQ(ActiveScene(), "2. Introduction") << "no scene change on a clear screen";
    EXPECT_EQ(engine::SceneManager::GetSceneByName("0. Loading"), nullptr);

    gm.OnFadeToBlackPrep();
    ASSERT_TRUE(RunUntilInGame());
    EXPECT_EQ(ActiveScene(), "3. Meadows");
}

} // namespace
} // namespace brisal::test
