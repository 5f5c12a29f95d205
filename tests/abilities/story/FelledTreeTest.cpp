// The felled tree: the push's shot, fall and narration, the landing 3.6 s later that saves it, the
// felled end state at load, a re-armed push marker that must not fell it again, and a tree wired
// without its viewpoint or narration.

#include "abilities/story/AbilityPush_Tutorial01_Component.h"
#include "tests/abilities/story/StoryFixture.h"

#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

class FelledTreeTest : public StoryTest {
protected:
    /// The tree's marker and component; `loadFelled` saves it felled first.
    void Build(bool loadFelled = false) {
        marker_ = Marker("FelledTree", E_ReduzeAbility::Push, {8, 0, 8});
        engine::GameObject* object = marker_->gameObject();
        object->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        tree_ = object->AddComponent<AbilityPush_Tutorial01_Component>();
        tree_->TreeStanding = StoryAnimator(Place("Trunk"));
        tree_->NavMeshObstacle = Place("Obstacle");
        tree_->StaticCamera = Place("TreeShot", {4, 3, 4});
        tree_->AudioObject = Narration(4.0f);
        if (loadFelled)
            Serializer::OnSave(UniqueID::GetUniqueString(object), true);
        Frames(1);
    }
    void Push() { marker_->Activate(E_ReduzeAbility::Push); }
    bool Falling() const { return tree_->TreeStanding->GetBool("Falling"); }

    ReduzeAbility_Object* marker_ = nullptr;
    AbilityPush_Tutorial01_Component* tree_ = nullptr;
};

TEST_F(FelledTreeTest, ThePushFellsTheTreeWithItsShotAndNarrationAndSavesItAtTheLanding) {
    Build();
    EXPECT_EQ(tree_->gameObject()->layer(), 2);
    const float start = engine::Time::time();
    Push();
    Frames(1);
    ASSERT_EQ(recorder_->Names(), (std::vector<std::string>{"TreeShot"}));
    EXPECT_EQ(recorder_->shots[0].transition, E_CameraTransitions::Fade);
    EXPECT_TRUE(Falling());
    EXPECT_FALSE(tree_->NavMeshObstacle->activeSelf());
    EXPECT_EQ(NarrationsOf(4.0f), 1);

    Until(start, 3.55f);
    EXPECT_FALSE(Saved(tree_));
    Until(start, 3.65f);
    EXPECT_TRUE(Saved(tree_));
    // The shot ends by itself 6 s after the push.
    Until(start, 6.1f);
    ASSERT_EQ(recorder_->Names(), (std::vector<std::string>{"TreeShot", "end"}));
    EXPECT_NEAR(recorder_->shots[1].time - start, 6.0f, 0.05f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "FelledTree"), 0);
}

TEST_F(FelledTreeTest, AReArmedMarkerPushedAgainPlaysNothing) {
    Build();
    Push();
    Seconds(5.0f); // the marker re-armed at 4 s
    ASSERT_TRUE(marker_->IsReady);
    tree_->TreeStanding->ResetTrigger("Falling");
    Push();
    Seconds(5.0f);
    EXPECT_EQ(recorder_->Names(), (std::vector<std::string>{"TreeShot", "end"}));
    EXPECT_EQ(NarrationsOf(4.0f), 1);
    EXPECT_FALSE(Falling());
    // Nothing is left to push: the marker can no longer be found.
    EXPECT_FALSE(tree_->GetComponent<engine::Collider>()->enabled());
}

TEST_F(FelledTreeTest, LoadedFelledItFallsAtOnceWithoutShotOrNarration) {
    Build(true);
    EXPECT_TRUE(tree_->isComplete);
    EXPECT_TRUE(Falling());
    EXPECT_FALSE(tree_->NavMeshObstacle->activeSelf());
    EXPECT_FALSE(tree_->GetComponent<engine::Collider>()->enabled());
    Seconds(1.0f);
    EXPECT_TRUE(recorder_->shots.empty());
    EXPECT_EQ(NarrationsOf(4.0f), 0);
}

TEST_F(FelledTreeTest, WithoutViewpointOrNarrationItReportsBothAndStillFalls) {
    marker_ = Marker("FelledTree", E_ReduzeAbility::Push, {8, 0, 8});
    tree_ = marker_->gameObject()->AddComponent<AbilityPush_Tutorial01_Component>();
    tree_->TreeStanding = StoryAnimator(Place("Trunk"));
    Frames(1);
    Push();
    Seconds(4.0f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "'StaticCamera'"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "'AudioObject'"), 1);
    EXPECT_TRUE(recorder_->shots.empty());
    EXPECT_TRUE(Falling());
    EXPECT_TRUE(Saved(tree_));
}

} // namespace
} // namespace brisal::test
