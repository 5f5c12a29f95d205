#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "tests/support/ShippedGame.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brisal::test {
namespace {

// The shipped Meadows machines script from the README's store: Meadows, Rovuza met and free.
class ShippedMachinesTest : public ShippedGameTest {
protected:
    void SetUp() override { StartFromFlow("meadows-machines"); }
};

TEST_F(ShippedMachinesTest, TheScriptVisitsBothMachinesScansTheSaddleAndLightsTheLamp) {
    ASSERT_TRUE(Play("meadows-machines.txt", 200.0));

    // The visits in the order the script makes them; each step after the one before.
    const std::vector<std::string> steps = {
        "[UIManager] Enter KnittingMachine KnittingMachine",
        "[CameraController] Rovuza -> EnteredKnittingMachine",
        "[UIManager] Exit KnittingMachine",
        "[UIManager] Enter MemoryMachine MemoryMachine",
        "[UIManager] Exit MemoryMachine",
    };
    ExpectInOrder(steps);

    // The scan learnt the saddle's leather, after the three fabrics Reduze is first dressed in, and
    // remembered the saddle as scanned.
    EXPECT_EQ(Serializer::OnLoadString("savedKnownFabrics"), "Leather27;Simple17;Simple13;Leather2;");
    engine::GameObject* saddle = engine::GameObject::Find("LeatherSaddle");
    ASSERT_NE(saddle, nullptr);
    EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(saddle)));

    // The big light, pressed by the lamp, woke it: its light is still up when the script ends.
    engine::GameObject* lamp = engine::GameObject::Find("Lamp");
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(lamp->GetComponent<engine::Light>(), nullptr);
    EXPECT_GT(lamp->GetComponent<engine::Light>()->intensity, 0.0f);

    // Nothing in the shipped data is refused or missing along the way.
    for (const auto& line : log_.Lines())
        EXPECT_TRUE(line.level != engine::LogLevel::Error && line.level != engine::LogLevel::Warning) << line.text;
}

} // namespace
} // namespace brisal::test
