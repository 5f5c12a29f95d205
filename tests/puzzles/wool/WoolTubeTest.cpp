// The wool tube: the right colour opens its door and shoots nothing; a wrong colour goes out along
// the current direction, and a push between two deliveries changes where the next one goes; the
// pushes cycle the directions; a short dispenser list is reported at load and a wrong colour with no
// dispenser for its direction is dropped with a warning.

#include "puzzles/wool/WoolTube.h"
#include "abilities/wool/BallOfWoolDrop.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/World.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <gtest/gtest.h>

namespace brisal::test {

/// Records what the tube asks of its door.
class DoorProbe : public engine::Behaviour, public MessageRecorder<> {
    ENGINE_COMPONENT(DoorProbe, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<DoorProbe>& t) {
        ENGINE_HANDLER(OnActivateAbilityByScript);
        ENGINE_HANDLER(OnSetColorVisual);
    }
    void OnActivateAbilityByScript() { Record("OnActivateAbilityByScript"); }
    void OnSetColorVisual(E_PickUpable) { Record("OnSetColorVisual"); }
};

ENGINE_REGISTER_COMPONENT(DoorProbe)

namespace {

class WoolTubeTest : public EngineTest {
protected:
    WoolTube* Tube(int directions, int dispensers) {
        engine::GameObject* object = Place("WoolTube", {0, 0, 0});
        auto* tube = object->AddComponent<WoolTube>();
        tube->CorrectBallOfWool = E_PickUpable::WoolGreen;
        door_ = Place("Door", {0, 0, 5})->AddComponent<DoorProbe>();
        tube->DoorToOpen = door_->gameObject();
        tube->PlaceLocation = Child(object, "Place");
        tube->Tube = Child(object, "Turning");
        for (int i = 0; i < directions; ++i)
            tube->RotationObjects.emplace_back(Child(object, "Direction" + std::to_string(i)));
        for (int i = 0; i < dispensers; ++i)
            tube->BallOfWoolCurves.emplace_back(
                Child(object, "Out" + std::to_string(i))->AddComponent<BallOfWoolDrop>());
        return tube;
    }
    int Rolls(int direction) const {
        return log_.Count(engine::LogLevel::Info, "'Out" + std::to_string(direction) + "': a ball of");
    }
    DoorProbe* door_ = nullptr;
};

TEST_F(WoolTubeTest, TheRightColourOpensTheDoorAndAWrongOneIsShotOutWhereTheTubePoints) {
    WoolTube* tube = Tube(3, 3);
    Frames(1);
    EXPECT_EQ(door_->Count("OnSetColorVisual"), 1);

    tube->OnWoolBallColorEnum(E_PickUpable::WoolGreen);
    EXPECT_EQ(door_->Count("OnActivateAbilityByScript"), 1);
    EXPECT_EQ(Rolls(0) + Rolls(1) + Rolls(2), 0);

    tube->OnWoolBallColorEnum(E_PickUpable::WoolRed);
    EXPECT_EQ(Rolls(0), 1);
    EXPECT_EQ(tube->BallOfWoolCurves[0]->Color, E_PickUpable::WoolRed);
    tube->OnActivateAbility();
    tube->OnWoolBallColorEnum(E_PickUpable::WoolBlue);
    EXPECT_EQ(Rolls(1), 1);
    EXPECT_EQ(tube->BallOfWoolCurves[1]->Color, E_PickUpable::WoolBlue);
    EXPECT_EQ(door_->Count("OnActivateAbilityByScript"), 1);

    int seen[4];
    for (int& state : seen) {
        state = tube->RotateState;
        tube->OnActivateAbility();
    }
    EXPECT_EQ(std::vector<int>(seen, seen + 4), (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(WoolTubeTest, AShortDispenserListIsReportedAndAColourWithNoWayOutIsDropped) {
    WoolTube* tube = Tube(3, 2);
    Frames(1);
    EXPECT_EQ(
        log_.Count(engine::LogLevel::Error, "'BallOfWoolCurves' holds 2 dispenser(s) for 3 direction(s)"), 1);
    tube->OnActivateAbility();
    tube->OnActivateAbility();
    tube->OnWoolBallColorEnum(E_PickUpable::WoolRed);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "direction 2 has no dispenser; the ball is dropped"), 1);
    EXPECT_EQ(Rolls(0) + Rolls(1), 0);
}

} // namespace
} // namespace brisal::test
