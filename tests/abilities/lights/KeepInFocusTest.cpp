// The focus keeper: the focus follows the chosen target's depth in front of the camera, the
// gameplay camera suspends it for a shot, and the delayed resumptions it schedules.

#include "abilities/lights/KeepInFocus.h"
#include "core/options/PostProcessingManager.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <memory>

namespace brisal::test {
namespace {

using engine::Vector3;

// Measures where the focus lands in a small scene: a camera at z = -10 looking along +z, two
// targets at known depths, and a post-processing volume whose depth of field settings are read
// back. OnRovuzaAlone picks the target list and focusTargetID the entry in it, and the next frame
// writes the distance and aperture. OnDisableFocus stops these writes until a resumption scheduled
// by OnResetFocus comes due. The keeper reaches the settings through the shared
// PostProcessingManager, so the volume is built first.
class KeepInFocusTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* processing = engine::GameObject::Create("PostProcessing");
        auto* volume = processing->AddComponent<engine::PostProcessVolume>();
        volume->profile = std::make_shared<engine::PostProcessProfile>();
        // This points into the profile that the volume's shared pointer keeps alive, so it must
        // not be read once a test resets the profile.
        dof_ = &volume->profile->depthOfField;
        processing->AddComponent<PostProcessingManager>()->ThisVolume = volume;

        camera_ = engine::GameObject::Create("Main Camera");
        camera_->transform()->SetPosition({0, 0, -10}); // looking along +z
        rovuza_ = Target("Rovuza", {1, 2, -4});
        reduze_ = Target("Reduze", {-3, 0, 2});
        focus_ = camera_->AddComponent<KeepInFocus>();
        focus_->focusTargetsRovuza = {rovuza_->transform()};
        focus_->focusTargetsRovuzaAndReduze = {rovuza_->transform(), reduze_->transform()};
        focus_->aperture = 2.0f;
        focus_->OnRovuzaAlone(false);
    }
    engine::GameObject* Target(const char* name, Vector3 at) {
        auto* target = engine::GameObject::Create(name);
        target->transform()->SetPosition(at);
        return target;
    }
    // The width is halved as a whole number before scaling: 1920 gives 960 and a term of -0.00096.
    // It is added to both the normal and the suspended aperture.
    static float ScreenTerm() { return static_cast<float>(engine::Screen::width() / 2) * -0.000001f; }

    engine::DepthOfFieldSettings* dof_ = nullptr;
    engine::GameObject* camera_ = nullptr;
    engine::GameObject* rovuza_ = nullptr;
    engine::GameObject* reduze_ = nullptr;
    KeepInFocus* focus_ = nullptr;
};

TEST_F(KeepInFocusTest, TheFocusSitsAtTheChosenTargetsDepth) {
    focus_->focusTargetID = 1.7f; // rounded down: the second target, Reduze
    Frames(1);
    // Reduze is at z = 2, so the depth is 2 + 10 = 12, while the straight distance would be about
    // 12.37.
    EXPECT_FLOAT_EQ(dof_->focusDistance, 12.0f) << "depth along the view, not the straight distance";
    EXPECT_FLOAT_EQ(dof_->aperture, 2.0f + ScreenTerm());

    focus_->OnRovuzaAlone(true);
    focus_->focusTargetID = 0.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(dof_->focusDistance, 6.0f);

    // An index past the end of the list keeps the last distance, and the error is logged once over
    // three frames rather than once a frame.
    focus_->focusTargetID = 1.0f; // Rovuza's list has one target
    log_.Clear();
    Frames(3);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "names no focus target"), 1);
    EXPECT_FLOAT_EQ(dof_->focusDistance, 6.0f);
}

TEST_F(KeepInFocusTest, AShotSuspendsTheFocusAndCancelsEveryPendingResumption) {
    Frames(1);
    focus_->OnDisableFocus();
    // The fixed shot values are written by the call itself, before another frame runs.
    EXPECT_FLOAT_EQ(dof_->focusDistance, 5.0f);
    EXPECT_FLOAT_EQ(dof_->aperture, 8.0f + ScreenTerm());
    // The target moves to depth 30, so a focus that was still following would leave 5.
    rovuza_->transform()->SetPosition({0, 0, 20});
    Frames(2);
    EXPECT_FLOAT_EQ(dof_->focusDistance, 5.0f) << "suspended";

    focus_->OnResetFocus(0.5f);
    focus_->OnResetFocus(1.0f);
    focus_->OnDisableFocus();
    // This outlasts both delays, so either resumption would have switched the focus back on had it
    // survived the second suspension.
    Eng().RunSeconds(1.5);
    EXPECT_FALSE(focus_->isEnabled);

    focus_->OnResetFocus(0.5f);
    // 0.4 s and then 0.6 s in total bracket the 0.5 s delay from both sides.
    Eng().RunSeconds(0.4);
    EXPECT_FALSE(focus_->isEnabled);
    Eng().RunSeconds(0.2);
    EXPECT_TRUE(focus_->isEnabled);
    Frames(1);
    EXPECT_FLOAT_EQ(dof_->focusDistance, 30.0f);
}

TEST_F(KeepInFocusTest, WithoutADepthOfFieldProfileTheFrameIsSkipped) {
    // The profile goes before the second keeper is created, so that keeper never finds any
    // settings to hold on to.
    PostProcessingManager::Instance->ThisVolume->profile.reset();
    auto* other = engine::GameObject::Create("Second Camera")->AddComponent<KeepInFocus>();
    other->focusTargetsRovuzaAndReduze = {rovuza_->transform()};
    other->OnRovuzaAlone(false);
    Frames(2);
    EXPECT_EQ(other->dofLayer, nullptr);
    // Suspending and resuming must work without settings to write to, and a delay of zero still
    // ends in a resumption.
    other->OnDisableFocus();
    other->OnResetFocus(0.0f);
    Frames(2);
    EXPECT_TRUE(other->isEnabled);
}

} // namespace
} // namespace brisal::test
