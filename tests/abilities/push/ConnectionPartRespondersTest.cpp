// What Reduze does to a connection part and the spider's stand: the lever's walk, push and symbol,
// the gear drop that takes any item, the rock's push; and the walks of every push responder here.

#include "abilities/pickups/AbilityResult_PickUp_Component.h"
#include "abilities/push/MoveObject_Push.h"
#include "abilities/push/PushForSymbolChange.h"
#include "abilities/push/PushRockOnSpider.h"
#include "abilities/push/PushableBlock3Time_Component.h"
#include "abilities/push/PushableBlock_Component.h"
#include "puzzles/gate/Puzzle_ConnectionPart.h"
#include "tests/abilities/AbilityMarkerFixture.h"

#include "engine/audio/AudioClip.h"

#include <functional>
#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Drives ability markers through GoTo, the OnTriggerAbility and OnDropPickup broadcasts and
// Activate, and checks what the responders on the same object do to Reduze's movement, the log and
// a connection part. The walk test runs a table of push responders on a fresh marker each time,
// but the hub and movement state comes from the fixture and is put back before each pass. The
// other two tests build a part with Part, wire a lever or a gear place to it, and let one frame
// pass before they send anything.
class ConnectionPartRespondersTest : public AbilityMarkerTest {
protected:
    // The gear starts as an inactive child, so a test can see it being shown once it is placed.
    // With symbolsDone true the gear is the last thing missing, and placing it also sets
    // isComplete.
    Puzzle_ConnectionPart* Part(bool symbolsDone) {
        engine::GameObject* object = engine::GameObject::Create("ConnectionPart");
        auto* part = object->AddComponent<Puzzle_ConnectionPart>();
        part->GearPlaced = false;
        part->SymbolsCompleted = symbolsDone;
        part->MissingGear = Child(object, "Gear");
        part->MissingGear->SetActive(false);
        return part;
    }
};

// The mark is set by a function because the responders keep it in differently named fields of
// unrelated types: GoLocation on the lever, GoToLocationGameObject on the blocks and the rock.
struct WalkCase {
    const char* what;
    /// Adds the responder to the marker's object; `mark` is null for a missing mark.
    std::function<void(engine::GameObject* object, engine::GameObject* mark)> add;
    const char* field; // reported when the mark is missing; null when it walks to its own pose
};

const WalkCase kWalkCases[] = {
    {"two-position block side",
     [](engine::GameObject* o, engine::GameObject* m) {
         o->AddComponent<PushableBlockActivator>()->GoToLocationGameObject = m;
     },
     "GoToLocationGameObject"},
    {"three-position block side",
     [](engine::GameObject* o, engine::GameObject* m) {
         o->AddComponent<PushaBleBlockActivator3Time>()->GoToLocationGameObject = m;
     },
     "GoToLocationGameObject"},
    {"rock",
     [](engine::GameObject* o, engine::GameObject* m) {
         o->AddComponent<PushRockOnSpider>()->GoToLocationGameObject = m;
     },
     "GoToLocationGameObject"},
    {"lever",
     [](engine::GameObject* o, engine::GameObject* m) {
         o->AddComponent<PushForSymbolChange>()->GoLocation = m;
     },
     "GoLocation"},
    {"grid side walks to its own pose",
     [](engine::GameObject* o, engine::GameObject*) { o->AddComponent<MoveObject_Push>(); }, nullptr},
};

// Four rows name a field and run with and without their mark; the grid side runs once, which makes
// nine passes.
TEST_F(ConnectionPartRespondersTest, EveryPushResponderWalksReduzeToItsMarkAndPushesOnArrival) {
    for (const WalkCase& c : kWalkCases) {
        for (bool withMark : {true, false}) {
            // The grid side ignores the mark it is given, so a second pass would only repeat the
            // first.
            if (!withMark && !c.field)
                continue;
            SCOPED_TRACE(std::string(c.what) + (withMark ? "" : ", no mark"));
            ReduzeAbility_Object* marker = Marker("Thing", E_ReduzeAbility::Push);
            engine::GameObject* mark = Child(marker->gameObject(), "Mark");
            mark->transform()->SetLocalPosition({0, 0, -2});
            c.add(marker->gameObject(), withMark ? mark : nullptr);
            // Each pass ends with busyAnimating true, and a walk leaves the hub in UsingAbility.
            // Without this reset those leftovers could satisfy the checks below, and old log lines
            // would upset the exact error counts.
            movement_->abilityObject.Reset();
            movement_->busyAnimating = false;
            hub_->CurrentCharacterState = E_CharacterStates::Idle;
            log_.Clear();

            marker->GoTo(E_ReduzeAbility::Push);
            if (withMark) {
                EXPECT_EQ(movement_->abilityObject.Get(), marker);
                EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::UsingAbility);
                EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
            } else {
                // A missing mark means no walk is started, and the one error names the field that
                // has to be filled in.
                EXPECT_EQ(movement_->abilityObject.Get(), nullptr);
                EXPECT_EQ(
                    log_.Count(engine::LogLevel::Error, std::string("field '") + c.field + "' is not set"),
                    1);
            }
            // Sent by hand in place of Reduze's arrival, so no walking time has to be simulated.
            // The push animation is expected to start in the pass without a mark as well.
            marker->BroadcastMessage("OnTriggerAbility", marker, engine::SendMessageOptions::RequireReceiver);
            EXPECT_TRUE(movement_->busyAnimating);
            // Each pass names its marker "Thing", so this one is removed at once rather than left
            // beside the next.
            engine::DestroyImmediate(marker->gameObject());
        }
    }
}

