// The shipped Meadows scene draws its ground, walls and far hills: the Scenery prefab's boxes sit
// where the colliders are, with the built-in cube and the region's materials.

#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

class ShippedSceneryTest : public EngineTest {
protected:
    void SetUp() override {
        engine::EngineConfig config;
        config.dataPath = "data";
        MakeEngine(config);
    }
};

TEST_F(ShippedSceneryTest, MeadowsGroundWallsAndHillsHaveTheirLooksWhereTheirCollidersAre) {
    engine::SceneManager::LoadScene("3. Meadows");
    Frames(1);
    struct Look {
        const char* name;
        const char* collider;
        const char* material;
    };
    for (const Look& look : {Look{"Scenery/GroundLook", "Ground", "Meadows/Scenery/Grass"},
                             Look{"Scenery/GroundBeyondGapLook", "GroundBeyondGap", "Meadows/Scenery/Grass"},
                             Look{"Scenery/StoneWallLook", "StoneWall", "Meadows/Scenery/Stone"},
                             Look{"Scenery/BackWallLook", "BackWall", "Meadows/Scenery/Stone"},
                             Look{"Scenery/RoofLook", "Roof", "Meadows/Scenery/Wood"},
                             Look{"Scenery/DistantHillsLook", "DistantHills", "Meadows/Scenery/Hills"}}) {
        engine::GameObject* object = engine::GameObject::Find(look.name);
        engine::GameObject* collider = engine::GameObject::Find(look.collider);
        ASSERT_NE(object, nullptr) << look.name;
        ASSERT_NE(collider, nullptr) << look.collider;
        EXPECT_EQ(object->transform()->position(), collider->transform()->position()) << look.name;
        auto* filter = object->GetComponent<engine::MeshFilter>();
        auto* renderer = object->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(filter && filter->sharedMesh()) << look.name;
        EXPECT_EQ(filter->sharedMesh()->path(), "Primitives/Cube");
        ASSERT_TRUE(renderer && renderer->sharedMaterial()) << look.name;
        EXPECT_EQ(renderer->sharedMaterial()->path(), look.material);
    }
}

} // namespace
} // namespace brisal::test
