// The water works: the drain both ways with each end saved and loaded, the dam that ignores a
// second use while it drains and stays open, and the water wheel's quarter turns.

#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "puzzles/water/Puzzle_BeachDam.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brisal::test {
namespace {

// Drives a drain, a dam and a water wheel through OnUse, lets engine time pass and checks where
// the water or the wheel ends up. The drain and the dam are also checked against their saved keys,
// while the wheel must save nothing. Child builds the parts: it parents first and then sets the
// local position, so heights and offsets are read relative to the owner. The run times are cut
// close to each movement's length, so changing a duration or a delay in the puzzles means changing
// them here too.
engine::GameObject* Child(engine::GameObject* parent, const char* name, const engine::Vector3& local = {0, 0, 0}) {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(local);
    return g;
}

class Puzzle_WaterWorksTest : public EngineTest {
protected:
    Puzzle_PipeDrain* Drain() {
        // Every call uses the same name and place, so a drain built after the first was destroyed
        // gets the same key and loads its state.
        engine::GameObject* object = engine::GameObject::Create("Drain");
        object->SetActive(false);
        auto* drain = object->AddComponent<Puzzle_PipeDrain>();
        drain->Water = Child(object, "Water", {0, 2, 0});
        drain->WaterStartPosition = Child(object, "Full", {0, 2, 0});
        drain->WaterEndPosition = Child(object, "Drained", {0, -3, 0});
        drain->ObstacleWater = Child(object, "Obstacle");
        drain->WaterFall = Child(object, "Fall");
        object->SetActive(true);
        Frames(1);
        return drain;
    }
    float WaterY(const Puzzle_PipeDrain* d) const { return d->Water->transform()->localPosition().y; }
};

TEST_F(Puzzle_WaterWorksTest, TheDrainTogglesBothWaysAndEachEndIsSavedAndLoaded) {
    Puzzle_PipeDrain* drain = Drain();
    const std::string key = UniqueID::GetUniqueString(drain);
    EXPECT_FALSE(drain->WaterFall->activeSelf());
    drain->OnUse();
    EXPECT_TRUE(drain->WaterFall->activeSelf());
    Eng().RunSeconds(5);
    EXPECT_GT(WaterY(drain), -3.0f);
    EXPECT_LT(WaterY(drain), 2.0f);
    // Together with the 5 s above this is 10.1 s, just past the 10 s the water takes from 2 down
    // to -3.
    Eng().RunSeconds(5.1);
    EXPECT_FLOAT_EQ(WaterY(drain), -3.0f);
    EXPECT_FALSE(drain->ObstacleWater->activeSelf());
    EXPECT_TRUE(Serializer::OnLoadBool(key));

    engine::DestroyImmediate(drain->gameObject());
    drain = Drain();
    EXPECT_TRUE(drain->OnCheckCompleted()) << "a drained drain loads drained";
    EXPECT_FLOAT_EQ(WaterY(drain), -3.0f);
    EXPECT_TRUE(drain->WaterFall->activeSelf());
    EXPECT_FALSE(drain->ObstacleWater->activeSelf());

    drain->OnUse();
    Eng().RunSeconds(10.1);
    EXPECT_FLOAT_EQ(WaterY(drain), 2.0f);
    EXPECT_TRUE(drain->ObstacleWater->activeSelf());
    EXPECT_FALSE(drain->WaterFall->activeSelf());
    // Read as a string because a key never written gives "", as the wheel's test shows; "0"
    // therefore proves that the full state was really written.
    EXPECT_EQ(Serializer::OnLoadString(key), "0") << "the full state is saved too";
}

TEST_F(Puzzle_WaterWorksTest, TheDamDrainsOnceOverTwentySecondsAndIgnoresASecondUse) {
    engine::GameObject* object = engine::GameObject::Create("Dam");
    engine::GameObject* water = engine::GameObject::Create("Sea");
    // The x and z differ from 0 so that a drain which overwrote the whole position, not just the
    // height, could be noticed.
    water->transform()->SetLocalPosition({1, 0, 2});
    auto* dam = object->AddComponent<Puzzle_BeachDam>();
    dam->Water = water;
    Frames(1);
    dam->OnUse();
    Eng().RunSeconds(1.05);
    EXPECT_TRUE(dam->isTriggered);
    Eng().RunSeconds(4);
    dam->OnUse();
    // Ends 21.05 s after the first use. Had the second use, at 5.05 s, begun a new 20 s drain, the
    // dam could not be complete before 25.05 s.
    Eng().RunSeconds(16);
    EXPECT_TRUE(dam->OnCheckCompleted());
    EXPECT_FLOAT_EQ(water->transform()->localPosition().y, -17.0f);
    EXPECT_FLOAT_EQ(water->transform()->localPosition().x, 1.0f);
    EXPECT_FALSE(object->activeSelf()) << "the open dam's own object is off";
    // The key comes from the dam's game object, whereas the drain's comes from its component.
    EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(object)));
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "the dam opens"), 1);
}