// The push has two stages: the trigger broadcast moves the lever and plays its clip, and Activate
// then spawns the effect and picks the symbol.
TEST_F(ConnectionPartRespondersTest, TheLeverMovesAsReduzePushesAndTurnsItsSymbolWhenItFires) {
    Puzzle_ConnectionPart* part = Part(false);
    ReduzeAbility_Object* marker = Marker("Lever", E_ReduzeAbility::Push);
    auto* lever = marker->gameObject()->AddComponent<PushForSymbolChange>();
    lever->SymbolId = 2;
    lever->MainScript = part;
    lever->PanelAnimator = TriggerAnimator(marker->gameObject());
    lever->Effect = EffectTemplate();
    lever->EffectSpawnLocation = Child(marker->gameObject(), "Spark");
    lever->GoLocation = Child(marker->gameObject(), "Mark");
    lever->LeverPush = engine::AudioClip::Create("Lever", 0.5);
    Frames(1);

    marker->BroadcastMessage("OnTriggerAbility", marker, engine::SendMessageOptions::RequireReceiver);
    EXPECT_TRUE(lever->PanelAnimator->GetBool("Push"));
    ASSERT_EQ(sfx_->transform()->childCount(), 1); // the lever's clip, at the lever
    EXPECT_EQ(sfx_->transform()->GetChild(0)->position(), marker->transform()->position());

    marker->Activate(E_ReduzeAbility::Push);
    EXPECT_EQ(Effects().size(), 1u);
    EXPECT_EQ(part->whichSymbol, 2);
    // The symbol is chosen at once but turns later: nothing at 0.4 s after Activate, done by 0.4 +
    // 0.2 = 0.6 s.
    Seconds(0.4f);
    EXPECT_FALSE(log_.Contains("symbol 2 turns"));
    Seconds(0.2f);
    EXPECT_TRUE(log_.Contains("[Puzzle_ConnectionPart] 'ConnectionPart': symbol 2 turns"));
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(ConnectionPartRespondersTest, AnyItemDroppedAtTheGearPlacePlacesTheGear) {
    Puzzle_ConnectionPart* part = Part(true);
    ReduzeAbility_Object* marker = Marker("GearSlot", E_ReduzeAbility::PickUp);
    auto* place = marker->gameObject()->AddComponent<AbilityResult_PickUp_Component>();
    place->isDropLocation = true;
    place->Pickupable = E_PickUpable::Gear;
    // Sits on the marker's own object, beside the drop place, so the broadcast sent from the
    // marker reaches it.
    marker->gameObject()->AddComponent<DropGearForConnectionPart>()->Puzzle_ConnectionPart_Script = part;
    Frames(1);

    // Blue wool where a gear is wanted: the place takes it all the same.
    marker->BroadcastMessage("OnDropPickup",
                             std::array<E_PickUpable, 2>{E_PickUpable::Gear, E_PickUpable::WoolBlue},
                             engine::SendMessageOptions::RequireReceiver);
    EXPECT_TRUE(part->GearPlaced);
    EXPECT_TRUE(part->MissingGear->activeSelf());
    // Follows from Part(true): the symbols already count as done, so the gear completes the part.
    EXPECT_TRUE(part->isComplete);
    // RequireReceiver logs this text when nobody handles the message, so its absence shows that
    // the drop was heard.
    EXPECT_FALSE(log_.Contains("has no receiver"));
}

} // namespace
} // namespace brisal::test
