// The shipped Beach creatures, played as the beach-creatures flow plays them: the loose rock and
// the bridge rock are seen to fall, and the obstacle in the creek's gap goes once the bridge is
// down.

#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "tests/support/ShippedGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/navigation/NavMeshObstacle.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

class ShippedBeachCreaturesTest : public ShippedGameTest {
protected:
    void SetUp() override {
        StartFromFlow("beach-creatures");
        ASSERT_TRUE(StartScript("beach-creatures.txt"));
    }
    static engine::Transform* Find(const char* path) {
        engine::GameObject* object = engine::GameObject::Find(path);
        return object ? object->transform() : nullptr;
    }
    /// How far the object's up axis leans from the world's, in degrees.
    static float Lean(const engine::Transform* t) {
        const engine::Vector3 up = t->rotation() * engine::Vector3(0, 1, 0);
        return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
    }
};

TEST_F(ShippedBeachCreaturesTest, TheRocksAreSeenToFallAndTheBridgeOpensTheCreek) {
    ASSERT_FALSE(PlayUntil(30.0));
    engine::Transform* loose = Find("Creatures/Woodpecker/LooseRock/Stone");
    engine::Transform* bridge = Find("Creatures/Whale/BridgeRock/Pivot/Stone");
    engine::Transform* gap = Find("Creatures/Whale/BridgeGap");
    ASSERT_TRUE(loose && bridge && gap);
    EXPECT_LT(Lean(loose), 1.0f);
    EXPECT_LT(Lean(bridge), 1.0f);
    EXPECT_TRUE(gap->gameObject()->activeInHierarchy());

    ASSERT_FALSE(PlayUntil(57.0)); // the rock fell at about 50 s
    EXPECT_GT(Lean(loose), 60.0f);
    ASSERT_FALSE(PlayUntil(78.0)); // the whale landed at about 70 s
    EXPECT_GT(Lean(bridge), 80.0f);
    EXPECT_FALSE(gap->gameObject()->activeInHierarchy());
    ExpectNoErrorsOrWarnings();
}

} // namespace
} // namespace brisal::test
