// Meadows' housekeeping pieces as shipped: the editor-only markers hide or remove themselves at
// load (the guide's mesh hidden, the note, the console and the platform marks gone), and the
// settling rubble drops its bodies and colliders once it has come to rest or after 5 s.

#include "tests/support/ShippedGame.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

using engine::GameObject;

class ShippedHousekeepingTest : public ShippedGameTest {
protected:
    // Meadows, Reduze saved beside the gap (the store of the menu extras' gap run).
    void SetUp() override { StartWith("Init%1#\n#FinishedIntroVideo%1#CurrentGameState%3#PlayerLocation%14+0+3#"); }
};

TEST_F(ShippedHousekeepingTest, EditorMarkersLeaveAndRubbleSettlesInMeadows) {
    bool rubbleHadBodies = false;
    ASSERT_TRUE(Play("meadows-gap-music.txt", 60.0, [&] {
        if (GameObject* rubble = GameObject::Find("Markers/SettlingRubble/Rubble1"))
            rubbleHadBodies = rubbleHadBodies || rubble->GetComponent<engine::Rigidbody>() != nullptr;
    }));
    ASSERT_NE(GameObject::Find("Markers/EditorMarkers"), nullptr);
    GameObject* guide = GameObject::Find("Markers/EditorMarkers/PathGuide");
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(guide->GetComponent<engine::Renderer>()->enabled());
    for (const char* gone : {"PlacementNote", "ConsoleCameraMark", "DesktopOnlyMark"})
        EXPECT_EQ(GameObject::Find(std::string("Markers/EditorMarkers/") + gone), nullptr) << gone;

    EXPECT_TRUE(rubbleHadBodies);
    for (const char* name : {"Rubble1", "Rubble2", "Rubble3"}) {
        GameObject* rubble = GameObject::Find(std::string("Markers/SettlingRubble/") + name);
        ASSERT_NE(rubble, nullptr) << name;
        EXPECT_EQ(rubble->GetComponent<engine::Collider>(), nullptr) << name;
        EXPECT_GT(rubble->transform()->position().y, -1.0f) << name; // it came to rest on the ground
    }
    ExpectNoErrorsOrWarnings();
}

} // namespace
} // namespace brisal::test
