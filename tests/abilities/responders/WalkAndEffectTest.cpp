// The responders' shared steps: walking Reduze to their mark (or not, when it is missing), their
// effects, and the panels that forward a push or a use to their puzzle.

#include "abilities/pickups/AbilityResult_PickUp_Component.h"
#include "abilities/responders/AbilityNoise_Component.h"
#include "abilities/responders/AbilityPush_Component.h"
#include "abilities/responders/Ability_PushPanel_Component.h"
#include "abilities/responders/Flower_Component.h"
#include "tests/abilities/AbilityMarkerFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include <functional>

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Runs the responders through shared tables of cases and then checks the panels one by one. GoTo
// has a responder send Reduze to its mark, seen in the pending object of movement_ and the state
// in hub_. Activate is the firing, which spawns the effect and tells the puzzle. OnTriggerAbility,
// broadcast by the tests themselves, stands for his arrival and starts a panel's animation. The
// tables keep the set-up of each responder apart from the checks, so a new responder needs one
// more entry and no new test.
class WalkAndEffectTest : public AbilityMarkerTest {
protected:
    // The object Reduze is on his way to serve, or null if he was not sent; the tests compare it
    // with the marker.
    engine::Component* Pending() const { return movement_->abilityObject.Get(); }
};

// One responder and the way to set it up. `field` also steers the tests: entries where it is null
// are left out of the missing-mark test.
struct WalkCase {
    const char* what;
    E_ReduzeAbility ability;
    /// Adds the responder to the marker's object; `mark` is null for a missing mark.
    std::function<void(engine::GameObject* object, engine::GameObject* mark)> add;
    /// The field whose absence is reported; null when the responder needs no mark.
    const char* field;
};

// The marker's ability need not match the responder's name: noise is paired with Use and lure with
// Push, so the walk is shown to work for whichever ability the marker asks for.
const WalkCase kWalkCases[] = {
    {"push walks to its own pose", E_ReduzeAbility::Push,
     [](engine::GameObject* o, engine::GameObject*) { o->AddComponent<AbilityPush_Component>(); }, nullptr},
    {"use", E_ReduzeAbility::Use,
     [](engine::GameObject* o, engine::GameObject* m) { o->AddComponent<AbilityUse_Component>()->GoLocation = m; },
     "GoLocation"},
    {"push panel", E_ReduzeAbility::Push,
     [](engine::GameObject* o, engine::GameObject* m) {
         o->AddComponent<Ability_PushPanel_Component>()->GoLocation = m;
     },
     "GoLocation"},
    {"use panel", E_ReduzeAbility::Use,
     [](engine::GameObject* o, engine::GameObject* m) {
         o->AddComponent<Ability_UsePanel_Component>()->GoLocation = m;
     },
     "GoLocation"},
    {"noise", E_ReduzeAbility::Use,
     [](engine::GameObject* o, engine::GameObject* m) {
         o->AddComponent<AbilityNoise_Component>()->GoToLocationGameObject = m;
     },
     "GoToLocationGameObject"},
    {"lure", E_ReduzeAbility::Push,
     [](engine::GameObject* o, engine::GameObject* m) {
         o->AddComponent<AbilityResult_LureToReduze_Component>()->GoToLocationGameObject = m;
     },
     "GoToLocationGameObject"},
    {"pick-up place with a mark", E_ReduzeAbility::PickUp,
     [](engine::GameObject* o, engine::GameObject* m) {
         o->AddComponent<AbilityResult_PickUp_Component>()->PickupOrDropLocation = m;
     },
     nullptr},
    {"flower: no walk, Reduze answers where he stands", E_ReduzeAbility::Use,
     [](engine::GameObject* o, engine::GameObject*) { o->AddComponent<Flower_Component>(); }, nullptr},
};

