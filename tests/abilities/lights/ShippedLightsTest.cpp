// The shipped Meadows lights script, played the way the brisal program plays an input script,
// from the README's progress store (Meadows, Rovuza met): the grove's mushrooms charge under the
// big light and fade after it, the eye sees Rovuza, the wind's streaks match its strength.

#include "abilities/atmosphere/WindFXManager.h"
#include "abilities/lights/EmissionLightComponent.h"
#include "tests/support/ShippedGame.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brisal::test {
namespace {

class ShippedLightsTest : public ShippedGameTest {
protected:
    void SetUp() override { StartFromFlow("meadows-lights"); }

    /// The charges traced for `mushroom`, in order.
    std::vector<float> Charges(const std::string& mushroom) const {
        const std::string lead = "[EmissionLightComponent] " + mushroom + " charge ";
        std::vector<float> charges;
        for (const auto& line : log_.Lines())
            if (line.text.rfind(lead, 0) == 0)
                charges.push_back(std::stof(line.text.substr(lead.size())));
        return charges;
    }
};

TEST_F(ShippedLightsTest, TheGroveChargesUnderTheBigLightTheEyeSeesRovuzaAndTheWindHasItsStreaks) {
    ASSERT_TRUE(Play("meadows-lights.txt", 200.0));

    EXPECT_GT(log_.Count(engine::LogLevel::Info, "Hit eye"), 0);
    ASSERT_TRUE(WindFXManager::Instance);
    const int streaks = static_cast<int>(WindFXManager::Instance->WindStrength() * 100.0f);
    EXPECT_EQ(streaks, 30);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "[WindFlyController] " + std::to_string(streaks) + " streaks"), 1);

    // A second apart: rising by about 0.5 a second under the big light up to its end, falling a
    // little, rising again while Rovuza points at the mushroom, then falling to nothing (the steps
    // at each turn are part rise, part fall).
    const std::vector<float> charges = Charges("GlowingMushroom");
    ASSERT_GE(charges.size(), 30u);
    auto lit = charges.begin();
    while (lit + 1 != charges.end() && (*lit == 0.0f || *(lit + 1) >= *lit))
        ++lit;
    ASSERT_GE(lit - charges.begin(), 8);
    EXPECT_GT(*lit, 4.5f) << "10 s of big light";
    EXPECT_LT(*lit, 5.5f);
    for (auto it = lit - 8; it != lit - 1; ++it)
        EXPECT_NEAR(*(it + 1) - *it, 0.5f, 0.06f) << "rising under the big light";
    const auto peak = std::max_element(lit, charges.end());
    EXPECT_GT(*peak, *lit) << "pointing charges it again";
    ASSERT_GE(charges.end() - peak, 9);
    for (auto it = peak + 1; it != peak + 8; ++it)
        EXPECT_NEAR(*it - *(it + 1), 0.5f, 0.06f) << "falling";
    EXPECT_EQ(charges.back(), 0.0f);

    // Left behind, the mushrooms sleep; the AlwaysOn one keeps its lowest glow.
    for (const char* name : {"GlowingMushroom", "GlowingMushroomTall"}) {
        engine::GameObject* object = engine::GameObject::Find(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_FALSE(object->GetComponent<EmissionLightComponent>()->enabled()) << name;
    }
    EXPECT_FLOAT_EQ(Charges("GlowingMushroomAlwaysOn").back(), 0.25f);

    for (const auto& line : log_.Lines())
        EXPECT_TRUE(line.level != engine::LogLevel::Error && line.level != engine::LogLevel::Warning) << line.text;
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "Glowing Mushrooms require a collider"), 0);
}

} // namespace
} // namespace brisal::test
