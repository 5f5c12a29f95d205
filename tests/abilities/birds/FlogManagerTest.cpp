// The small-bird swarm: its birds created around the leader, their still start and their take-off
// one by one within 4 s, and their flight staying about the leader.

#include "abilities/birds/FlogManager.h"
#include "abilities/birds/FlogMovement.h"
#include "tests/abilities/birds/AmbientCreatureFixture.h"

#include "engine/assets/Prefab.h"
#include "engine/math/VectorMath.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

using engine::Vector3;

// Creates a swarm from a bird template built in memory and follows its birds from creation to
// flight. Swarm places the leader and fills in the manager's fields before a frame has run; the
// first frame then creates the birds, which the tests read through the manager's flock list. One
// test samples each bird every frame to time its take-off, another moves the leader, and the last
// leaves out the template or the leader to see what is reported.
class FlogManagerTest : public AmbientCreatureTest {
protected:
    static std::shared_ptr<engine::Prefab> Bird() {
        // The bird carries its Animator beside its FlogMovement, and MyAnimation refers to the
        // node by its own name. The AnimationSync of 3 is the animator speed expected once a bird
        // flies.
        const nlohmann::json node = {
            {"name", "SmallBird"},
            {"components",
             {{{"type", "Animator"}}, {{"type", "FlogMovement"}, {"MyAnimation", "SmallBird"}, {"AnimationSync", 3}}}}};
        return std::make_shared<engine::Prefab>(node, "bird");
    }
    FlogManager* Swarm(int amount) {
        leader_ = engine::GameObject::Create("Leader");
        // Away from the origin on purpose of the box check: birds made around the manager or the
        // origin would lie outside the 3 units allowed on each axis.
        leader_->transform()->SetPosition({5, 8, 5});
        auto* manager = engine::GameObject::Create("Swarm")->AddComponent<FlogManager>();
        manager->FlogObject = Bird();
        manager->FlogAmount = amount;
        manager->FlogLeader = leader_;
        return manager;
    }

    engine::GameObject* leader_ = nullptr;
};

TEST_F(FlogManagerTest, BirdsAreMadeInTheBoxAroundTheLeaderStartStillAndTakeOffOneByOneWithinFourSeconds) {
    FlogManager* swarm = Swarm(12);
    Frames(1);
    ASSERT_EQ(swarm->flock.size(), 12u);
    // -1 marks a bird that has not taken off; if it were still there at the end, the lower limit
    // of 0.1 s would fail.
    std::vector<float> takeOffs(12, -1.0f);
    for (const auto& bird : swarm->flock) {
        const Vector3 offset = bird->transform()->position() - Vector3(5, 8, 5);
        EXPECT_LE(std::abs(offset.x), 3.0f);
        EXPECT_LE(std::abs(offset.y), 3.0f);
        EXPECT_LE(std::abs(offset.z), 3.0f);
        const float size = bird->transform()->localScale().x;
        EXPECT_GE(size, 0.1f);
        EXPECT_LE(size, 0.3f);
        EXPECT_EQ(bird->transform()->parent(), swarm->transform());
    }
    // Five seconds cover the 4 s in which the birds must leave. Only the first frame with
    // `updating` set is recorded for each bird.
    for (int frame = 1; frame <= 5 * 60; ++frame) {
        Frames(1);
        for (size_t i = 0; i < swarm->flock.size(); ++i) {
            FlogMovement* bird = swarm->flock[i].Get();
            if (takeOffs[i] < 0 && bird->updating)
                takeOffs[i] = static_cast<float>(frame) / 60.0f;
            if (!bird->updating) {
                EXPECT_EQ(bird->MyAnimation->speed, 0.0f) << "still until it takes off";
            }
        }
    }
    float first = 10.0f;
    float last = 0.0f;
    for (float t : takeOffs) {
        EXPECT_GE(t, 0.1f);
        EXPECT_LE(t, 4.05f);
        first = std::min(first, t);
        last = std::max(last, t);
    }
    EXPECT_GT(last - first, 0.5f) << "not all at once";
    for (const auto& bird : swarm->flock)
        EXPECT_EQ(bird->MyAnimation->speed, 3.0f) << "flapping at AnimationSync once flying";
}

TEST_F(FlogManagerTest, FlyingBirdsKeepAboutTheLeaderAsItMoves) {
    FlogManager* swarm = Swarm(6);
    // All take-offs are over after about 4 s, so the whole swarm is in flight when the leader
    // moves.
    Seconds(10.0f);
    leader_->transform()->SetPosition({40, 8, -20});
    Seconds(20.0f);
    for (const auto& bird : swarm->flock) {
        const Vector3 p = bird->transform()->position();
        EXPECT_TRUE(Finite(p));
        // The leader's old place is about 43 from the new one (35 on x, 25 on z), so birds still
        // circling there on average would break the limit of 40.
        EXPECT_LT(engine::VectorMath::Distance(p, Vector3(40, 8, -20)), 40.0f);
    }
}

TEST_F(FlogManagerTest, AMissingTemplateOrLeaderIsReportedOnce) {
    auto* noTemplate = engine::GameObject::Create("NoTemplate")->AddComponent<FlogManager>();
    noTemplate->FlogAmount = 4;
    auto* noLeader = engine::GameObject::Create("NoLeader")->AddComponent<FlogManager>();
    noLeader->FlogObject = Bird();
    noLeader->FlogAmount = 2;
    // Some 180 frames, enough for an error raised every frame to show up as a count above 1.
    Seconds(3.0f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "FlogObject"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "FlogLeader"), 1);
    EXPECT_EQ(noLeader->flock.size(), 2u) << "the birds fly around the manager instead";
}

} // namespace
} // namespace brisal::test
