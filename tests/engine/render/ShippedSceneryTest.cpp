// The shipped regions draw their ground, walls and far hills: the looks sit where the colliders
// are, with the built-in cube and the region's materials; and the things Reduze acts on are seen.

#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <string_view>

namespace brisal::test {
namespace {

// Runs an engine on the game's own data, so these tests fail when a scene or material file is
// changed, not only when code is. Names and material paths in the tables below must follow any
// renaming there.
class ShippedSceneryTest : public EngineTest {
protected:
    void SetUp() override {
        engine::EngineConfig config;
        // A relative path: the tests have to be started from the folder that holds data.
        config.dataPath = "data";
        MakeEngine(config);
    }
};

TEST_F(ShippedSceneryTest, MeadowsGroundWallsAndHillsHaveTheirLooksWhereTheirCollidersAre) {
    engine::SceneManager::LoadScene("3. Meadows");
    Frames(1);
    // Pairs the object that is drawn with the separate object that carries the collider, and gives
    // the material the drawn one must use.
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
        // Both must exist before their positions are compared, or a missing object would end the
        // run instead of failing with its name.
        ASSERT_NE(object, nullptr) << look.name;
        ASSERT_NE(collider, nullptr) << look.collider;
        // Look and collider are separate objects, so moving one in the scene file without the
        // other is caught here.
        EXPECT_EQ(object->transform()->position(), collider->transform()->position()) << look.name;
        auto* filter = object->GetComponent<engine::MeshFilter>();
        auto* renderer = object->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(filter && filter->sharedMesh()) << look.name;
        // The path proves that the shared built-in cube is used, not a mesh of the region's own.
        EXPECT_EQ(filter->sharedMesh()->path(), "Primitives/Cube");
        ASSERT_TRUE(renderer && renderer->sharedMaterial()) << look.name;
        EXPECT_EQ(renderer->sharedMaterial()->path(), look.material);
    }
}

// Regions whose walkable ground is one box: a look of the region's own material covers its top.
TEST_F(ShippedSceneryTest, EachRegionsGroundIsDrawnOverItsWholeColliderInTheRegionsColours) {
    struct Region {
        const char* scene;
        const char* material;
    };
    for (const Region& region : {Region{"4. PinkHills", "PinkHills/Scenery/Ground"},
                                 Region{"7. Desert", "Desert/Scenery/Sand"}}) {
        engine::SceneManager::LoadScene(region.scene);
        Frames(2);
        engine::GameObject* ground = engine::GameObject::Find("Ground");
        ASSERT_NE(ground, nullptr) << region.scene;
        auto* box = ground->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << region.scene << ": the ground keeps its collider";
        // Here the look is found through the ground object itself, not by a name of its own as in
        // Meadows.
        auto* look = ground->GetComponentInChildren<engine::MeshRenderer>();
        ASSERT_TRUE(look && look->sharedMaterial()) << region.scene << " draws no ground";
        EXPECT_EQ(look->sharedMaterial()->path(), region.material) << region.scene;
        const engine::Bounds drawn = look->bounds();
        const engine::Bounds solid = box->bounds();
        // Axes 0 and 2 are x and z, the ground's spread. The drawn box may reach further than the
        // collider but not fall short by more than 0.01: for a collider from -50 to 50, a look
        // from -60 to 60 passes and one from -49 to 50 fails.
        for (int axis : {0, 2}) {
            EXPECT_LE(drawn.center[axis] - drawn.extents[axis], solid.center[axis] - solid.extents[axis] + 0.01f)
                << region.scene << " axis " << axis;
            EXPECT_GE(drawn.center[axis] + drawn.extents[axis], solid.center[axis] + solid.extents[axis] - 0.01f)
                << region.scene << " axis " << axis;
        }
        // Height is checked from both sides, unlike the spread: a top drawn too high would hide
        // the feet, and one too low would leave them in the air.
        EXPECT_NEAR(drawn.center.y + drawn.extents.y, solid.center.y + solid.extents.y, 0.01f)
            << region.scene << ": the drawn top is where Reduze stands";
    }
}

TEST_F(ShippedSceneryTest, TheThingsReduzeAndRovuzaActOnAreSeen) {
    struct Thing {
        const char* scene;
        const char* name;
    };
    // Each row loads its scene afresh, even when the row before used the same one. A name with a
    // slash gives the parent first and then the child below it.
    for (const Thing& thing : {Thing{"3. Meadows", "PushStone"}, Thing{"3. Meadows", "UsePanel"},
                               Thing{"3. Meadows", "MeadowFlower"}, Thing{"3. Meadows", "Flower"},
                               Thing{"3. Meadows", "RedWoolBasket"}, Thing{"3. Meadows", "WoolDrop"},
                               Thing{"5. Beach", "Gate/WaterPump"}, Thing{"7. Desert", "Moon/MagnetStand"}}) {
        engine::SceneManager::LoadScene(thing.scene);
        Frames(2);
        // The magnet stand stays hidden until the train stands at its stop: a child is found by
        // its parent, shown or not.
        const std::string_view path = thing.name;
        // For "Gate/WaterPump" the slash is at 4, so "Gate" is looked up in the scene and
        // "WaterPump" below it. Without a slash find gives npos, and substr(0, npos) is the whole
        // name.
        const size_t slash = path.find('/');
        engine::GameObject* object = engine::GameObject::Find(path.substr(0, slash));
        if (object && slash != std::string_view::npos) {
            engine::Transform* child = object->transform()->Find(path.substr(slash + 1));
            // A missing child becomes null here, so the check below reports it by its full path
            // just like a missing object.
            object = child ? child->gameObject() : nullptr;
        }
        ASSERT_NE(object, nullptr) << thing.name;
        int drawn = 0;
        // Hidden children count too, otherwise a thing that appears later in the game would seem
        // to have no mesh.
        for (engine::MeshRenderer* renderer : object->GetComponentsInChildren<engine::MeshRenderer>(/*includeInactive=*/true)) {
            auto* filter = renderer->GetComponent<engine::MeshFilter>();
            // A renderer counts only with both a mesh and a material; one such part is enough for
            // the thing to pass.
            if (filter && filter->sharedMesh() && renderer->sharedMaterial())
                ++drawn;
        }
        EXPECT_GT(drawn, 0) << thing.name << " has no mesh to draw";
    }
}

} // namespace
} // namespace brisal::test
