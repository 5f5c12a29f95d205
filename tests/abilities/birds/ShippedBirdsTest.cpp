// The shipped Meadows birds script, played the way the brisal program plays an input script, from
// the README's store (Meadows, Rovuza met): Reduze walks to the meerkats, makes a noise at them and
// stands among the creatures.

#include "abilities/birds/FlogManager.h"
#include "abilities/birds/FlogMovement.h"
#include "abilities/birds/FlockControllerExtended.h"
#include "abilities/birds/Woodpecker_Behaviour.h"
#include "abilities/scan/ScanableObject.h"
#include "abilities/small/FrogComponent.h"
#include "abilities/small/MeerkatInHole_Generic.h"
#include "abilities/small/MeerkatInHole_Generic_Controller.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/math/VectorMath.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/solvers/LandingSpot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace brisal::test {
namespace {

class ShippedBirdsTest : public EngineTest {
protected:
    void SetUp() override {
        engine::Platform::SetPersistentDataPath(temp_.Path().string());
        std::filesystem::create_directories(temp_ / "Serializer");
        std::ofstream(temp_ / "Serializer" / "Profile")
            << "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%3#RovuzaMainObject%1#RovuzaLight%1#\n";
        engine::EngineConfig config;
        config.dataPath = "data";
        MakeEngine(config);
    }

    /// Plays data/scripts/meadows-birds.txt on until game time `until` (real time of the run) or its
    /// quit line; true once it has quit.
    bool PlayUntil(double until) {
        if (!script_) {
            script_ = engine::InputScript::Load(DataFolder() + "/scripts/meadows-birds.txt");
            auto first = engine::SceneManager::LoadSceneAsync(0);
            if (!first)
                return true;
            first->immediate = true;
        }
        engine::InputModule& input = engine::InputModule::Current();
        while (Eng().Clock().unscaledTime < until) {
            for (const engine::InputEvent& e :
                 script_->TakeDue(Eng().Clock().frameCount + 1, Eng().Clock().unscaledTime)) {
                if (e.device == "quit")
                    return true;
                input.Queue(e);
            }
            Eng().Step();
        }
        return false;
    }
    static engine::Vector3 ReduzeAt() {
        return CharactersManager::Instance->ReduzeLocation->transform()->position();
    }

    TempFolder temp_;
    std::optional<engine::InputScript> script_;
};

TEST_F(ShippedBirdsTest, TheNoiseBringsTheMeerkatsUpAndTheCreaturesLiveAroundReduze) {
    ASSERT_FALSE(PlayUntil(45.0));
    auto groups = engine::FindObjectsOfType<MeerkatInHole_Generic_Controller>();
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0]->allMeerkats.size(), 3u);
    for (const auto& m : groups[0]->allMeerkats)
        EXPECT_TRUE(m->isTriggered) << "Reduze stands near the group";

    ASSERT_FALSE(PlayUntil(53.0)); // the noise came at about 51 s: within its 3 to 4 s
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "OnActivateAbility Meerkats"), 1);
    for (const auto& m : groups[0]->allMeerkats) {
        EXPECT_TRUE(m->madeNoise) << m->gameObject()->name();
        EXPECT_FALSE(m->toggle) << m->gameObject()->name() << " is up";
        EXPECT_TRUE(m->ThisScannableObject->Scanable);
    }

    ASSERT_TRUE(PlayUntil(200.0)) << "the script quits";
    // The flock's spots keep away from him (or stay put where no ground away from him was found).
    auto flocks = engine::FindObjectsOfType<FlockControllerExtended>();
    ASSERT_EQ(flocks.size(), 1u);
    ASSERT_EQ(flocks[0]->LandingSpots.size(), 4u);
    for (const auto& spot : flocks[0]->LandingSpots)
        EXPECT_GE(engine::VectorMath::Distance(spot->transform()->position(), ReduzeAt()), 10.0f);

    auto woodpeckers = engine::FindObjectsOfType<Woodpecker_Behaviour>();
    ASSERT_EQ(woodpeckers.size(), 1u);
    EXPECT_NE(woodpeckers[0]->timerDrumEnd, 10.0f) << "its pecks played drums";
    EXPECT_EQ(engine::FindObjectsOfType<FrogComponent>().size(), 6u);
    auto swarms = engine::FindObjectsOfType<FlogManager>();
    ASSERT_EQ(swarms.size(), 1u);
    ASSERT_EQ(swarms[0]->flock.size(), 8u);
    for (const auto& bird : swarms[0]->flock)
        EXPECT_TRUE(bird->updating);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

} // namespace
} // namespace brisal::test
