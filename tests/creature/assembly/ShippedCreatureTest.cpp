// The shipped root and Meadows, played the way the brisal program plays the main-menu script on a
// store at Meadows: Reduze is built from the damaged elephant and dressed in the three default
// fabrics before the region is ready, and the store learns what a fresh game knows.

#include "core/save/Serializer.h"
#include "tests/support/ShippedGame.h"


#include <gtest/gtest.h>

#include <string>

namespace brisal::test {
namespace {

class ShippedCreatureTest : public ShippedGameTest {
protected:
    void SetUp() override { StartFromFlow("meadows-click"); }
};

TEST_F(ShippedCreatureTest, ReduzeIsBuiltAndDressedBeforeTheMeadowsAreReady) {
    ASSERT_TRUE(Play("main-menu.txt", 60.0));
    const size_t built = Find("[CreatureController] 'Reduze': built from Legs_ElephantDamaged, Body_ElephantDamaged, "
                              "ArmLeft_ElephantDamaged, ArmRight_ElephantDamaged, Head_ElephantDamaged");
    const size_t ready = Find("[GameManager] Level '3. Meadows' ready: IsGame");
    ASSERT_LT(ready, log_.Lines().size());
    EXPECT_LT(built, ready);

    EXPECT_EQ(Serializer::OnLoadString("savedKnownBodyParts"), "ElephantDamaged;Elephant;");
    EXPECT_EQ(Serializer::OnLoadString("savedKnownFabrics"), "Leather27;Simple17;Simple13;");
    for (const char* slot : {"Legs", "ArmLeft", "ArmRight", "Body", "Head"}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(Serializer::OnLoadString(std::string(slot) + "Red"), "Leather27");
        EXPECT_EQ(Serializer::OnLoadString(std::string(slot) + "Green"), "Simple17");
        EXPECT_EQ(Serializer::OnLoadString(std::string(slot) + "Blue"), "Simple13");
    }
    ExpectNoErrorsOrWarnings();
}

} // namespace
} // namespace brisal::test
