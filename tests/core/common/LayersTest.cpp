// The layers the code names are the ones the data names: a number moved in data/layers.json
// without the code (or the other way) would send volumes into the rays or the ground out of them.

#include "core/common/Layers.h"

#include "engine/physics/PhysicsLayers.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

TEST(LayersTest, EachNamedLayerIsTheDataLayerOfThatName) {
    engine::PhysicsLayers::Load(DataFolder() + "/layers.json");
    const struct {
        const char* name;
        int number;
    } cases[] = {
        {"Default", layers::kDefault},     {"Ignore Raycast", layers::kIgnoreRaycast},
        {"Reduze", layers::kReduze},       {"Rovuza", layers::kRovuza},
        {"Terrain", layers::kTerrain},     {"Critters", layers::kCritters},
        {"Pointable", layers::kPointable}, {"Mushrooms", layers::kMushrooms},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::PhysicsLayers::NumberOf(c.name), c.number) << c.name;
    engine::PhysicsLayers::Set({});
}

} // namespace
} // namespace brisal::test
