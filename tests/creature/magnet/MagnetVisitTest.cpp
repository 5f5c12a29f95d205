// A magnet visit through the HUD mediator: the overlay's fades and its single exit, the unpowered
// machine's automatic exit (gone once the player has left by the cancel, and at once when its
// narration is missing).

#include "tests/characters/hud/UIManagerFixture.h"
#include "tests/support/LogLines.h"

#include "engine/input/InputModule.h"
#include "engine/render/Screen.h"

namespace brisal::test {
namespace {

using Char = E_CharacterStates;

class MagnetVisitTest : public MachinesTest {
protected:
    void SetUp() override {
        MachinesTest::SetUp();
        exitButton_ = engine::GameObject::Create("Exit")->AddComponent<engine::CanvasGroup>();
        magnetScreen_->thisExitButton = exitButton_;
    }
    void PointerAt(float viewportY) {
        Input().SetMousePosition({10.0f, viewportY * static_cast<float>(engine::Screen::height())});
    }
    int Entries() const { return log_.Count(engine::LogLevel::Info, "[UIManager] Enter MagnetMachine"); }
    int Exits() const { return log_.Count(engine::LogLevel::Info, "[UIManager] Exit MagnetMachine"); }

    engine::CanvasGroup* exitButton_ = nullptr;
};

TEST_F(MagnetVisitTest, TheOverlayFadesAndItsExitButtonFollowsThePointer) {
    engine::CanvasGroup* overlay = magnetScreen_->thisCanvasGroup;
    PointerAt(0.8f);
    overlay->SetAlpha(0.0f);
    exitButton_->SetAlpha(1.0f);
    magnetScreen_->OnEnteredMagnetMachine();
    EXPECT_TRUE(overlay->interactable);
    EXPECT_TRUE(overlay->blocksRaycasts);
    Seconds(0.25f);
    EXPECT_NEAR(overlay->alpha(), 0.5f, 0.02f) << "2 opacity a second";
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(overlay->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(exitButton_->alpha(), 0.2f) << "dimmed, never below 0.2, with the pointer high";

    PointerAt(0.3f);
    Seconds(0.2f);
    EXPECT_NEAR(exitButton_->alpha(), 0.6f, 0.02f);
    hub_->CurrentControlScheme = E_ControlScheme::Controller;
    PointerAt(0.9f);
    Frames(1);
    EXPECT_FLOAT_EQ(exitButton_->alpha(), 1.0f) << "a controller has no pointer to bring it up";

    magnetScreen_->OnReadyMagnetMachine();
    EXPECT_FALSE(overlay->interactable);
    Seconds(0.75f);
    EXPECT_FLOAT_EQ(overlay->alpha(), 0.0f);
}

// The exit works only once Reduze is in the machine, and once per entry.
TEST_F(MagnetVisitTest, TheExitButtonLeavesOncePerEntry) {
    ui_->OnToggleMagnetMachine(stand_);
    Seconds(4.1f);
    magnetScreen_->OnExitMagnetMachine();
    EXPECT_EQ(Exits(), 0) << "not yet in the machine";
    Seconds(1.0f);
    ASSERT_EQ(State(), Char::InMagnetMachine);
    magnetScreen_->OnExitMagnetMachine();
    EXPECT_EQ(Exits(), 1);
    hub_->CurrentCharacterState = Char::InMagnetMachine; // as if still in the machine
    magnetScreen_->OnExitMagnetMachine();
    EXPECT_EQ(Exits(), 1);
    EXPECT_EQ(Entries(), 1) << "a second exit would read as an entry";
}

// Left by the cancel before the unpowered narration ended: its exit must not follow, nor act on a
// later visit of another machine.
TEST_F(MagnetVisitTest, AnUnpoweredMachineLeftByTheCancelSendsNobodyOutLater) {
    stop0_->GotPower = false;
    stop0_->AudioObject = Narration("NoPower", 3.0);
    ui_->OnToggleMagnetMachine(stand_);
    Seconds(5.1f);
    ASSERT_EQ(State(), Char::InMagnetMachine);
    EXPECT_TRUE(log_.Contains("[MagnetMachine] OnActivate(): no power"));
    movement_->CancelButton();
    EXPECT_EQ(Exits(), 1);
    Seconds(3.0f);
    EXPECT_EQ(Entries(), 1);
    EXPECT_EQ(Exits(), 1);
    EXPECT_FALSE(stop0_->IsInvoking());
}

TEST_F(MagnetVisitTest, AnUnpoweredMachineWithoutNarrationSendsReduzeOutAtOnce) {
    stop0_->GotPower = false;
    ui_->OnToggleMagnetMachine(stand_);
    Seconds(4.1f);
    EXPECT_EQ(Errors(log_, {"[MagnetMachine]", "AudioObject"}), 1);
    EXPECT_EQ(Exits(), 1);
    ExpectLeft();
}

} // namespace
} // namespace brisal::test
