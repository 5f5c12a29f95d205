// The legacy clip player: play by name, clips running out, cross-fades, the default clip, events.

#include "tests/engine/animation/AnimatorTestSupport.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using animtest::EventReceiver;

namespace {

class AnimationTest : public brisal::test::EngineTest {
protected:
    Animation* MakePlayer(const std::string& name = "Bird") {
        GameObject* g = GameObject::Create(name);
        Animation* player = g->AddComponent<Animation>();
        player->clips = {flap_, walk_, idle_};
        return player;
    }
    std::shared_ptr<AnimationClip> flap_ = AnimationClip::Create("Flap", 0.5f);
    std::shared_ptr<AnimationClip> walk_ = AnimationClip::Create("Walk", 1, true);
    std::shared_ptr<AnimationClip> idle_ = AnimationClip::Create("Idle", 1, true);
};

TEST_F(AnimationTest, AClipPlaysByNameUntilItsEnd) {
    Animation* player = MakePlayer();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->Play("Flap"));
    EXPECT_TRUE(player->IsPlaying("Flap"));
    EXPECT_FALSE(player->IsPlaying("Walk"));
    Frames(29);
    EXPECT_TRUE(player->IsPlaying("Flap"));
    EXPECT_NEAR(player->GetTime("Flap"), 29.0f / 60, 1e-4);
    EXPECT_FLOAT_EQ(player->GetClip("Flap")->length(), 0.5f);
    Frames(2);
    EXPECT_FALSE(player->IsPlaying("Flap"));
    EXPECT_FALSE(player->isPlaying());

    player->Play("Walk"); // looping clips go on
    Frames(180);
    EXPECT_TRUE(player->IsPlaying("Walk"));
}

TEST_F(AnimationTest, PlayStopsOthersAndDoesNotRewindTheClipPlaying) {
    Animation* player = MakePlayer();
    player->Play("Walk");
    Frames(30);
    player->Play("Idle");
    EXPECT_FALSE(player->IsPlaying("Walk"));
    Frames(30);
    player->Play("Idle");
    Frames(1);
    EXPECT_NEAR(player->GetTime("Idle"), 31.0f / 60, 1e-4);
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(AnimationTest, CrossFadeOverlapsThenLeavesOnlyTheNewClip) {
    Animation* player = MakePlayer();
    player->Play("Walk");
    Frames(5);
    player->CrossFade("Idle", 0.2f);
    Frames(6); // 0.1 s
    EXPECT_TRUE(player->IsPlaying("Walk")) << "still fading out";
    EXPECT_TRUE(player->IsPlaying("Idle"));
    Frames(7); // past 0.2 s
    EXPECT_FALSE(player->IsPlaying("Walk"));
    EXPECT_TRUE(player->IsPlaying("Idle"));
}

TEST_F(AnimationTest, DefaultClipPlaysWhenEnabledAndAddedClipsPlayByTheirNewName) {
    GameObject* g = GameObject::Create("Critter");
    g->SetActive(false);
    Animation* player = g->AddComponent<Animation>();
    player->clip = walk_;
    player->AddClip(flap_, "Hop");
    EXPECT_EQ(player->GetClipCount(), 2);
    g->SetActive(true);
    EXPECT_TRUE(player->IsPlaying("Walk"));
    EXPECT_TRUE(player->Play("Hop"));
    EXPECT_EQ(player->GetClip("Hop"), flap_);
}

TEST_F(AnimationTest, UnknownClipWarnsOnceAndPlaysNothing) {
    Animation* player = MakePlayer("Beetle");
    EXPECT_FALSE(player->Play("Fly"));
    player->CrossFade("Fly");
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(log_.Count(LogLevel::Warning, "[Animation] 'Beetle': no clip named 'Fly'"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
}

TEST_F(AnimationTest, ClipEventsFireThroughThePlayer) {
    Animation* player = MakePlayer();
    auto* receiver = player->gameObject()->AddComponent<EventReceiver>();
    AnimationEvent flapped;
    flapped.time = 0.25f;
    flapped.functionName = "OnPlaySFX";
    flapped.stringParameter = "Wing";
    flap_->AddEvent(flapped);
    player->Play("Flap");
    Frames(60);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"OnPlaySFX(Wing)"}));
}

} // namespace
