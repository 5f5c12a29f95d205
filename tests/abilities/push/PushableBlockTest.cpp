// The sliding blocks: which side can push after each push, the two-position block's saved position
// shown again at load without travel, and the three-position block's cycle (unsaved).

#include "abilities/push/PushableBlock3Time_Component.h"
#include "abilities/push/PushableBlock_Component.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "tests/abilities/AbilityMarkerFixture.h"

#include "engine/physics/SphereCollider.h"

#include <array>
#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Fires the sides of the sliding blocks and reads back the animator's integer "Push", which sides
// still have an enabled sphere, and the text saved under the block's UniqueID. Side builds a
// marker under the block with an activator pointing at the block's script and a probe kept in
// probes_; TwoWay puts one or two such sides on a two-position block and can write a saved value
// for it. The blocks take up their starting state in the first frame, so each test finishes the
// wiring, calls Frames(1) and only then pushes.
class PushableBlockTest : public AbilityMarkerTest {
protected:
    /// An animator whose controller holds the blocks' integer "Push".
    static engine::Animator* PushAnimator(engine::GameObject* object) {
        // One idle state is enough: the tests read the integer back from the animator and never
        // look at which state is playing.
        static const char* kText = R"({"parameters": [{"name": "Push", "type": "Int"}],
            "layers": [{"name": "Base Layer", "states": [{"name": "Idle"}]}]})";
        std::string error;
        auto* animator = object->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(
            engine::AnimatorController::FromJson(nlohmann::json::parse(kText), "block", error));
        // Stops a faulty controller description from showing up later as a puzzling wrong value of
        // "Push".
        EXPECT_EQ(error, "");
        return animator;
    }
    /// A side of `block`: a push marker with a sphere, an activator made by `add`, a probe.
    template <class Activator, class Block>
    ReduzeAbility_Object* Side(engine::GameObject* block, const std::string& name, Block* script) {
        ReduzeAbility_Object* marker = Marker(name, E_ReduzeAbility::Push);
        marker->transform()->SetParent(block->transform());
        // This sphere is what Findable reads, so a side built without it could not be checked.
        marker->gameObject()->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        auto* activator = marker->gameObject()->template AddComponent<Activator>();
        activator->PushableBlockScript = script;
        activator->GoToLocationGameObject = Child(marker->gameObject(), "Mark");
        // On the same object as the activator, so it records the ability messages that reach this
        // side; the load test adds them up.
        probes_.push_back(marker->gameObject()->template AddComponent<ProtocolProbe>());
        return marker;
    }
    // A block offers or withdraws a side by switching its sphere collider, so the enabled flag
    // tells whether that side can be pushed now.
    static bool Findable(const ReduzeAbility_Object* marker) {
        return marker->GetComponent<engine::SphereCollider>()->enabled();
    }
    /// A two-position block; `saved` is written under its key first when given.
    PushableBlock_Component* TwoWay(bool withTrigger2, std::optional<bool> saved = {}) {
        engine::GameObject* block = engine::GameObject::Create("Block2");
        block->transform()->SetPosition({-20, 0, -20});
        auto* script = block->AddComponent<PushableBlock_Component>();
        script->MyAnimator = PushAnimator(block);
        script->Trigger1 = Side<PushableBlockActivator>(block, "Side1", script);
        if (withTrigger2)
            script->Trigger2 = Side<PushableBlockActivator>(block, "Side2", script);
        // The key is made from the component, so it can only be written once the script exists,
        // and it must be there before the first frame, when the block loads it.
        if (saved)
            Serializer::OnSave(UniqueID::GetUniqueString(script), *saved);
        return script;
    }
    static int Push(const engine::Animator* animator) { return animator->GetInteger("Push"); }

    // Filled by Side and not owned. The pointers dangle once their block is destroyed, so a test
    // that builds several blocks has to clear the list in between.
    std::vector<ProtocolProbe*> probes_;
};

