// The shipped click feedback on the mouse scheme (the meadows-click script): a click on the ground
// plays the positive effect where the click landed, and a click on the hills far beyond the meadow,
// where nothing can be walked to, plays the negative one there; each with its sound.

#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "core/sound/AudioManager.h"
#include "tests/support/ShippedGame.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace brisal::test {
namespace {

class ShippedPointerFeedbackTest : public ShippedGameTest {
protected:
    void SetUp() override { StartFromFlow("meadows-click"); }

    /// One start of an effect: when, where, and whether the feedback sound was playing then.
    struct Shown {
        double at;
        engine::Vector3 where;
        bool heard;
    };
    /// Notes each frame in which `effect` starts playing.
    struct Watch {
        std::vector<Shown> shown;
        bool playing = false;
        void Frame(const engine::ParticleSystem* effect, double now, bool heard) {
            const bool nowPlaying = effect && effect->isPlaying();
            if (nowPlaying && !playing)
                shown.push_back({now, effect->transform()->position(), heard});
            playing = nowPlaying;
        }
    };
};

TEST_F(ShippedPointerFeedbackTest, GroundClicksShowThePositiveEffectAndAClickOnTheFarHillsTheNegative) {
    Watch positive, negative;
    engine::Vector3 standing{};    // Reduze just before the second click, after the first walk
    engine::Vector3 beforeHills{}; // and just before the click on the hills
    ASSERT_TRUE(Play("meadows-click.txt", 40.0, [&] {
        const CharactersManager* hub = CharactersManager::Instance.Get();
        if (!hub || !hub->ReduzeLocation)
            return;
        const double now = Eng().Clock().unscaledTime;
        const engine::AudioSource* sound =
            AudioManager::Instance ? AudioManager::Instance->SoundFXSource.Get() : nullptr;
        const bool heard = sound && sound->isPlaying();
        positive.Frame(hub->PositiveMovementEffect.Get(), now, heard);
        negative.Frame(hub->NegativeMovementEffect.Get(), now, heard);
        const engine::Vector3 reduze = hub->ReduzeLocation->Reduze->transform()->position();
        if (now < 26.5)
            standing = reduze;
        if (now < 30.5)
            beforeHills = reduze;
    }));

    const CharactersManager& hub = *CharactersManager::Instance;
    ASSERT_TRUE(hub.PositiveMovementSFX && hub.NegativeMovementSFX);
    EXPECT_EQ(hub.PositiveMovementSFX->path(), "Abilities/Audio/PositiveMovement");
    EXPECT_EQ(hub.NegativeMovementSFX->path(), "Abilities/Audio/NegativeMovement");

    // Both ground clicks (the second beyond the stone wall, walked to its nearest reachable point).
    ASSERT_EQ(positive.shown.size(), 2u);
    const Shown& first = positive.shown[0];
    EXPECT_NEAR(first.at, 20.6, 0.1);
    EXPECT_TRUE(first.heard);
    EXPECT_NEAR(first.where.y, 0.0f, 0.01f) << "on the ground";
    EXPECT_NEAR(first.where.x, standing.x, 0.3f) << "where Reduze walked to";
    EXPECT_NEAR(first.where.z, standing.z, 0.3f);
    EXPECT_NEAR(positive.shown[1].at, 26.6, 0.1);

    // The hills: the negative effect on them, and Reduze does not move.
    ASSERT_EQ(negative.shown.size(), 1u);
    const Shown& hills = negative.shown[0];
    EXPECT_NEAR(hills.at, 30.6, 0.1);
    EXPECT_TRUE(hills.heard);
    EXPECT_GT(hills.where.z, 139.0f) << "on the far hills";
    const engine::Vector3 after = hub.ReduzeLocation->Reduze->transform()->position();
    EXPECT_NEAR(after.x, beforeHills.x, 0.01f);
    EXPECT_NEAR(after.z, beforeHills.z, 0.01f);
    ExpectNoErrorsOrWarnings();
}

} // namespace
} // namespace brisal::test
