// The scared volume: every entry of Reduze plays the fixed shot again; a volume without its marks
// reports them and does nothing.

#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/look/ReduzeScared.h"
#include "characters/movement/PlayerMovementController.h"
#include "characters/camera/CameraController.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Builds a main camera with its controller, a scared volume with both marks, and a hub that knows
// Reduze, then delivers entries to the volume by message. The outcome is read from the camera
// controller's look-at target and transition, and from the error log. The marks are fields that a
// test can clear before entering.
class ReduzeScaredTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        controller_ = camera->AddComponent<CameraController>();
        scared_ = engine::GameObject::Create("ScaryBush")->AddComponent<ReduzeScared>();
        scared_->CameraStaticLocation = engine::GameObject::Create("ScaredShot");
        scared_->ReduzeGoToLocationScared = engine::GameObject::Create("RunTo");
        engine::GameObject* reduze = engine::GameObject::Create("Reduze");
        movement_ = reduze->AddComponent<PlayerMovementController>();
        auto* hub = engine::GameObject::Create("Hub")->AddComponent<CharactersManager>();
        // The locations sit on the same object as the movement controller, so code that reaches
        // Reduze through the hub can find both.
        hub->ReduzeLocation = reduze->AddComponent<ReduzeLocations>();
        // One frame after the wiring lets start-up code run before the first entry; each reference
        // it might look up already exists by then.
        Frames(1);
    }
    void Enter() {
        // The handler is called by name, so no collider or physics step is needed. Each call
        // passes a new object named "Reduze", not the one built in SetUp.
        scared_->gameObject()->SendMessage("TriggerEnter",
                                           engine::Value(engine::GameObject::Create("Reduze")));
    }

    CameraController* controller_ = nullptr;
    PlayerMovementController* movement_ = nullptr;
    ReduzeScared* scared_ = nullptr;
};

TEST_F(ReduzeScaredTest, EveryEntryTakesTheFadedShotAgain) {
    for (int entry = 0; entry < 2; ++entry) {
        Enter();
        EXPECT_EQ(controller_->FixedCinematicLookAt.Get(), scared_->CameraStaticLocation->transform());
        EXPECT_EQ(controller_->cameraTransition, E_CameraTransitions::Fade);
        EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
        // Both values are wiped after each pass. Otherwise the second pass would succeed on what
        // the first one left behind, even if the second entry did nothing.
        controller_->FixedCinematicLookAt = nullptr;
        controller_->cameraTransition = E_CameraTransitions::None;
    }
}

TEST_F(ReduzeScaredTest, WithoutItsMarksItReportsAndSkips) {
    // Only the run-to mark is removed and the camera mark stays, so the empty look-at target below
    // shows that one missing mark is enough to skip the shot too.
    scared_->ReduzeGoToLocationScared = nullptr;
    Enter();
    EXPECT_FALSE(controller_->FixedCinematicLookAt);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "ReduzeGoToLocationScared"), 1);
}

} // namespace
} // namespace brisal::test