TEST_F(WalkAndEffectTest, GoToLocationMakesTheMarkerPendingAndReduzeBusyWithTheAbility) {
    for (const WalkCase& c : kWalkCases) {
        SCOPED_TRACE(c.what);
        ReduzeAbility_Object* marker = Marker("Thing", c.ability);
        // Made for each case, although the push and flower entries ignore it.
        engine::GameObject* mark = Child(marker->gameObject(), "Mark");
        c.add(marker->gameObject(), mark);
        // Pending object and state are put back for each case; otherwise the values left by the
        // previous one would satisfy the checks below.
        movement_->abilityObject.Reset();
        hub_->CurrentCharacterState = E_CharacterStates::Idle;
        log_.Clear();

        marker->GoTo(c.ability);
        EXPECT_EQ(Pending(), marker);
        EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::UsingAbility);
        EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
        engine::DestroyImmediate(marker->gameObject());
    }
}

TEST_F(WalkAndEffectTest, AMissingMarkIsReportedAndReduzeIsNotSent) {
    for (const WalkCase& c : kWalkCases) {
        // Push, the pick-up place and the flower have no mark to report, so five of the eight
        // entries are tested here.
        if (!c.field)
            continue;
        SCOPED_TRACE(c.what);
        ReduzeAbility_Object* marker = Marker("Thing", c.ability);
        c.add(marker->gameObject(), nullptr);
        movement_->abilityObject.Reset();
        hub_->CurrentCharacterState = E_CharacterStates::Idle;
        log_.Clear();

        marker->GoTo(c.ability);
        EXPECT_EQ(Pending(), nullptr);
        // He must stay Idle: a state of UsingAbility without a pending object would leave him busy
        // with a walk that never began.
        EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::Idle);
        // The error has to name both the object and the unset field, and to come once.
        EXPECT_EQ(log_.Count(engine::LogLevel::Error, std::string("'Thing': field '") + c.field + "' is not set"), 1);
        engine::DestroyImmediate(marker->gameObject());
    }
}

// Here a missing mark is allowed: nothing is reported, and Reduze still becomes busy with the
// marker pending, as if he had already arrived.
TEST_F(WalkAndEffectTest, APickUpPlaceWithoutAMarkKeepsReduzeWhereHeStandsButPendingAllTheSame) {
    ReduzeAbility_Object* marker = Marker("WoolBasket", E_ReduzeAbility::PickUp);
    marker->gameObject()->AddComponent<AbilityResult_PickUp_Component>();
    marker->GoTo(E_ReduzeAbility::PickUp);
    EXPECT_EQ(Pending(), marker);
    EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::UsingAbility);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

// `add` attaches the responder and hands it the effect and the place; `place` is null in the round
// that tests the missing place.
struct EffectCase {
    const char* what;
    std::function<void(engine::GameObject* object, const std::shared_ptr<engine::Prefab>& effect,
                       engine::GameObject* place)>
        add;
};

// The two panel entries also set UsingObjectScript to their own object, since a panel without a
// puzzle reports that as an error of its own.
const EffectCase kEffectCases[] = {
    {"push",
     [](engine::GameObject* o, const std::shared_ptr<engine::Prefab>& e, engine::GameObject* p) {
         auto* r = o->AddComponent<AbilityPush_Component>();
         r->Effect = e;
         r->EffectSpawnLocation = p;
     }},
    {"use",
     [](engine::GameObject* o, const std::shared_ptr<engine::Prefab>& e, engine::GameObject* p) {
         auto* r = o->AddComponent<AbilityUse_Component>();
         r->Effect = e;
         r->EffectSpawnLocation = p;
     }},
    {"push panel",
     [](engine::GameObject* o, const std::shared_ptr<engine::Prefab>& e, engine::GameObject* p) {
         auto* r = o->AddComponent<Ability_PushPanel_Component>();
         r->Effect = e;
         r->EffectSpawnLocation = p;
         r->UsingObjectScript = o;
     }},
    {"use panel",
     [](engine::GameObject* o, const std::shared_ptr<engine::Prefab>& e, engine::GameObject* p) {
         auto* r = o->AddComponent<Ability_UsePanel_Component>();
         r->Effect = e;
         r->EffectSpawnLocation = p;
         r->UsingObjectScript = o;
     }},
};

