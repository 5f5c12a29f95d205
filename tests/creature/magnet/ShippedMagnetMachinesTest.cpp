// The Desert's four magnet machines as shipped: every pushed arm reaches each switch on both of its
// sides or on neither (a switch reached on one side only made a press hang on the sides of its
// neighbours, and machine 2 could not be solved by its arms pressed in order), every switch is
// within some arm's reach, and the camera's stop looks at the machine from in front.

#include "creature/magnet/MagnetMachine.h"
#include "creature/magnet/MagnetMachineBump.h"
#include "tests/support/ShippedGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace brisal::test {
namespace {

class ShippedMagnetMachinesTest : public ShippedGameTest {
protected:
    void SetUp() override { StartFromFlow("desert-magnet"); }
};

/// Where arm `arm` stands while pressed (pushed out to local x 1), its rest kept.
engine::Vector3 PushedArm(engine::GameObject& arm) {
    const engine::Vector3 rest = arm.transform()->localPosition();
    arm.transform()->SetLocalPosition({1.0f, rest.y, rest.z});
    const engine::Vector3 reach = arm.transform()->position();
    arm.transform()->SetLocalPosition(rest);
    return reach;
}

/// The switch's world positions on its current side and on the other one (flipped there and back).
std::pair<engine::Vector3, engine::Vector3> BothSides(MagnetMachineBump& bump) {
    const engine::Vector3 here = bump.transform()->position();
    bump.OnHit();
    const engine::Vector3 there = bump.transform()->position();
    bump.OnHit();
    return {here, there};
}

TEST_F(ShippedMagnetMachinesTest, ArmsReachSwitchesOnBothSidesOrNoneAndTheCameraFacesTheMachine) {
    ASSERT_TRUE(StartScript("desert-magnet.txt"));
    PlayUntil(15.0); // the Desert is loaded by then
    const std::vector<MagnetMachine*> machines = engine::FindObjectsOfType<MagnetMachine>();
    ASSERT_EQ(machines.size(), 4u);
    for (MagnetMachine* machine : machines) {
        SCOPED_TRACE(machine->gameObject()->name());
        ASSERT_EQ(machine->Arms.size(), static_cast<size_t>(MagnetMachine::kArms));
        ASSERT_EQ(machine->bumps.size(), static_cast<size_t>(MagnetMachine::kSwitchesToFix));
        std::vector<int> reachedBy(machine->bumps.size(), 0);
        engine::Vector3 middle{0, 0, 0};
        for (size_t a = 0; a < machine->Arms.size(); ++a) {
            const engine::Vector3 reach = PushedArm(*machine->Arms[a]);
            middle += reach / static_cast<float>(machine->Arms.size());
            for (size_t s = 0; s < machine->bumps.size(); ++s) {
                const auto [here, there] = BothSides(*machine->bumps[s]);
                const bool nearHere = glm::distance(here, reach) < MagnetMachine::kArmReach;
                const bool nearThere = glm::distance(there, reach) < MagnetMachine::kArmReach;
                EXPECT_EQ(nearHere, nearThere) << "arm " << a << " reaches switch " << s << " on one side only";
                reachedBy[s] += nearHere ? 1 : 0;
            }
        }
        for (size_t s = 0; s < reachedBy.size(); ++s)
            EXPECT_GT(reachedBy[s], 0) << "no arm reaches switch " << s;

        ASSERT_TRUE(machine->CameraStaticLocation);
        const engine::Transform* camera = machine->CameraStaticLocation->transform();
        const engine::Vector3 toMachine = glm::normalize(middle - camera->position());
        EXPECT_GT(glm::dot(camera->forward(), toMachine), 0.9f) << "the camera's stop looks at the arms";
        EXPECT_GT(glm::distance(camera->position(), middle), 3.0f) << "and stands back from them";
    }
}

} // namespace
} // namespace brisal::test
