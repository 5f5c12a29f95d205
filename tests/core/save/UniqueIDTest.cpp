// The per-object save key. Saved games depend on its exact text.

#include "core/save/UniqueID.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// The halves go by the value the float really holds: 0.25 is an exact tie and goes away from zero
// to 0.3, 0.15f lies just above 0.15 and gives 0.2, while 1.05f lies just below 1.05 and gives
// 1.0. The sign stays even when the digits round to zero, so -0.04 gives "-0.0".
TEST(UniqueID, CoordinatesRoundHalfAwayFromZeroOnTheExactFloat) {
    const std::pair<float, const char*> cases[] = {
        {12.34f, "12.3"},      {0.04f, "0.0"},
        {-7.0f, "-7.0"},       {-0.04f, "-0.0"},
        {0.05f, "0.1"},        {1e6f, "1000000.0"},
        {-0.0f, "-0.0"},       {0.25f, "0.3"},
        {-0.25f, "-0.3"},      {0.15f, "0.2"},
        {2.45f, "2.5"},        {1.05f, "1.0"},
        {-9999.0f, "-9999.0"}, {123456.789f, "123456.8"},
    };
    for (auto [value, text] : cases)
        EXPECT_EQ(UniqueID::FormatPosition({value, 0, 0}), std::string("(") + text + ", 0.0, 0.0)") << value;
}

class UniqueIDObjects : public EngineTest {};

TEST_F(UniqueIDObjects, KeyIsSceneNameObjectNameAndRoundedPosition) {
    engine::Scene* meadows = Eng().Scenes().CreateScene("Meadows");
    engine::GameObject* lever = engine::GameObject::Create("Lever", meadows);
    lever->transform()->SetPosition({12.34f, 0.04f, -7.0f});
    EXPECT_EQ(UniqueID::GetUniqueString(lever), "Meadows_Lever_(12.3, 0.0, -7.0)");
    EXPECT_EQ(UniqueID::GetUniqueString(lever->transform()), "Meadows_Lever_(12.3, 0.0, -7.0)");

    engine::GameObject* twin = engine::GameObject::Create("Lever", meadows);
    // 12.34 and 12.3 both print as 12.3, 0.04 and 0 as 0.0, -7 and -6.96 as -7.0, so two objects
    // of one name this close together get the same key.
    twin->transform()->SetPosition({12.3f, 0.0f, -6.96f});
    EXPECT_EQ(UniqueID::GetUniqueString(twin), UniqueID::GetUniqueString(lever)); // within 0.05 on each axis

    lever->transform()->SetPosition({12.34f, 1.0f, -7.0f});
    EXPECT_EQ(UniqueID::GetUniqueString(lever), "Meadows_Lever_(12.3, 1.0, -7.0)"); // taken at the call
}

TEST_F(UniqueIDObjects, NoObjectGivesAnEmptyKeyAndAnError) {
    // The cast gives the null pointer a type, which a bare nullptr lacks when an overload has to
    // be chosen.
    EXPECT_EQ(UniqueID::GetUniqueString(static_cast<engine::GameObject*>(nullptr)), "");
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "[UniqueID]"), 1);
}

} // namespace
} // namespace brisal::test
