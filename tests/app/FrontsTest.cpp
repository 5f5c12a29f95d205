// The calls a lower game folder makes upward go through fronts the folder above registers when
// its types are registered. A front left unregistered fails no build: its calls would quietly do
// nothing (no wind at a region load, no ability icons, undressed scan targets, scans that grant no
// fabric, no ability buttons, a game flow that sees no hub). The tests' main registers the game's
// types as the program does.

#include "characters/fronts/AbilityIcons.h"
#include "characters/fronts/Fabrics.h"
#include "characters/fronts/PartAbilities.h"
#include "characters/fronts/Pickups.h"
#include "core/fronts/FabricLooks.h"
#include "core/fronts/Front.h"
#include "core/fronts/HubFront.h"
#include "core/fronts/RegionWind.h"

#include "engine/core/TypeInfo.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace brisal::test {
namespace {

TEST(FrontsTest, EveryFrontIsRegisteredByTheGameTypes) {
    struct Case {
        const char* front;
        bool registered;
    };
    const Case cases[] = {
        {"RegionWind", Front<RegionWind>::Get() != nullptr},
        {"FabricLooks", Front<FabricLooks>::Get() != nullptr},
        {"AbilityIcons", Front<AbilityIcons>::Get() != nullptr},
        {"FabricCatalogue", Front<FabricCatalogue>::Get() != nullptr},
        {"PartAbilities", Front<PartAbilities>::Get() != nullptr},
        // The default front answers as a missing hub always does.
        {"HubFront", typeid(HubFront::Get()) != typeid(HubFront)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.registered) << c.front << " has no registered implementation";
}

// The hub makes the carried copy's component by its type name: a renamed or unregistered type
// would leave every picked-up item without its show and its drop.
TEST(FrontsTest, TheCarriedCopyTypeIsRegisteredAndCarries) {
    const engine::TypeInfo* type = engine::TypeInfo::Find(CarriedPickup::kTypeName);
    ASSERT_NE(type, nullptr) << CarriedPickup::kTypeName << " is not registered";
    EXPECT_TRUE(type->IsA(CarriedPickup::StaticType()));
    EXPECT_TRUE(type->CanCreate());
}

} // namespace
} // namespace brisal::test
