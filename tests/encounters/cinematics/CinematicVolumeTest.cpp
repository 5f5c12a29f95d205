// The story volumes as one family: what each reads from the scene data and which messages it
// answers, since they share one base yet must keep the data and the chain's save exactly as each
// type had them; and the common fields a volume does not read, reported when the data sets them.

#include "encounters/cinematics/CinematicTrigger.h"
#include "encounters/cinematics/CinematicTriggerEnterMeadowsBeach.h"
#include "encounters/cinematics/CinematicTriggerNoSave.h"
#include "encounters/knitting/CinematicTriggerEnterKnittingMachine.h"
#include "encounters/knitting/CinematicTriggerInKnittingMachine.h"
#include "encounters/levelends/CinematicEndLevelTrigger.h"
#include "encounters/levelends/CinematicTriggerJustBeforeEnd.h"
#include "encounters/moon/CinematicTriggerEnterTheMoon.h"
#include "encounters/moon/CinematicTriggerExitTheMoon.h"
#include "encounters/moon/CinematicTriggerToTheMoon.h"
#include "tests/encounters/cinematics/CinematicFixture.h"

#include "engine/core/TypeInfo.h"

namespace brisal::test {
namespace {

TEST(CinematicVolumeFamilyTest, EachVolumeReadsTheCommonFieldsAndOffersRepeatAndOnSaveOnlyWhereItDid) {
    struct Case {
        const engine::TypeInfo& type;
        bool repeat;
        bool answersSave;
    };
    const Case cases[] = {
        {CinematicTrigger::StaticType(), true, true},
        {CinematicTriggerNoSave::StaticType(), true, false},
        {CinematicTriggerEnterMeadowsBeach::StaticType(), true, true},
        {CinematicTriggerEnterKnittingMachine::StaticType(), false, true},
        {CinematicTriggerInKnittingMachine::StaticType(), false, true},
        {CinematicTriggerJustBeforeEnd::StaticType(), true, true},
        {CinematicTriggerEnterTheMoon::StaticType(), false, false},
        {CinematicTriggerExitTheMoon::StaticType(), false, false},
        {CinematicTriggerToTheMoon::StaticType(), false, false},
        {CinematicEndLevelTrigger::StaticType(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.Name());
        // Found by the name the scene data uses, not by the base's.
        EXPECT_EQ(engine::TypeInfo::Find(c.type.Name()), &c.type);
        EXPECT_TRUE(c.type.IsA(CinematicVolume::StaticType()));
        for (const char* field : {"CameraTransition", "AudioObject", "ReduzePosition", "IsRun", "EndCinematic",
                                  "FixedCameraPosition", "LerpLocation", "duration", "CinematicLookAt", "thisCurve"})
            EXPECT_NE(c.type.FieldNamed(field), nullptr) << field;
        EXPECT_EQ(c.type.FieldNamed("Repeat") != nullptr, c.repeat);
        // The chain's save is broadcast to every member: a volume that never saved must not answer.
        EXPECT_EQ(c.type.FindHandler(engine::Name("OnSave")) != nullptr, c.answersSave);
        for (const char* handler : {"TriggerEnter", "Movement", "CameraTween"})
            EXPECT_NE(c.type.FindHandler(engine::Name(handler)), nullptr) << handler;
        // The chain and the scenes look volumes up by their own type: siblings must not match.
        EXPECT_EQ(c.type.IsA(CinematicTrigger::StaticType()), &c.type == &CinematicTrigger::StaticType());
    }
    EXPECT_EQ(engine::TypeInfo::Find("CinematicVolume"), nullptr);
    EXPECT_FALSE(CinematicVolume::StaticType().CanCreate());
}

class CinematicVolumeTest : public CinematicTest {};

TEST_F(CinematicVolumeTest, ACommonFieldTheVolumeDoesNotReadIsReportedAtLoad) {
    auto* beforeTheEnd = Volume<CinematicTriggerJustBeforeEnd>("BeforeTheEnd");
    beforeTheEnd->AudioObject = Narration("Warning", 1.0);
    beforeTheEnd->EndCinematic = true;
    auto* levelEnd = Volume<CinematicEndLevelTrigger>("LevelEnd", {30, 0, 30});
    levelEnd->EndCinematic = true;
    levelEnd->MovementDelay = 2.0f;
    auto* quiet = Volume<CinematicEndLevelTrigger>("QuietEnd", {40, 0, 40});
    quiet->EndCinematic = true;
    Frames(1);
    EXPECT_TRUE(log_.Contains("[CinematicTriggerJustBeforeEnd] 'BeforeTheEnd': field 'EndCinematic' is not read"));
    EXPECT_TRUE(log_.Contains("[CinematicEndLevelTrigger] 'LevelEnd': field 'MovementDelay' is not read"));
    EXPECT_FALSE(log_.Contains("'QuietEnd': field"));
}

} // namespace
} // namespace brisal::test
