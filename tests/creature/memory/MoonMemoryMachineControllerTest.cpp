// The moon's memory machine: its camera shots never repeat one after the other, the interpretation
// shot ends by itself, and the completion is saved so that a later load opens the way out and
// removes the machine.

#include "tests/creature/memory/MemoryFixture.h"

#include "engine/core/Transform.h"

#include <vector>

namespace brisal::test {
namespace {

using MoonMemoryMachineTest = MemoryTest;

TEST_F(MoonMemoryMachineTest, TheShotsChangeEveryEightToThirteenSecondsAndNeverRepeatOneAfterTheOther) {
    MoonMemoryMachineController* moon = BuildMoon(150.0, 4.0);
    Frames(1);
    ASSERT_FALSE(moon->thisCameraController) << "taken from the main camera when Reduze is not near";
    moon->OnActivateMemoryMachine();
    std::vector<const engine::Transform*> shots;
    std::vector<int> changedAt;
    for (int frame = 0; frame < 140 * 60; ++frame) {
        Frames(1);
        const engine::Transform* shot = camera_->FixedCinematicLookAt.Get();
        // A shot taken twice in a row would not count as a change and leave a gap of 16 s or more.
        if (shot && (shots.empty() || shots.back() != shot)) {
            shots.push_back(shot);
            changedAt.push_back(frame);
        }
    }
    ASSERT_GE(shots.size(), 11u);
    for (size_t i = 1; i < changedAt.size(); ++i) {
        const int seconds = (changedAt[i] - changedAt[i - 1] + 30) / 60;
        EXPECT_GE(seconds, 8) << i;
        EXPECT_LE(seconds, 13) << i;
    }
    EXPECT_TRUE(moon->LampAnimator->GetBool("Open"));
    EXPECT_TRUE(moon->TypeMachineAnimator->GetBool("On"));
    // Three seconds in, the parts began to take the machine's working colour.
    const auto shell = moon->materials[0]->material();
    EXPECT_GT(shell->color().r, 0.9f);
}

TEST_F(MoonMemoryMachineTest, WithOneShotOrNoneTheCyclingNeitherHangsNorFails) {
    for (size_t count : {size_t{1}, size_t{0}}) {
        SCOPED_TRACE(count);
        MoonMemoryMachineController* moon = BuildMoon(30.0, 4.0);
        moon->CameraPositions.resize(count);
        Frames(1);
        moon->OnActivateMemoryMachine();
        Seconds(29.0f);
        EXPECT_EQ(moon->random, count == 1 ? 0 : -1);
        Seconds(1.1f);
        EXPECT_TRUE(moon->completeOnce);
        Serializer::OnSave(UniqueID::GetUniqueString(moon), false); // the next case starts afresh
        engine::DestroyImmediate(moon->gameObject());
    }
}

TEST_F(MoonMemoryMachineTest,
       TheInterpretationShotEndsByItselfAndALaterLoadOpensTheWayOutAndRemovesTheMachine) {
    MoonMemoryMachineController* moon = BuildMoon(2.0, 4.0);
    Frames(1);
    const std::string key = UniqueID::GetUniqueString(moon);
    EXPECT_EQ(Lines("[MoonMemoryMachineController] MoonMemoryMachine Waiting"), 1);
    moon->OnActivateMemoryMachine();
    Seconds(2.1f);
    EXPECT_TRUE(moon->completeOnce);
    EXPECT_FALSE(moon->machineActive);
    EXPECT_EQ(Lines("[MoonMemoryMachineController] MoonMemoryMachine Completed"), 1);
    EXPECT_TRUE(Serializer::OnLoadBool(key)) << "saved at completion";
    EXPECT_TRUE(exitVolume_->activeSelf());
    EXPECT_TRUE(moon->LampAnimator->GetBool("Close"));
    EXPECT_TRUE(moon->TypeMachineAnimator->GetBool("Off"));
    EXPECT_EQ(camera_->FixedCinematicLookAt.Get(), moon->CameraStaticInterpretation->transform());
    EXPECT_EQ(hub_->CurrentCameraState, E_CameraStates::FixedCinematicPositionLerp);

    Seconds(3.8f);
    EXPECT_EQ(hub_->CurrentCameraState, E_CameraStates::FixedCinematicPositionLerp);
    Seconds(0.4f);
    EXPECT_EQ(hub_->CurrentCameraState, E_CameraStates::EndFixedCinematicPosition)
        << "the shot ends with the interpretation";
    // Five seconds after the end the parts are back to their resting colour.
    Seconds(1.0f);
    EXPECT_NEAR(moon->materials[0]->material()->color().r, moon->ColorOff.r, 1e-3f);

    // The Desert loads again: the way out is open and the machine gone.
    engine::DestroyImmediate(moon->gameObject());
    exitVolume_->SetActive(false);
    BuildMoon(2.0, 4.0);
    Frames(2);
    EXPECT_EQ(Lines("[MoonMemoryMachineController] MoonMemoryMachine AlreadyCompleted"), 1);
    EXPECT_TRUE(exitVolume_->activeSelf());
    EXPECT_EQ(engine::GameObject::Find("MoonMemoryMachine"), nullptr);
}

} // namespace
} // namespace brisal::test
