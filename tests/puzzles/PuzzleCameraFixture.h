#pragma once
// The puzzle-animal fixture (AnimalTest) with the gameplay camera on the main camera, for the
// puzzles and rides that take fixed shots and wait for the camera; and the time helpers they use.

#include "characters/camera/CameraController.h"
#include "tests/abilities/animals/AnimalFixture.h"

#include "engine/core/Time.h"

namespace brisal::test {

class PuzzleCameraTest : public AnimalTest {
protected:
    void SetUp() override {
        AnimalTest::SetUp();
        camera_->transform()->SetPosition({0, 5, -10});
        controller_ = camera_->AddComponent<CameraController>();
        controller_->ReduzeLookAt = head_->transform();
        Frames(1);
    }
    /// The viewpoint of the running fixed shot, "" when none runs.
    std::string Viewpoint() const {
        const bool fixed = hub_->CurrentCameraState == E_CameraStates::FixedCinematicPositionLerp ||
                           hub_->CurrentCameraState == E_CameraStates::FixedCinematicPositionFade;
        return fixed && controller_->FixedCinematicLookAt
                   ? controller_->FixedCinematicLookAt->gameObject()->name()
                   : "";
    }
    /// Runs until `seconds` of game time have passed since `from`.
    void Until(float from, float seconds) {
        while (engine::Time::time() < from + seconds - 1e-4f)
            Frames(1);
    }

    CameraController* controller_ = nullptr;
};

} // namespace brisal::test
