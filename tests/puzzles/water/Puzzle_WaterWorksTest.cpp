// The water works: the drain both ways with each end saved and loaded, and the dam that ignores a
// second use while it drains and stays open.

#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "puzzles/water/Puzzle_BeachDam.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

engine::GameObject* Child(engine::GameObject* parent, const char* name, const engine::Vector3& local = {0, 0, 0}) {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(local);
    return g;
}

class Puzzle_WaterWorksTest : public EngineTest {
protected:
    Puzzle_PipeDrain* Drain() {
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
    EXPECT_EQ(Serializer::OnLoadString(key), "0") << "the full state is saved too";
}

TEST_F(Puzzle_WaterWorksTest, TheDamDrainsOnceOverTwentySecondsAndIgnoresASecondUse) {
    engine::GameObject* object = engine::GameObject::Create("Dam");
    engine::GameObject* water = engine::GameObject::Create("Sea");
    water->transform()->SetLocalPosition({1, 0, 2});
    auto* dam = object->AddComponent<Puzzle_BeachDam>();
    dam->Water = water;
    Frames(1);
    dam->OnUse();
    Eng().RunSeconds(1.05);
    EXPECT_TRUE(dam->isTriggered);
    Eng().RunSeconds(4);
    dam->OnUse();
    Eng().RunSeconds(16);
    EXPECT_TRUE(dam->OnCheckCompleted());
    EXPECT_FLOAT_EQ(water->transform()->localPosition().y, -17.0f);
    EXPECT_FLOAT_EQ(water->transform()->localPosition().x, 1.0f);
    EXPECT_FALSE(object->activeSelf()) << "the open dam's own object is off";
    EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(object)));
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "the dam opens"), 1);
}

} // namespace
} // namespace brisal::test
