// Markers and responders as scene data describe them: the field names and values the regions'
// scenes use reach the components.

#include "abilities/pickups/AbilityResult_PickUp_Component.h"
#include "abilities/responders/AbilityNoise_Component.h"
#include "abilities/responders/AbilityPush_Component.h"
#include "abilities/scan/ScanableObject.h"
#include "tests/abilities/AbilityMarkerFixture.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Builds one object from JSON text through a prefab and checks that its values arrive in the typed
// fields of the marker and its responders.
class SceneDataTest : public AbilityMarkerTest {};

TEST_F(SceneDataTest, AMarkerWithItsRespondersReadsEveryFieldFromData) {
    // The components refer to other objects by their path from the root, such as "Basket/Mark",
    // and give enum values by name. Each value is written out in full, so the checks below compare
    // with this text.
    const nlohmann::json node = nlohmann::json::parse(R"({
        "name": "Basket",
        "components": [
            {"type": "ReduzeAbility_Object", "AbilityNeeded": "PickUp", "AutoReset": false, "TimeOutTime": 2.5,
             "Secret": true},
            {"type": "AbilityUse_Component", "GoLocation": "Basket/Mark", "EffectSpawnLocation": "Basket/Mark"},
            {"type": "AbilityNoise_Component", "ScanableObject": "Basket/Scan",
             "GoToLocationGameObject": "Basket/Mark"},
            {"type": "AbilityResult_PickUp_Component", "PickupOrDropLocation": "Basket/Mark",
             "isDropLocation": true, "Pickupable": "WoolBlue"}
        ],
        "children": [{"name": "Mark"}, {"name": "Scan", "components": [{"type": "ScanableObject"}]}]
    })");
    engine::Prefab prefab(node, "basket");
    engine::GameObject* basket = engine::Instantiate(prefab);
    ASSERT_NE(basket, nullptr);
    // Checked before the fields, so that a complaint logged during loading fails the test even
    // where a field happens to hold the expected value.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "Basket"), 0);

    auto* marker = basket->GetComponent<ReduzeAbility_Object>();
    EXPECT_EQ(marker->AbilityNeeded, E_ReduzeAbility::PickUp);
    EXPECT_FALSE(marker->AutoReset);
    EXPECT_TRUE(marker->Secret);
    EXPECT_FLOAT_EQ(marker->TimeOutTime, 2.5f);
    // Child 0 is "Mark", the first in the list of children; swapping the two would make the
    // comparisons below look at the scan target.
    engine::GameObject* mark = basket->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(basket->GetComponent<AbilityUse_Component>()->GoLocation.Get(), mark);
    auto* noise = basket->GetComponent<AbilityNoise_Component>();
    EXPECT_EQ(noise->GoToLocationGameObject.Get(), mark);
    // Only shows that the path to the component on "Scan" was resolved, not which object it led
    // to.
    EXPECT_NE(noise->ScanableObject.Get(), nullptr);
    auto* place = basket->GetComponent<AbilityResult_PickUp_Component>();
    EXPECT_EQ(place->PickupOrDropLocation.Get(), mark);
    EXPECT_TRUE(place->isDropLocation);
    EXPECT_EQ(place->Pickupable, E_PickUpable::WoolBlue);
}

} // namespace
} // namespace brisal::test