TEST_F(WalkAndEffectTest, TheEffectAppearsAtItsPlaceWhenTheMarkerFiresAndAMissingPlaceIsReported) {
    for (const EffectCase& c : kEffectCases) {
        for (bool hasPlace : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (hasPlace ? "" : ", no place"));
            // The same Push marker serves all entries, the use ones too, because the effect
            // follows the firing and not the kind of ability.
            ReduzeAbility_Object* marker = Marker("Thing", E_ReduzeAbility::Push);
            engine::GameObject* place = nullptr;
            if (hasPlace) {
                place = Child(marker->gameObject(), "Sparks");
                place->transform()->SetLocalPosition({0, 2, 0});
            }
            // The place is set up first, so the responder is complete when the marker fires; no
            // frame is run in between.
            c.add(marker->gameObject(), EffectTemplate(), place);
            log_.Clear();

            marker->Activate(E_ReduzeAbility::Push);
            const std::vector<engine::GameObject*> effects = Effects();
            if (hasPlace) {
                // Stops the test unless there is exactly one effect, as the next line reads
                // element 0.
                ASSERT_EQ(effects.size(), 1u);
                // The place lies 2 above the marker, which the helper puts at (5, 0, 5) when no
                // position is given.
                EXPECT_EQ(effects[0]->transform()->position(), engine::Vector3(5, 2, 5));
            } else {
                EXPECT_TRUE(effects.empty());
                EXPECT_EQ(log_.Count(engine::LogLevel::Error, "field 'EffectSpawnLocation' is not set"), 1);
            }
            // Effects are not left for the next round, where they would be counted again and break
            // the expected one or none.
            for (engine::GameObject* effect : effects)
                engine::DestroyImmediate(effect);
            engine::DestroyImmediate(marker->gameObject());
        }
    }
}

TEST_F(WalkAndEffectTest, PanelsTellTheirPuzzleWhenTheMarkerFires) {
    struct Case {
        const char* what;
        E_ReduzeAbility ability;
        bool push;
        const char* told;
    };
    for (const Case& c : {Case{"push panel", E_ReduzeAbility::Push, true, "OnPush"},
                          Case{"use panel", E_ReduzeAbility::Use, false, "OnUse"}}) {
        SCOPED_TRACE(c.what);
        engine::GameObject* puzzle = engine::GameObject::Create("Gate");
        // The probe sits on a child while the panel is given the parent, so the message has to
        // travel down the puzzle's hierarchy to be noted.
        ProtocolProbe* gate = Child(puzzle, "Hinge")->AddComponent<ProtocolProbe>();
        ReduzeAbility_Object* marker = Marker("Panel", c.ability);
        if (c.push)
            marker->gameObject()->AddComponent<Ability_PushPanel_Component>()->UsingObjectScript = puzzle;
        else
            marker->gameObject()->AddComponent<Ability_UsePanel_Component>()->UsingObjectScript = puzzle;
        marker->Activate(c.ability);
        // Compares the whole list of noted names, so a second message or one of the other kind
        // would fail too.
        EXPECT_EQ(gate->Take(), Names{c.told});
    }
}

TEST_F(WalkAndEffectTest, APanelWithoutItsPuzzleSaysSo) {
    ReduzeAbility_Object* marker = Marker("Panel", E_ReduzeAbility::Push);
    marker->gameObject()->AddComponent<Ability_PushPanel_Component>();
    marker->Activate(E_ReduzeAbility::Push);
    // The firing goes on without a puzzle; the error names the message that was dropped.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "field 'UsingObjectScript' is not set; \"OnPush\" is not sent"), 1);
}