// A wheel standing turned a quarter about y, so that its own x axis is not the world's, with two
// buckets on its rim and the point they face far below.
class Puzzle_WaterRadTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* object = engine::GameObject::Create("WaterWheel");
        wheel_ = object->AddComponent<Puzzle_WaterRad>();
        wheel_->Rad = Child(object, "Rad", {0, 1, 0});
        wheel_->Rad->transform()->SetRotation(start_);
        wheel_->Bakjes = {Child(wheel_->Rad.Get(), "Bucket0", {0, 1.2f, 0}), Child(wheel_->Rad.Get(), "Bucket1", {0, 0, 1.2f})};
        wheel_->LookatBakjes = Child(object, "Below", {0, -30, 0});
        Frames(1);
    }
    /// Degrees the wheel has turned from where it stood, about its own x axis.
    float Turned() const {
        // Undoing the start rotation on the left leaves the turn in the wheel's own axes. The same
        // turn can come back about +x or -x, so the sign of the axis is moved onto the angle.
        const engine::Quaternion turn = engine::QuaternionMath::Inverse(start_) * wheel_->Rad->transform()->rotation();
        float degrees = 0;
        engine::Vector3 axis{0, 0, 0};
        engine::QuaternionMath::ToAngleAxis(turn, degrees, axis);
        return axis.x < 0 ? -degrees : degrees;
    }

    const engine::Quaternion start_ = engine::QuaternionMath::Euler(0, 90, 0);
    Puzzle_WaterRad* wheel_ = nullptr;
};

TEST_F(Puzzle_WaterRadTest, AUseTurnsAQuarterAboutTheWheelsOwnAxisOverTwoSecondsWithTheBucketsFacingTheirPoint) {
    wheel_->OnUse();
    Eng().RunSeconds(0.35);
    EXPECT_FALSE(wheel_->rotating) << "the turn starts 0.4 s after the use";
    // Now 1.4 s after the use and 1 s into the 2 s turn, so the wheel stands near 45 degrees; the
    // wide bounds leave the easing open.
    Eng().RunSeconds(1.05);
    EXPECT_TRUE(wheel_->rotating);
    EXPECT_GT(Turned(), 20.0f);
    EXPECT_LT(Turned(), 70.0f);
    Eng().RunSeconds(1.1);
    EXPECT_FALSE(wheel_->rotating);
    EXPECT_NEAR(Turned(), 90.0f, 0.5f);
    // The buckets are children of the wheel and would tilt with it, so they have to be aimed anew
    // as it turns. A dot product of 0.999 allows about 2.5 degrees of error.
    for (const engine::Ref<engine::GameObject>& bucket : wheel_->Bakjes) {
        const engine::Vector3 to = glm::normalize(wheel_->LookatBakjes->transform()->position() - bucket->transform()->position());
        const engine::Vector3 facing = engine::QuaternionMath::Forward(bucket->transform()->rotation());
        EXPECT_GT(glm::dot(to, facing), 0.999f) << bucket->name();
    }
    EXPECT_EQ(Serializer::OnLoadString(UniqueID::GetUniqueString(wheel_)), "") << "nothing is saved";

    wheel_->OnUse();
    Eng().RunSeconds(2.5);
    // At a half turn the axis may come back with either sign, so 180 and -180 both count.
    EXPECT_NEAR(std::abs(Turned()), 180.0f, 0.5f) << "every use adds a quarter";
}

TEST_F(Puzzle_WaterRadTest, ASecondUseDuringATurnStartsTheNextQuarterFromWhereTheWheelHasReached) {
    wheel_->OnUse();
    Eng().RunSeconds(1.4); // half way through the first quarter
    wheel_->OnUse();
    // The second use also waits 0.4 s, during which the first quarter runs on from about 45
    // degrees. This reads the angle just as the new turn begins.
    Eng().RunSeconds(0.4);
    const float reached = Turned();
    EXPECT_GT(reached, 45.0f);
    EXPECT_LT(reached, 80.0f);
    Eng().RunSeconds(2.2);
    EXPECT_FALSE(wheel_->rotating);
    // If 63 degrees were reached, the wheel ends at 153, not 180. The upper bound of 80 above
    // keeps the end below 180, where the sign from Turned() is still clear.
    EXPECT_NEAR(Turned(), reached + 90.0f, 2.0f) << "not the end of the first quarter plus one";
}

} // namespace
} // namespace brisal::test
