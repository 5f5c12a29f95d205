// The camouflage badge: the query puzzles and engagements ask, and the badge's pop in and out.

#include "characters/hud/CamouflageUIController.h"
#include "tests/core/sound/SoundFixture.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"

#include <memory>

namespace brisal::test {
namespace {

using engine::Vector3;

// Builds a badge with a separate Visual child, because the pop scales that child while the badge
// object keeps a scale of its own. Tests drive it only through showing, hiding and letting frames
// pass.
class CamouflageUIControllerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* badge = engine::GameObject::Create("Camouflage");
        badge_ = badge->AddComponent<CamouflageUIController>();
        badge_->ThisRawImage = badge->AddComponent<engine::RawImage>();
        visual_ = engine::GameObject::Create("Visual");
        visual_->transform()->SetParent(badge->transform(), false);
        badge_->Visual = visual_;
        // Straight-line curves make the scale equal to the progress of the pop, rising from 0 to 1
        // and falling from 1 to 0, so expected sizes follow directly from the frame count.
        badge_->AppearCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        badge_->DisappearCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
        Frames(1);
    }
    // Every call returns a new texture. The badge tells fabrics apart by texture object, so two
    // calls count as a change even though the images are alike.
    std::shared_ptr<engine::Texture2D> Fabric() const { return std::make_shared<engine::Texture2D>(4, 4); }

    CamouflageUIController* badge_ = nullptr;
    engine::GameObject* visual_ = nullptr;
};

TEST_F(CamouflageUIControllerTest, CamouflagedOnlyInTheFabricLastShownUntilHidden) {
    EXPECT_FALSE(badge_->OnGetCamouflage(""));
    const auto knitted = Fabric();
    badge_->OnShowCamouflage(knitted, "Green knit", "Knitted12");
    EXPECT_TRUE(badge_->OnGetCamouflage("Knitted12"));
    EXPECT_FALSE(badge_->OnGetCamouflage("Simple1"));
    EXPECT_EQ(badge_->ThisRawImage->texture, knitted);

    // The same texture again changes nothing, not even the names.
    badge_->OnShowCamouflage(knitted, "Brown leather", "Leather3");
    EXPECT_TRUE(badge_->OnGetCamouflage("Knitted12"));
    EXPECT_FALSE(badge_->OnGetCamouflage("Leather3"));
    EXPECT_EQ(badge_->fabricName, "Green knit");

    // A new texture object is what lets the new names through; the same names were ignored above
    // with the old texture.
    badge_->OnShowCamouflage(Fabric(), "Brown leather", "Leather3");
    EXPECT_TRUE(badge_->OnGetCamouflage("Leather3"));
    EXPECT_FALSE(badge_->OnGetCamouflage("Knitted12"));

    badge_->OnHideCamouflage();
    EXPECT_FALSE(badge_->OnGetCamouflage("Leather3"));
    // Shown again after a hide, even with the texture it had, it camouflages again.
    badge_->OnShowCamouflage(badge_->currentRawImage, "Brown leather", "Leather3");
    EXPECT_TRUE(badge_->OnGetCamouflage("Leather3"));
}

TEST_F(CamouflageUIControllerTest, TheBadgePopsInOverTwoSecondsAndOutAgain) {
    EXPECT_EQ(visual_->transform()->localScale(), Vector3(0, 0, 0));
    badge_->OnShowCamouflage(Fabric(), "Green knit", "Knitted12");
    // 60 of the 120 frames the pop takes give a progress of one half, hence a scale of 0.5.
    Frames(60);
    EXPECT_NEAR(visual_->transform()->localScale().x, 0.5f, 0.02f);
    EXPECT_EQ(visual_->transform()->localScale().z, 0.0f);
    // Brings the total to 121 frames, one past the two seconds, so the animation has had a frame
    // in which to finish.
    Frames(61);
    EXPECT_FALSE(badge_->animating);
    EXPECT_EQ(badge_->transform()->localScale(), Vector3(1, 1, 0));
    const Vector3 shown = visual_->transform()->localScale();
    EXPECT_GT(shown.x, 0.95f);

    badge_->OnHideCamouflage();
    // 90 frames are three quarters of the way out, which leaves 1 - 0.75 = 0.25. The 40 frames
    // that follow pass the end at 120.
    Frames(90);
    EXPECT_NEAR(visual_->transform()->localScale().x, 0.25f, 0.02f);
    Frames(40);
    EXPECT_FALSE(badge_->animating);

    // A hide while not camouflaged does not pop anything.
    badge_->OnHideCamouflage();
    EXPECT_FALSE(badge_->animating);
}

class CamouflageSoundTest : public SoundTest {};

// Runs the same show and hide twice, first outside the knitting machine and then inside it, so the
// character's state is the only thing that decides whether a sound is heard.
TEST_F(CamouflageSoundTest, TheChangeIsHeardOnlyInTheKnittingMachine) {
    auto* badge = engine::GameObject::Create("Camouflage")->AddComponent<CamouflageUIController>();
    badge->CamouflagedFX = engine::AudioClip::Create("Camouflaged", 1.0);
    badge->UnCamouflagedFX = engine::AudioClip::Create("UnCamouflaged", 1.0);
    Frames(1);

    badge->OnShowCamouflage(std::make_shared<engine::Texture2D>(4, 4), "Green knit", "Knitted12");
    badge->OnHideCamouflage();
    EXPECT_FALSE(sfx_->isPlaying());

    hub_->CurrentCharacterState = E_CharacterStates::InKnittingMachine;
    badge->OnShowCamouflage(std::make_shared<engine::Texture2D>(4, 4), "Green knit", "Knitted12");
    EXPECT_TRUE(sfx_->isPlaying());
    // 70 frames outlast the one-second clip. The assertion that follows stops the test if the
    // first sound still plays, because the last check could then not tell the hide sound from it.
    Frames(70);
    ASSERT_FALSE(sfx_->isPlaying());
    badge->OnHideCamouflage();
    EXPECT_TRUE(sfx_->isPlaying());
}

} // namespace
} // namespace brisal::test