TEST_F(WalkAndEffectTest, AUsePanelAnimatesFromEachUseUntilTwoSecondsAfterTheLast) {
    ReduzeAbility_Object* marker = Marker("Panel", E_ReduzeAbility::Use);
    auto* panel = marker->gameObject()->AddComponent<Ability_UsePanel_Component>();
    panel->UsingObjectScript = marker->gameObject();
    engine::Animator* animator = TriggerAnimator(Child(marker->gameObject(), "Lever"));
    panel->PanelAnimator = animator;
    Frames(1);
    // The use panel switches its animator off at start-up, so that it runs only around a use.
    EXPECT_FALSE(animator->enabled());

    // RequireReceiver has the broadcast report it if no component handles the message, so a
    // missing handler does not pass unnoticed.
    marker->gameObject()->BroadcastMessage("OnTriggerAbility", marker, engine::SendMessageOptions::RequireReceiver);
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(animator->GetBool("Use"));
    EXPECT_TRUE(movement_->busyAnimating);

    Eng().RunSeconds(1.5);
    // Restarts the two seconds at 1.5 s, which moves the end from 2 s to 3.5 s.
    marker->gameObject()->BroadcastMessage("OnTriggerAbility", marker);
    Eng().RunSeconds(1.8); // 3.3 s after the first use
    // At 3.3 s the first use's time is over, so only the second keeps the animator on. The next
    // 0.3 s reaches 3.6 s, past the new end.
    EXPECT_TRUE(animator->enabled());
    Eng().RunSeconds(0.3);
    EXPECT_FALSE(animator->enabled());
}

TEST_F(WalkAndEffectTest, APushPanelPlaysItsPushWhenReduzeArrives) {
    ReduzeAbility_Object* marker = Marker("Panel", E_ReduzeAbility::Push);
    auto* panel = marker->gameObject()->AddComponent<Ability_PushPanel_Component>();
    panel->PanelAnimator = TriggerAnimator(Child(marker->gameObject(), "Lever"));
    Frames(1);
    // Unlike the use panel, the push panel leaves its animator enabled from the start.
    EXPECT_TRUE(panel->PanelAnimator->enabled());
    marker->gameObject()->BroadcastMessage("OnTriggerAbility", marker, engine::SendMessageOptions::RequireReceiver);
    EXPECT_TRUE(panel->PanelAnimator->GetBool("Push"));
    EXPECT_FALSE(log_.Contains("has no receiver"));
}

TEST_F(WalkAndEffectTest, PanelsPlayTheirClipsAtThePanelOrAtTheEffectPlace) {
    auto clip = engine::AudioClip::Create("Clunk", 1.0);
    // A clip being played shows as one child of sfx_, and its position is where the sound is
    // heard. EXPECT is used because ASSERT cannot return from a lambda with a value; the zero
    // vector avoids reading a child that is not there.
    auto soundAt = [&]() -> engine::Vector3 {
        EXPECT_EQ(sfx_->transform()->childCount(), 1);
        return sfx_->transform()->childCount() ? sfx_->transform()->GetChild(0)->position() : engine::Vector3(0.0f);
    };

    ReduzeAbility_Object* lever = Marker("Lever", E_ReduzeAbility::Push, {3, 0, 0});
    auto* push = lever->gameObject()->AddComponent<Ability_PushPanel_Component>();
    push->UsingObjectScript = lever->gameObject();
    push->LeverAudio = clip;
    lever->Activate(E_ReduzeAbility::Push);
    // No effect place is set, so the clip plays at the panel itself.
    EXPECT_EQ(soundAt(), engine::Vector3(3, 0, 0));
    // Removed so that the count of one in soundAt holds for the second panel as well.
    engine::DestroyImmediate(sfx_->transform()->GetChild(0)->gameObject());

    ReduzeAbility_Object* wheel = Marker("Wheel", E_ReduzeAbility::Use, {0, 0, 3});
    auto* use = wheel->gameObject()->AddComponent<Ability_UsePanel_Component>();
    // `Activate` is the panel's clip here, not the marker's method of that name. It plays on
    // arrival, while the push panel's clip plays when the marker fires.
    use->Activate = clip;
    use->EffectSpawnLocation = Child(wheel->gameObject(), "Spout");
    use->EffectSpawnLocation->transform()->SetLocalPosition({0, 1, 0});
    wheel->gameObject()->BroadcastMessage("OnTriggerAbility", wheel);
    // The spout's offset (0, 1, 0) is added to the wheel's (0, 0, 3), so the sound comes from the
    // effect place and not from the panel.
    EXPECT_EQ(soundAt(), engine::Vector3(0, 1, 3));
}

} // namespace
} // namespace brisal::test
