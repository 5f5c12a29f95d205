// The fifteen worn-fabric slots: their index, and the camouflage shares over the recorded slots.

#include "creature/assembly/WornFabrics.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// The expected index is the part's place in the dressing order times three, plus the channel.
// ArmLeft comes second, so its Blue (2) is 1 * 3 + 2 = 5, and Head comes last, so its Blue is 4 *
// 3 + 2 = 14.
TEST(WornFabricsTest, SlotsAreInDressingOrderWhateverTheSlotValues) {
    EXPECT_EQ(WornFabrics::Index(E_BodyPart::Legs, 0), 0);
    EXPECT_EQ(WornFabrics::Index(E_BodyPart::ArmLeft, 2), 5);
    EXPECT_EQ(WornFabrics::Index(E_BodyPart::Body, 1), 10);
    EXPECT_EQ(WornFabrics::Index(E_BodyPart::Head, 2), 14);
    EXPECT_EQ(WornFabrics::ChannelIndex("Blue"), 2);
    // Channel names are matched with their case.
    EXPECT_FALSE(WornFabrics::ChannelIndex("blue"));
}

// Red weighs as much as Green and Blue together. Five Reds are 50 %, and four Greens add 5 % each
// to make 70 %.
TEST(WornFabricsTest, CamouflageSharesAndTheThreshold) {
    struct Case {
        const char* what;
        std::vector<int> slotsOfX; // the rest wear "Y"
        int recorded;              // the first `recorded` slots are recorded
        float share;
        const char* highest;
    };
    const Case cases[] = {
        {"the five Red channels", {0, 3, 6, 9, 12}, 15, 50.0f, "0"},
        {"Red and four Greens", {0, 3, 6, 9, 12, 1, 4, 7, 10}, 15, 70.0f, "X"},
        {"all fifteen", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 15, 100.0f, "X"},
        {"none recorded", {0, 1, 2}, 0, 0.0f, "0"},
        {"a dressing stopped after the legs", {0, 1, 2}, 3, 100.0f, "X"},
        {"the legs' Red of a part-dressed list", {0}, 3, 50.0f, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WornFabrics worn;
        // Slots fill from 0 without gaps, and shares count recorded slots only, so three slots of
        // "X" alone already make 100 %.
        for (int i = 0; i < c.recorded; ++i)
            worn.Set(i, std::find(c.slotsOfX.begin(), c.slotsOfX.end(), i) != c.slotsOfX.end() ? "X" : "Y");
        EXPECT_FLOAT_EQ(worn.Percentage("X"), c.share);
        // A share of exactly 50 % is not enough, and "0" stands for no winner.
        EXPECT_EQ(worn.Highest(), c.highest);
        EXPECT_EQ(worn.Percentage("Z"), 0.0f);
    }
}

TEST(WornFabricsTest, TheEarliestSlotWinsATie) {
    WornFabrics worn;
    worn.Set(0, "A");
    worn.Set(1, "B");
    worn.Set(2, "B");
    EXPECT_EQ(worn.Highest(), "0") << "50 % each";
    worn.Set(20, "A");
    EXPECT_EQ(worn.RecordedCount(), 3) << "an index out of range changes nothing";
}

} // namespace
} // namespace brisal::test