// Follows one round trip: position 0 offers Trigger1, which leads to 1 and offers Trigger2, which
// leads back to 0. The save is checked right after each push, with no frame in between.
TEST_F(PushableBlockTest, EachPushMovesTheBlockSavesItAndOffersOnlyTheOtherSide) {
    PushableBlock_Component* block = TwoWay(true);
    Frames(1);
    const std::string key = UniqueID::GetUniqueString(block);
    ASSERT_TRUE(Findable(block->Trigger1.Get()));
    ASSERT_FALSE(Findable(block->Trigger2.Get()));

    block->Trigger1->Activate(E_ReduzeAbility::Push);
    EXPECT_EQ(Push(block->MyAnimator.Get()), 1);
    EXPECT_FALSE(Findable(block->Trigger1.Get()));
    EXPECT_TRUE(Findable(block->Trigger2.Get()));
    EXPECT_EQ(Serializer::OnLoadString(key), "1");

    block->Trigger2->Activate(E_ReduzeAbility::Push);
    EXPECT_EQ(Push(block->MyAnimator.Get()), 0);
    EXPECT_TRUE(Findable(block->Trigger1.Get()));
    EXPECT_FALSE(Findable(block->Trigger2.Get()));
    EXPECT_EQ(Serializer::OnLoadString(key), "0");
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(PushableBlockTest, AtLoadTheSavedPositionIsReplayedThroughTheBlockWithoutVisibleTravel) {
    struct Case {
        const char* what;
        bool withTrigger2;
        // Empty means that no key is written at all, which is a different case from a saved false.
        std::optional<bool> saved;
        int push;        // the animator's position after the first frame
        bool trigger1;   // findable
        bool trigger2;   // findable (when there is one)
        const char* key; // the saved text after the first frame
        // Summed over the block's sides: a replay gives 2 with two sides and 1 with one, and 0
        // means nothing was replayed.
        size_t replays;  // "OnActivateAbility" deliveries to the sides' probes
    };
    const Case cases[] = {
        {"saved at 1", true, true, 1, false, true, "1", 2},
        {"saved at 0", true, false, 0, true, false, "0", 2},
        {"never pushed", true, {}, 0, true, false, "0", 2},
        // A one-way block that was never pushed has nothing to replay and writes nothing.
        {"one-way, never pushed", false, {}, 0, true, false, "", 0},
        {"one-way, saved at 1", false, true, 1, false, false, "1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The probes of the previous row went with its block.
        probes_.clear();
        PushableBlock_Component* block = TwoWay(c.withTrigger2, c.saved);
        Frames(1);
        EXPECT_EQ(Push(block->MyAnimator.Get()), c.push);
        EXPECT_EQ(Findable(block->Trigger1.Get()), c.trigger1);
        if (block->Trigger2) {
            EXPECT_EQ(Findable(block->Trigger2.Get()), c.trigger2);
        }
        // The replay also saves: the two-sided block that was never pushed starts without a key
        // and has "0" after its first frame.
        EXPECT_EQ(Serializer::OnLoadString(UniqueID::GetUniqueString(block)), c.key);
        size_t replays = 0;
        for (ProtocolProbe* probe : probes_)
            replays += probe->Take().size();
        EXPECT_EQ(replays, c.replays);
        // The animator runs through to the saved position at once, then at its own pace again.
        EXPECT_EQ(block->MyAnimator->speed, PushableBlock_Component::kLoadingSpeed);
        Seconds(0.2f);
        EXPECT_EQ(block->MyAnimator->speed, 1.0f);
        // Must come before the destroy, since the key is computed from the live component. The
        // rows build blocks with the same name and position, so a value left behind could be
        // loaded by the next row if the keys match.
        Serializer::DeleteKey(UniqueID::GetUniqueString(block));
        engine::DestroyImmediate(block->gameObject());
    }
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(PushableBlockTest, TheThreePositionBlockCyclesAsItsSidesAllowAndIsNotSaved) {
    engine::GameObject* object = engine::GameObject::Create("Block3");
    auto* block = object->AddComponent<PushableBlock3Time_Component>();
    block->MyAnimator = PushAnimator(object);
    std::array<ReduzeAbility_Object*, 4> sides{};
    for (size_t i = 0; i < sides.size(); ++i)
        sides[i] = Side<PushaBleBlockActivator3Time>(object, "Side" + std::to_string(i + 1), block);
    // The order matters: the steps below use index 0 for Trigger1 up to index 3 for Trigger4.
    block->Trigger1 = sides[0];
    block->Trigger2 = sides[1];
    block->Trigger3 = sides[2];
    block->Trigger4 = sides[3];
    Frames(1);
    using Findables = std::array<bool, 4>;
    auto findables = [&] {
        return Findables{Findable(sides[0]), Findable(sides[1]), Findable(sides[2]), Findable(sides[3])};
    };
    // At position 0 a fresh block offers only Trigger4, whereas a block that has come back to 0
    // offers only Trigger1.
    EXPECT_EQ(findables(), (Findables{false, false, false, true}));

    struct Step {
        size_t side; // 0-based: Trigger1 .. Trigger4
        int push;
        Findables after;
    };
    // 0 -> 1 -> 2 -> 1 -> 0 -> 1 (the way back to 0 leaves only Trigger1 to start again).
    const Step steps[] = {
        {3, 1, {false, true, true, false}}, {1, 2, {false, false, false, true}},
        {3, 1, {false, true, true, false}}, {2, 0, {true, false, false, false}},
        {0, 1, {false, true, true, false}},
    };
    // Trigger4 serves two positions: it takes the block from 0 to 1 in the first step and from 2
    // back to 1 in the third. At 1 there is a choice, Trigger2 on to 2 or Trigger3 back to 0. Each
    // step starts from where the last one ended, so the rows cannot be reordered.
    for (const Step& step : steps) {
        SCOPED_TRACE("Trigger" + std::to_string(step.side + 1));
        // Position 1 comes up three times, so without this an earlier line could pass for the
        // current step's.
        log_.Clear();
        // Calls the block directly instead of activating the marker, so only the block's own
        // choice by side is tested here.
        block->OnActivateObject(sides[step.side]);
        EXPECT_EQ(Push(block->MyAnimator.Get()), step.push);
        EXPECT_EQ(findables(), step.after);
        EXPECT_TRUE(log_.Contains("[PushableBlock3Time_Component] 'Block3': " + std::to_string(step.push)));
    }

    // A marker that is none of its sides changes nothing.
    log_.Clear();
    block->OnActivateObject(Marker("Stranger", E_ReduzeAbility::Push));
    // Still 1 from the last step, with the sides it offered then.
    EXPECT_EQ(Push(block->MyAnimator.Get()), 1);
    EXPECT_EQ(findables(), (Findables{false, true, true, false}));
    EXPECT_EQ(log_.Lines().size(), 0u);
    EXPECT_EQ(Serializer::OnLoadString(UniqueID::GetUniqueString(block)), "");
}

// Goes through the stages in play order: GoTo starts the walk, the broadcast stands for the
// arrival and starts the animation, and Activate stands for the push's effect point, where the
// block moves.
TEST_F(PushableBlockTest, APushFromTheBarWalksReduzeToTheSideAndMovesTheBlockWhenItFires) {
    PushableBlock_Component* block = TwoWay(true);
    Frames(1);
    block->Trigger1->GoTo(E_ReduzeAbility::Push);
    EXPECT_EQ(movement_->abilityObject.Get(), block->Trigger1.Get());
    EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::UsingAbility);
    block->Trigger1->BroadcastMessage("OnTriggerAbility", block->Trigger1.Get(),
                                      engine::SendMessageOptions::RequireReceiver);
    EXPECT_TRUE(movement_->busyAnimating);
    EXPECT_EQ(Push(block->MyAnimator.Get()), 0); // not before the push's effect point
    block->Trigger1->Activate(E_ReduzeAbility::Push);
    EXPECT_EQ(Push(block->MyAnimator.Get()), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

} // namespace
} // namespace brisal::test
