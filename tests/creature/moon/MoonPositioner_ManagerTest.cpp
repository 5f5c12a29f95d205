// The Desert moon: its target over the active magnets at the absolute hover heights, the glide's
// arrival branches, the ring at load and in play, the saved descent, the finale's timings up to the
// next level (the world-on-fire wait never under 5 s, missing timing narrations counted as 0), and
// the moon ride's end behaviour with and without its marks.

#include "creature/moon/EnterMoonAnimationEnd.h"
#include "creature/moon/MoonPositioner_Manager.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "tests/characters/movement/MovementFixture.h"
#include "tests/support/LogLines.h"

#include "engine/animation/AnimatorStateInfo.h"
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace brisal::test {
namespace {

using Cam = E_CameraStates;

class MoonTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        game_->CurrentProgressionState = ProgressionState::Desert;
        Build();
    }
    static engine::GameObject* Mark(const std::string& name, engine::Vector3 position, bool active = true) {
        engine::GameObject* mark = engine::GameObject::Create(name);
        mark->transform()->SetPosition(position);
        mark->SetActive(active);
        return mark;
    }
    static std::shared_ptr<AudioFileObjectClass> Narration(const std::string& name, double seconds) {
        auto asset = std::make_shared<AudioFileObjectClass>();
        asset->AudioClip = engine::AudioClip::Create(name, seconds);
        return asset;
    }
    /// A manager over four magnets at different heights; the first frame has run.
    void Build() {
        moon_ = engine::GameObject::Create("MoonManager")->AddComponent<MoonPositioner_Manager>();
        moon_->moveTime = 2.0f;
        moon_->Moon = Mark("Moon", {0, 500, 0});
        moon_->MoonLookat = Mark("MoonLookat", {0, 50, 0});
        moon_->MoonEndLocation = Mark("Socket", {0, 2, 30});
        const engine::Vector3 magnets[] = {{-10, 5, 0}, {10, 50, 0}, {-10, 700, 20}, {10, 0, 20}};
        for (const engine::Vector3& at : magnets) {
            moon_->Magnets.push_back(Mark("Magnet", at));
            moon_->MagnetsFrames.push_back(Mark("Frame", at));
            moon_->MagnetsParticles.push_back(Mark("Particles", at, false));
        }
        moon_->MagnetsActive.assign(4, false);
        moon_->NavMeshObstaclesRing = {Mark("RingObstacle", {0, 0, 10})};
        moon_->SpiderParent = Mark("Spiders", {0, 0, 40}, false);
        for (int i = 0; i < 3; ++i)
            moon_->SpiderAnimators.push_back(Mark("Spider", {0, 0, 40})->AddComponent<engine::Animator>());
        moon_->Moth = Mark("Moth", {0, 1, 45}, false);
        moon_->MothFlyAudioLoop = Mark("MothLoop", {0, 1, 45}, false);
        moon_->NavMeshObstacle = Mark("HatchObstacle", {0, 0, 45});
        moon_->ReduzePositionExitHatch = Mark("HatchMark", {-12, 0, 12});
        auto shot = [](const char* name) { return Mark(name, {0, 20, -20}); };
        moon_->CameraLocation_Moon = shot("ShotMoon");
        moon_->CameraLocation_EnergyRing = shot("ShotRing");
        moon_->CameraLocation_WhereToGoNowRingIsGone = shot("ShotWay");
        moon_->CameraLocation_FinalMoon = shot("ShotFinal");
        moon_->CameraLocation_PanicLocations = shot("ShotPanic");
        moon_->CameraLocation_WorldOnFire = shot("ShotFire");
        moon_->CameraLocation_DesertExit = shot("ShotExit");
        moon_->AudioMoonSocket2 = Narration("Red", 10.0);
        moon_->AudioMoonSocket3 = Narration("Hatch", 4.0);
        Frames(1);
    }
    void Activate(int count) {
        for (int k = 0; k < 4; ++k)
            moon_->MagnetsActive[static_cast<size_t>(k)] = k < count;
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    engine::Vector3 MoonAt() const { return moon_->Moon->transform()->position(); }
    engine::Vector3 LookatAt() const { return moon_->MoonLookat->transform()->position(); }
    engine::GameObject* Shot() const {
        return camera_->FixedCinematicLookAt ? camera_->FixedCinematicLookAt->gameObject() : nullptr;
    }
    /// Seconds until `done` holds (at most `limit`).
    float SecondsUntil(const std::function<bool()>& done, float limit = 120.0f) {
        int frames = 0;
        while (!done() && frames < static_cast<int>(limit * 60.0f)) {
            Frames(1);
            ++frames;
        }
        return static_cast<float>(frames) / 60.0f;
    }

    MoonPositioner_Manager* moon_ = nullptr;
};

void ExpectAt(engine::Vector3 actual, engine::Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// The hover heights are absolute: the magnets' own heights do not count.
TEST_F(MoonTest, TheTargetHoversAboveTheMiddleOfTheActiveMagnets) {
    struct Case {
        int active;
        engine::Vector3 moon, lookat;
    };
    const Case cases[] = {{0, {0, 500, 0}, {0, 50, 0}},
                          {1, {-10, 400, 0}, {-10, 40, 0}},
                          {2, {0, 400, 0}, {0, 40, 0}},
                          {3, {-10.0f / 3.0f, 400, 20.0f / 3.0f}, {-10.0f / 3.0f, 40, 20.0f / 3.0f}},
                          {4, {0, 400, 10}, {0, 40, 10}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        moon_->Moon->transform()->SetPosition({0, 500, 0});
        moon_->MoonLookat->transform()->SetPosition({0, 50, 0});
        Activate(c.active);
        moon_->CheckStatus();
        ExpectAt(MoonAt(), c.moon);
        ExpectAt(LookatAt(), c.lookat);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(moon_->MagnetsParticles[static_cast<size_t>(k)]->activeSelf(), k < c.active) << k;
        EXPECT_EQ(moon_->NavMeshObstaclesRing[0]->activeSelf(), c.active < 4);
    }
}

// Lists shorter than MagnetsActive are told at load; only the entries present count, and with no
// spiders at all the panic has none to speed up ("all but the last" of nothing is nothing).
TEST_F(MoonTest, ShortListsAreToldAndOnlyThePresentEntriesCount) {
    engine::DestroyImmediate(moon_->gameObject());
    log_.Clear();
    auto* short_ = engine::GameObject::Create("MoonManager")->AddComponent<MoonPositioner_Manager>();
    short_->Moon = Mark("Moon", {0, 500, 0});
    short_->MoonLookat = Mark("MoonLookat", {0, 50, 0});
    short_->Magnets = {Mark("Magnet", {-10, 5, 0}), Mark("Magnet", {10, 50, 0})};
    short_->MagnetsParticles = {Mark("Particles", {0, 0, 0}, false)};
    short_->MagnetsActive.assign(4, true);
    short_->AudioMoonSocket2 = Narration("Red", 1.0);
    short_->AudioMoonSocket3 = Narration("Hatch", 1.0);
    Frames(1);
    EXPECT_EQ(Errors(log_, {"'Magnets' lists 2 entries for 4 magnets"}), 1);
    EXPECT_EQ(Errors(log_, {"'MagnetsFrames' lists 0 entries for 4 magnets"}), 1);
    EXPECT_EQ(Errors(log_, {"'MagnetsParticles' lists 1 entries for 4 magnets"}), 1);
    EXPECT_EQ(Errors(log_, {"'SpiderAnimators' is empty"}), 1);
    short_->CheckStatus();
    ExpectAt(short_->Moon->transform()->position(), {0, 400, 0});
    EXPECT_TRUE(short_->MagnetsParticles[0]->activeSelf());
    short_->PauseForFinalAnimation();
    Seconds(45.0f);
    EXPECT_TRUE(log_.Contains("[GameManager] OnLoadNextLevel() MachineWorld"));
}

// At load with four magnets the ring sinks at once and the way is shown: a ring shot, 5 s later the
// way shot, 10 s later the camera back through a fade. A saved descent shows no way.
TEST_F(MoonTest, TheRingSinksAtLoadAndTheWayIsShownUnlessTheDescentWasSaved) {
    for (bool saved : {false, true}) {
        SCOPED_TRACE(saved);
        engine::DestroyImmediate(moon_->gameObject());
        Serializer::OnSave(UniqueID::GetUniqueString(engine::GameObject::Create("MoonManager")), saved);
        Build();
        Activate(4); // as the completed machines do at their first frame
        Seconds(1.05f);
        EXPECT_FALSE(moon_->NavMeshObstaclesRing[0]->activeSelf());
        EXPECT_EQ(Shot(), moon_->CameraLocation_EnergyRing.Get());
        Seconds(5.0f);
        EXPECT_EQ(Shot(), saved ? moon_->CameraLocation_EnergyRing.Get()
                                : moon_->CameraLocation_WhereToGoNowRingIsGone.Get());
        if (!saved) {
            EXPECT_EQ(hub_->CurrentCameraState, Cam::FixedCinematicPositionLerp);
            Seconds(10.0f);
            EXPECT_EQ(hub_->CurrentCameraState, Cam::EndFixedCinematicPosition);
            EXPECT_EQ(camera_->cameraTransition, E_CameraTransitions::Fade);
        }
        camera_->OnToggleFixedCinematic(nullptr, E_CameraTransitions::Lerp, 0.0f);
    }
}

// Each way a glide can end: fewer than four magnets return the camera; four sink the ring in play
// and show the way; four on the final descent lead to the finale.
TEST_F(MoonTest, EachGlideArrivalBranch) {
    struct Case {
        int active;
        bool final;
        Cam after;
        const char* pending;
    };
    const Case cases[] = {{0, false, Cam::EndFixedCinematicPosition, nullptr},
                          {2, false, Cam::EndFixedCinematicPosition, nullptr},
                          {4, false, Cam::FixedCinematicPositionFade, "PauseForAnimation"},
                          {4, true, Cam::FixedCinematicPositionFade, "PauseForFinalAnimation"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.active << (c.final ? " final" : ""));
        moon_->NavMeshObstaclesRing[0]->SetActive(true);
        moon_->CancelInvoke();
        Activate(c.active);
        moon_->finalMoonLocation = c.final;
        camera_->OnToggleFixedCinematic(moon_->CameraLocation_DesertExit, E_CameraTransitions::Fade, 0.0f);
        moon_->OnUpdateMoonLocation();
        EXPECT_TRUE(moon_->moving);
        EXPECT_EQ(Shot(), c.active > 0 ? moon_->CameraLocation_Moon.Get() : moon_->CameraLocation_DesertExit.Get());
        Seconds(1.0f);
        EXPECT_TRUE(moon_->moving);
        Seconds(1.05f);
        EXPECT_FALSE(moon_->moving);
        EXPECT_EQ(hub_->CurrentCameraState, c.after);
        EXPECT_EQ(moon_->NavMeshObstaclesRing[0]->activeSelf(), !(c.active == 4 && !c.final));
        if (c.pending) {
            EXPECT_TRUE(moon_->IsInvoking(engine::Name(c.pending)));
        }
        if (c.active == 2)
            ExpectAt(MoonAt(), {0, 400, 0});
    }
}

// The descent is saved as it begins; a later load puts the moon 400 above its socket at once.
TEST_F(MoonTest, TheDescentIsSavedAndALaterLoadStartsAboveTheSocket) {
    Activate(4);
    moon_->finalMoonLocation = false;
    moon_->OnFinalMoonLocation();
    Seconds(9.9f);
    EXPECT_FALSE(moon_->isComplete);
    Seconds(0.2f);
    EXPECT_TRUE(moon_->isComplete);
    EXPECT_TRUE(moon_->finalMoonLocation);
    EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(moon_)));
    Seconds(2.1f);
    ExpectAt(MoonAt(), {0, 2, 30});
    ExpectAt(LookatAt(), {0, -8, 30});
    EXPECT_TRUE(moon_->IsInvoking(engine::Name("PauseForFinalAnimation")));

    engine::DestroyImmediate(moon_->gameObject());
    Build();
    EXPECT_TRUE(moon_->finalMoonLocation);
    ExpectAt(MoonAt(), {0, 402, 30});
    ExpectAt(LookatAt(), {0, -8, 30});
}

// From the finale's start: 20 s of red, 10.8 s of panic, the world on fire for the rest of the red
// narration but never under 5 s, 2 s of the exit, the hatch, then half the hatch narration each for
// the wait and the run, and 2 s of fade before the next level (which ends the test's scene). Missing
// narrations count as 0.
class FinaleTest : public MoonTest, public testing::WithParamInterface<std::array<double, 3>> {};

TEST_P(FinaleTest, TimingsUpToTheNextLevel) {
    const auto [red, hatchLength, fireWait] = GetParam();
    moon_->AudioMoonSocket2 = red > 0 ? Narration("Red", red) : nullptr;
    moon_->AudioMoonSocket3 = hatchLength > 0 ? Narration("Hatch", hatchLength) : nullptr;
    moon_->SpiderAnimators.back()->speed = 1.0f;
    moon_->PauseForFinalAnimation();
    moon_->PauseForFinalAnimation(); // once only
    EXPECT_EQ(Shot(), moon_->CameraLocation_FinalMoon.Get());
    const float panic = SecondsUntil([&] { return moon_->SpiderParent->activeSelf(); });
    EXPECT_NEAR(panic, 20.0f, 0.05f);
    for (size_t i = 0; i + 1 < moon_->SpiderAnimators.size(); ++i) {
        EXPECT_GE(moon_->SpiderAnimators[i]->speed, 0.7f);
        EXPECT_LE(moon_->SpiderAnimators[i]->speed, 1.2f);
    }
    EXPECT_FLOAT_EQ(moon_->SpiderAnimators.back()->speed, 1.0f) << "the last spider keeps its pace";
    const float fire = SecondsUntil([&] { return Shot() == moon_->CameraLocation_WorldOnFire.Get(); });
    EXPECT_NEAR(fire, 10.8f, 0.05f);
    const float hatch = SecondsUntil([&] { return moon_->Moth->activeSelf(); });
    EXPECT_NEAR(hatch, static_cast<float>(fireWait) + 2.0f, 0.05f);
    EXPECT_FALSE(moon_->NavMeshObstacle->activeSelf());
    EXPECT_TRUE(moon_->MothFlyAudioLoop->activeSelf());
    const float run = SecondsUntil([&] { return agent_->hasPath() || hatchLength == 0.0; });
    EXPECT_NEAR(run, static_cast<float>(hatchLength) / 2.0f, 0.05f);
    EXPECT_EQ(Errors(log_, {"AudioMoonSocket2"}), red > 0 ? 0 : 1);
    EXPECT_EQ(Errors(log_, {"AudioMoonSocket3"}), hatchLength > 0 ? 0 : 1);
    const float end = SecondsUntil([&] { return log_.Contains("[GameManager] OnLoadNextLevel() MachineWorld"); });
    EXPECT_NEAR(end, static_cast<float>(hatchLength) / 2.0f + 2.0f, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Narrations, FinaleTest,
                         testing::Values(std::array<double, 3>{10.0, 4.0, 5.0}, std::array<double, 3>{50.0, 4.0, 19.2},
                                         std::array<double, 3>{0.0, 0.0, 5.0}));

TEST_F(MoonTest, TheRideEndReleasesReduzeAtTheCartAndEndsTheShotAlsoWithoutMarks) {
    auto* animator = Mark("Cart", {0, 0, 0})->AddComponent<engine::Animator>();
    EnterMoonAnimationEnd behaviour;
    for (bool marks : {true, false}) {
        SCOPED_TRACE(marks);
        log_.Clear();
        engine::GameObject* cart = marks ? Mark("ReduzeLocationInCart1", {-8, 0, -8}) : nullptr;
        engine::GameObject* walk = marks ? Mark("ReduzeLocationInMoon2", {-12, 0, -4}) : nullptr;
        camera_->OnToggleFixedCinematic(moon_->CameraLocation_Moon, E_CameraTransitions::Fade, 0.0f);
        behaviour.OnStateExit(*animator, engine::AnimatorStateInfo{}, 0);
        EXPECT_EQ(hub_->CurrentCameraState, Cam::EndFixedCinematicPosition);
        if (marks) {
            EXPECT_NEAR(Position().x, -8.0f, 0.2f);
            EXPECT_NEAR(Position().z, -8.0f, 0.2f);
            EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
            engine::DestroyImmediate(cart);
            engine::DestroyImmediate(walk);
        } else {
            EXPECT_EQ(Errors(log_, {"[EnterMoonAnimationEnd]", "ReduzeLocationInCart1"}), 1);
            EXPECT_EQ(Errors(log_, {"[EnterMoonAnimationEnd]", "ReduzeLocationInMoon2"}), 1);
        }
    }
}

} // namespace
} // namespace brisal::test
