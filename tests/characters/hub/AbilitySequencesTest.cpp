// Reduze's ability presses and their timed sequences: when each fires its markers and ends, the
// watchdog, which markers a push, a use and a jump choose, and what noise and sing leave alone.

#include "characters/hub/Hub.h"
#include "tests/characters/hub/ReduzeAbilitiesFixture.h"

#include "engine/physics/SphereCollider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace brisal::test {

ENGINE_REGISTER_COMPONENT(MarkerProbe)

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class AbilitySequencesTest : public ReduzeAbilitiesTest {};

// One row of the table below: which marker to list, when it should be fired and with which
// message, and how to start the sequence. The member pointer lets a single loop read a different
// running flag for each row.
struct SequenceCase {
    const char* name;
    E_ReduzeAbility marker;
    // Share of the sequence at which the marker is fired: 0.3 of 120 frames is frame 36.
    float fraction;
    const char* message;
    bool CharactersManager::*runningFlag;
    std::function<void(CharactersManager&, MarkerProbe*)> start;
};

// Each sequence fires its listed marker once, on the first frame past its fraction, and ends after
// its 2 s with the buttons back.
TEST_F(AbilitySequencesTest, EachSequenceFiresAtItsFractionAndEndsAfterItsTime) {
    // Push, use and pick up need two calls: the press, then the call that a marker's responder
    // makes on arrival. The others start with one call. Sing is pressed with note 1, so its
    // message is the one ending in Sing2.
    const SequenceCase cases[] = {
        {"push", E_ReduzeAbility::Push, 0.3f, "OnActivateAbility", &CharactersManager::push,
         [](CharactersManager& hub, MarkerProbe*) {
             hub.OnUseAbility(E_ReduzeAbility::Push, 0);
             hub.OnPushByObject();
         }},
        {"use", E_ReduzeAbility::Use, 0.6f, "OnActivateAbility", &CharactersManager::use,
         [](CharactersManager& hub, MarkerProbe*) {
             hub.OnUseAbility(E_ReduzeAbility::Use, 0);
             hub.OnUseByObject();
         }},
        {"stamp", E_ReduzeAbility::Stamp, 0.6f, "OnActivateAbility", &CharactersManager::stamping,
         [](CharactersManager& hub, MarkerProbe*) { hub.OnUseAbility(E_ReduzeAbility::Stamp, 0); }},
        {"pick up", E_ReduzeAbility::PickUp, 0.3f, "OnActivateAbility", &CharactersManager::pickUp,
         [this](CharactersManager& hub, MarkerProbe* marker) {
             // The pick-up lambda captures the fixture because PickupPlace, which turns the marker
             // into a place holding "Wool", is a fixture method.
             hub.OnUseAbility(E_ReduzeAbility::PickUp, 0);
             hub.OnPickUpByObject(PickupPlace(marker, "Wool"));
         }},
        {"drop", E_ReduzeAbility::PickUp, 0.3f, "OnActivateAbility", &CharactersManager::drop,
         [](CharactersManager& hub, MarkerProbe*) { hub.OnDropObject(nullptr); }},
        {"noise", E_ReduzeAbility::Noise, 0.1f, "OnActivateAbility", &CharactersManager::noise,
         [](CharactersManager& hub, MarkerProbe*) { hub.OnUseAbility(E_ReduzeAbility::Noise, 0); }},
        {"sing", E_ReduzeAbility::Sing, 0.1f, "OnActivateAbilitySing2", &CharactersManager::sing,
         [](CharactersManager& hub, MarkerProbe*) { hub.OnUseAbility(E_ReduzeAbility::Sing, 1); }},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own marker, so the message counts start at zero.
        MarkerProbe* marker = Marker(c.name, c.marker, {-10, 0, -9});
        marker->claimOnGoTo = false;
        List({marker});
        c.start(*hub_, marker);
        ASSERT_TRUE(hub_->*c.runningFlag);

        // The checks stand two frames either side of each expected moment, which leaves room for
        // rounding. For push, at is 36: nothing by frame 34, one message by frame 38, still
        // running at frame 118 and over by frame 122.
        const int at = static_cast<int>(c.fraction * kSequenceFrames);
        Frames(at - 2);
        EXPECT_EQ(marker->Count(c.message), 0);
        Frames(4);
        EXPECT_EQ(marker->Count(c.message), 1);
        Frames(kSequenceFrames - at - 4);
        EXPECT_TRUE(hub_->*c.runningFlag) << "still running just before its end";
        Frames(4);
        EXPECT_FALSE(hub_->*c.runningFlag);
        // Counted again after the end, so a second firing late in the sequence would show up too.
        EXPECT_EQ(marker->Count(c.message), 1) << "fires once";
        EXPECT_THAT(DisabledReduzeButtons(), IsEmpty());
        EXPECT_EQ(anchors_->Root->transform()->localPosition(), engine::Vector3(0.0f));

        // The hub is shared by all the cases, so whatever this one left is removed before the
        // next. The list is emptied before the marker is destroyed, so that the hub does not go on
        // listing a destroyed object.
        hub_->ReduzeAbilityObjects.clear();
        // Not every case leaves something picked up, hence the check. Without this step the wool
        // from the pick-up case would carry over into the drop case.
        if (hub_->CurrentPickedUpObject)
            engine::DestroyImmediate(hub_->CurrentPickedUpObject.Get());
        engine::DestroyImmediate(marker->gameObject());
        Frames(1);
    }
}

TEST_F(AbilitySequencesTest, TheSequenceEndsOfPushUseAndStampReturnReduzeToIdleExceptTheStampsState) {
    hub_->OnUseAbility(E_ReduzeAbility::Push, 0); // nothing listed: push in place
    EXPECT_TRUE(agent_->isStopped());
    EXPECT_EQ(LimbID(creature_->armLeft), 6) << "the arm that pushes";
    EXPECT_EQ(LimbID(creature_->legs), 0);
    EXPECT_THAT(DisabledReduzeButtons(), ::testing::SizeIs(buttons_.size()));
    // Of the two Rovuza abilities checked, only Activate goes off together with Reduze's buttons;
    // Scan stays available.
    EXPECT_FALSE(Enabled(E_RovuzaAbility::Activate));
    EXPECT_TRUE(Enabled(E_RovuzaAbility::Scan));
    // Set by hand, so that the Idle below has to come from the end of the sequence and cannot be a
    // state that never changed.
    hub_->CurrentCharacterState = E_CharacterStates::UsingAbility;
    Frames(kSequenceFrames + 2);
    EXPECT_EQ(State(), E_CharacterStates::Idle);
    EXPECT_FALSE(agent_->isStopped());
    EXPECT_EQ(LimbID(creature_->armLeft), 0);
    EXPECT_FALSE(movement_->busyAnimating);
    EXPECT_TRUE(Enabled(E_RovuzaAbility::Activate));

    // A state other than Idle is needed here: had Reduze been idle already, a stamp that reset the
    // state would look the same as one that left it alone.
    hub_->CurrentCharacterState = E_CharacterStates::InCinematic;
    hub_->OnUseAbility(E_ReduzeAbility::Stamp, 0);
    EXPECT_EQ(LimbID(creature_->legs), 5);
    EXPECT_EQ(LimbID(creature_->armRight), 5);
    Frames(kSequenceFrames + 2);
    EXPECT_EQ(State(), E_CharacterStates::InCinematic) << "a stamp leaves the state alone";
    // Puts back the state that the stamp left in place, so that the use below starts from Idle.
    hub_->CurrentCharacterState = E_CharacterStates::Idle;
    EXPECT_EQ(Effects(hub_->StampAndJumpEffect), 1);
    EXPECT_EQ(Playing(hub_->AudioStamp), 1);

    // A use target that switched the agent off keeps it off.
    hub_->OnUseAbility(E_ReduzeAbility::Use, 0);
    EXPECT_EQ(LimbID(creature_->armRight), 7);
    EXPECT_EQ(Playing(hub_->AudioUse), 1);
    // Switches the agent off in the middle of the sequence, as a use target may do. The end must
    // then not set it moving again, so isStopped stays true although the use itself is over.
    agent_->SetEnabled(false);
    Frames(kSequenceFrames + 2);
    EXPECT_TRUE(agent_->isStopped());
    EXPECT_FALSE(hub_->use);
}

// Each sequence runs for the time the scene data gives it, not another sequence's: with its own time
// at 1 s and every other at 3 s, it ends after 60 frames. The drop runs for the pick-up's time.
TEST_F(AbilitySequencesTest, EachSequenceRunsForItsOwnTime) {
    // Pairs a sequence with the hub field that holds its duration. Member pointers let the loop
    // write all the durations and then single one out.
    struct TimeCase {
        const char* name;
        float CharactersManager::*time;
        bool CharactersManager::*runningFlag;
        std::function<void(CharactersManager&)> start;
    };
    // Builds the start function for sequences that one press begins. The ability is captured by
    // value because the returned function outlives this call. With nothing listed, each press
    // plays on the spot, so no arrival call is needed.
    const auto press = [](E_ReduzeAbility ability) {
        return [ability](CharactersManager& hub) { hub.OnUseAbility(ability, 0); };
    };
    const TimeCase cases[] = {
        {"jump", &CharactersManager::JumpTweenTime, &CharactersManager::jumping,
         press(E_ReduzeAbility::Jump)},
        {"stamp", &CharactersManager::StampTweenTime, &CharactersManager::stamping,
         press(E_ReduzeAbility::Stamp)},
        {"pick up", &CharactersManager::PickUpTweenTime, &CharactersManager::pickUp,
         press(E_ReduzeAbility::PickUp)},
        {"drop", &CharactersManager::PickUpTweenTime, &CharactersManager::drop,
         [](CharactersManager& hub) { hub.OnDropObject(nullptr); }},
        {"push", &CharactersManager::PushTweenTime, &CharactersManager::push, press(E_ReduzeAbility::Push)},
        {"use", &CharactersManager::UseTweenTime, &CharactersManager::use, press(E_ReduzeAbility::Use)},
        {"noise", &CharactersManager::NoiseTweenTime, &CharactersManager::noise,
         press(E_ReduzeAbility::Noise)},
        {"sing", &CharactersManager::SingTweenTime, &CharactersManager::sing, press(E_ReduzeAbility::Sing)},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: all durations go to 3 s first and only then the tested one to 1 s, or
        // the loop would overwrite it. Pick up and drop share one field, so setting it for either
        // row sets it for both.
        for (const TimeCase& other : cases)
            hub_->*other.time = 3.0f;
        hub_->*c.time = 1.0f;
        c.start(*hub_);
        ASSERT_TRUE(hub_->*c.runningFlag);
        // At 60 frames a second 1 s is frame 60, so the sequence must still run at frame 58 and be
        // over by frame 62. One that read another field would run on to frame 180 and fail the
        // last check.
        Frames(kSequenceFrames / 2 - 2);
        EXPECT_TRUE(hub_->*c.runningFlag) << "still running just before its 1 s";
        Frames(4);
        EXPECT_FALSE(hub_->*c.runningFlag);
    }
}

TEST_F(AbilitySequencesTest, TheWatchdogDeliversThePendingArrivalAfterThreeSeconds) {
    MarkerProbe* marker = Marker("Crate", E_ReduzeAbility::Push, {-10, 0, -9});
    List({marker});
    // The press only sends Reduze towards the crate. Nothing in the test reports his arrival, so
    // the watchdog has something to deliver.
    hub_->OnUseAbility(E_ReduzeAbility::Push, 0);
    EXPECT_EQ(marker->Count("GoToLocation"), 1);
    EXPECT_EQ(State(), E_CharacterStates::UsingAbility);
    Frames(174); // 2.9 s
    EXPECT_EQ(marker->Count("OnTriggerAbility"), 0);
    // This makes 186 frames, or 3.1 s. Together with the check at 2.9 s it brackets the
    // three-second limit.
    Frames(12);
    EXPECT_EQ(marker->Count("OnTriggerAbility"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0) << "the probe receives the arrival";

    // A sequence that ends first calls the watchdog off: the marker still waiting is never delivered.
    hub_->OnUseAbility(E_ReduzeAbility::Use, 0); // nothing for use near: in place
    // Hands the movement a marker to wait for, since the use found none of its own. That gives the
    // watchdog a pending arrival to lose when the sequence ends.
    movement_->OnAbility(marker->GetComponent<ReduzeAbility_Object>());
    Frames(kSequenceFrames + 2);
    EXPECT_FALSE(hub_->use);
    // With the 122 frames before it this is about 4 s after the press, well past the three-second
    // limit. The count of 1 is still the delivery from the first half of the test.
    Frames(120);
    EXPECT_EQ(marker->Count("OnTriggerAbility"), 1);
}

TEST_F(AbilitySequencesTest, PushSendsReduzeToTheNearestReadyMarkerAndPushesOnlyIt) {
    // From Reduze at z = -10 the distances are 0.8 for Spent, 0.9 for Lever, 1.0 for Near and 1.5
    // for Far. The two closest are ruled out, one for not being ready and one for its ability, so
    // choosing by distance alone would pick wrongly.
    MarkerProbe* spent = Marker("Spent", E_ReduzeAbility::Push, {-10, 0, -9.2f});
    spent->GetComponent<ReduzeAbility_Object>()->IsReady = false;
    MarkerProbe* lever = Marker("Lever", E_ReduzeAbility::Use, {-10, 0, -9.1f});
    MarkerProbe* nearest = Marker("Near", E_ReduzeAbility::Push, {-10, 0, -9});
    MarkerProbe* farther = Marker("Far", E_ReduzeAbility::Push, {-10, 0, -8.5f});
    List({spent, lever, nearest, farther});
    hub_->OnUseAbility(E_ReduzeAbility::Push, 0);
    EXPECT_EQ(nearest->Count("GoToLocation"), 1);
    EXPECT_EQ(farther->Count("GoToLocation"), 0);
    EXPECT_EQ(spent->Count("GoToLocation"), 0);
    EXPECT_FALSE(hub_->push) << "the responder starts the sequence on arrival";
    EXPECT_EQ(hub_->currentAbilityObject.Get(), nearest->transform());

    // Stands in for the responder's call on arrival. The effect comes at frame 36, so 60 frames
    // are enough to see it, and by then the hub has let go of its chosen target.
    hub_->OnPushByObject();
    Frames(kSequenceFrames / 2);
    EXPECT_EQ(nearest->Count("OnActivateAbility"), 1);
    EXPECT_EQ(farther->Count("OnActivateAbility"), 0);
    EXPECT_EQ(hub_->currentAbilityObject.Get(), nullptr);
    EXPECT_EQ(Effects(hub_->PushEffect), 1);
    EXPECT_EQ(Playing(hub_->AudioPush), 1);
    // Lets the first push run out, so that the second press does not meet a sequence still under
    // way.
    Frames(kSequenceFrames);

    // The chosen target gone by the effect: every listed push marker is pushed instead.
    hub_->OnUseAbility(E_ReduzeAbility::Push, 0);
    hub_->OnPushByObject();
    // The target has to vanish after the push has started and before frame 36, while the hub still
    // counts on it. Far had received nothing until now, so its count of 1 comes from this push.
    engine::DestroyImmediate(nearest->gameObject());
    Frames(kSequenceFrames / 2);
    EXPECT_EQ(farther->Count("OnActivateAbility"), 1);
}

TEST_F(AbilitySequencesTest, UseSendsEveryReadyUseMarkerAndFiresThemAll) {
    MarkerProbe* a = Marker("PanelA", E_ReduzeAbility::Use, {-10, 0, -9});
    MarkerProbe* b = Marker("PanelB", E_ReduzeAbility::Use, {-10, 0, -8.5f});
    MarkerProbe* crate = Marker("Crate", E_ReduzeAbility::Push, {-10, 0, -8.8f});
    // The crate sits between the two panels both in the list and in distance, so picking a run of
    // neighbours would catch it as well.
    List({a, crate, b});
    hub_->OnUseAbility(E_ReduzeAbility::Use, 0);
    EXPECT_EQ(a->Count("GoToLocation"), 1);
    EXPECT_EQ(b->Count("GoToLocation"), 1);
    EXPECT_EQ(crate->Count("GoToLocation"), 0);
    EXPECT_FALSE(hub_->use);
    // The sound belongs to the press: it already plays although the use sequence has not begun.
    EXPECT_EQ(Playing(hub_->AudioUse), 1);

    // One arrival call is enough for both panels. The effect comes at 0.6 of the sequence, frame
    // 72, and the check follows at frame 84.
    hub_->OnUseByObject();
    Frames(kSequenceFrames * 7 / 10);
    EXPECT_EQ(a->Count("OnActivateAbility"), 1);
    EXPECT_EQ(b->Count("OnActivateAbility"), 1);
    EXPECT_EQ(crate->Count("OnActivateAbility"), 0);
}

TEST_F(AbilitySequencesTest, JumpFiresTheFarthestMarkerReduzeCanReach) {
    // Reduze stands at (-10, 0, -10); the wall at x = 5 cuts the ground in two.
    MarkerProbe* nearReach = Marker("NearLedge", E_ReduzeAbility::Jump, {-9, 0, -10});
    MarkerProbe* farReach = Marker("FarLedge", E_ReduzeAbility::Jump, {-6, 0, -10});
    MarkerProbe* spent = Marker("SpentLedge", E_ReduzeAbility::Jump, {-4, 0, -10});
    spent->GetComponent<ReduzeAbility_Object>()->IsReady = false;
    MarkerProbe* acrossTheWall = Marker("Across", E_ReduzeAbility::Jump, {10, 0, -10});
    // Whether a marker can be reached is asked of the navigation mesh, so the mesh must exist
    // before the press.
    Frames(2); // the mesh is built
    List({nearReach, farReach, spent, acrossTheWall});
    hub_->OnUseAbility(E_ReduzeAbility::Jump, 0);
    // No frame passes between the press and this check: a jump marker is fired by the press
    // itself, while a push marker is first sent GoToLocation.
    EXPECT_EQ(farReach->Count("OnActivateAbility"), 1);
    EXPECT_EQ(nearReach->Count("OnActivateAbility"), 0);
    EXPECT_EQ(acrossTheWall->Count("OnActivateAbility"), 0);
    EXPECT_FALSE(hub_->jumping) << "the jump responder starts the jump on arrival";
    EXPECT_FALSE(Enabled(E_ReduzeAbility::Jump));
}

// The world's request (a ride's landing jumping Reduze ashore) looks around him again: a jump
// spot shown since the pulse's last look is taken; a press on the bar keeps to the pulse's list.
TEST_F(AbilitySequencesTest, AWorldRequestTakesAJumpMarkerShownSinceTheLastPulse) {
    MarkerProbe* shore = Marker("Shore", E_ReduzeAbility::Jump, {-9, 0, -10});
    // The trigger sphere gives the marker a collider that a fresh look around Reduze can find. The
    // list is left empty below, so it cannot be found in any other way.
    auto* sphere = shore->gameObject()->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.5f);
    sphere->SetIsTrigger(true);
    Frames(2); // the mesh is built
    List({});

    // This is the member call, which keeps to the hub's list. The free function hub::OnUseAbility
    // further down is the world's request and looks again.
    hub_->OnUseAbility(E_ReduzeAbility::Jump, 0);
    EXPECT_EQ(shore->Count("OnActivateAbility"), 0) << "the bar's press uses the pulse's list";
    // The first jump has to be over, or its flag would still be set when the last check reads it.
    Frames(kSequenceFrames + 2); // the jump on the spot ends

    hub::OnUseAbility(E_ReduzeAbility::Jump, 0);
    EXPECT_EQ(shore->Count("OnActivateAbility"), 1);
    EXPECT_FALSE(hub_->jumping) << "it walks to the spot instead of jumping where it stands";
}

TEST_F(AbilitySequencesTest, AJumpOnTheSpotTakesOffAtAFifthAndLandsAtFourFifths) {
    // The marker is listed but lies behind the wall, so Reduze jumps where he stands and the
    // marker must stay unfired to the end.
    MarkerProbe* acrossTheWall = Marker("Across", E_ReduzeAbility::Jump, {10, 0, -10});
    List({acrossTheWall});
    hub_->OnUseAbility(E_ReduzeAbility::Jump, 0);
    ASSERT_TRUE(hub_->jumping);
    EXPECT_TRUE(agent_->isStopped());
    EXPECT_EQ(LimbID(creature_->legs), 3);
    for (const engine::LimbSolver* limb : limbs_)
        EXPECT_FALSE(limb->restorePose);

    // A fifth of 120 frames is frame 24 and four fifths is frame 96. The checks fall at frames 22
    // and 26 for the take-off, 94 and 98 for the landing, and 122 for the end. The same effect
    // serves both moments, so its count goes from 0 to 1 to 2.
    Frames(22);
    EXPECT_EQ(Effects(hub_->StampAndJumpEffect), 0);
    Frames(4);
    EXPECT_EQ(Effects(hub_->StampAndJumpEffect), 1);
    EXPECT_EQ(Playing(hub_->AudioJumpUp), 1);
    // In this fixture the height equals the elapsed share of the jump, so at frame 26 it is 26 /
    // 120, about 0.22. The tolerance of 0.02 allows for roughly two frames.
    EXPECT_NEAR(anchors_->Root->transform()->localPosition().y, 26.0f / kSequenceFrames, 0.02f)
        << "the curve";
    Frames(68);
    EXPECT_EQ(Effects(hub_->StampAndJumpEffect), 1);
    Frames(4);
    EXPECT_EQ(Effects(hub_->StampAndJumpEffect), 2);
    EXPECT_EQ(Playing(hub_->AudioJumpDown), 1);
    Frames(24);
    EXPECT_FALSE(hub_->jumping);
    EXPECT_EQ(hub_->jumpEffect, 0);
    EXPECT_EQ(anchors_->Root->transform()->localPosition(), engine::Vector3(0.0f));
    EXPECT_FALSE(agent_->isStopped());
    EXPECT_EQ(acrossTheWall->Count("OnActivateAbility"), 0);

    // Every start begins at zero, even one during a running jump.
    hub_->OnUseAbility(E_ReduzeAbility::Jump, 0);
    // Stops halfway, where the running jump stands near 0.5. The second press has to put that
    // progress back to zero instead of carrying on from it.
    Frames(60);
    hub_->OnUseAbility(E_ReduzeAbility::Jump, 0);
    EXPECT_EQ(hub_->currentJumpTween, 0.0f);
}

TEST_F(AbilitySequencesTest, AJumpBetweenSpotsCarriesReduzeAcrossAndEndsAtTheLandingSpot) {
    engine::GameObject* from = engine::GameObject::Create("From");
    from->transform()->SetPosition({-10, 0, -10});
    engine::GameObject* to = engine::GameObject::Create("To");
    to->transform()->SetPosition({-6, 0, -8});
    // The landing spot is turned by 90 degrees, so that taking over its heading can be told apart
    // from keeping the old one.
    to->transform()->SetRotation(engine::QuaternionMath::Euler(0, 90, 0));
    hub_->UpdateJumpingAtJumpSpot(from, to);
    // The agent is off while the jump itself moves Reduze, and it is back on once he has landed.
    EXPECT_FALSE(agent_->enabled());
    for (const engine::FootPlacementSolver* foot : feet_)
        EXPECT_FLOAT_EQ(foot->weight(), 0.05f);

    // Halfway between (-10, -10) and (-6, -8) in x and z is (-8, -9). Height is left out of the
    // check because the jump adds its own.
    Frames(kSequenceFrames / 2);
    const engine::Vector3 halfway = reduze_->transform()->position();
    EXPECT_NEAR(halfway.x, -8.0f, 0.1f);
    EXPECT_NEAR(halfway.z, -9.0f, 0.1f);

    Frames(kSequenceFrames / 2 + 2);
    EXPECT_FALSE(hub_->jumping);
    EXPECT_FALSE(hub_->jumpSpot);
    EXPECT_TRUE(agent_->enabled());
    EXPECT_NEAR(reduze_->transform()->position().x, -6.0f, 1e-3f);
    EXPECT_NEAR(reduze_->transform()->position().z, -8.0f, 1e-3f);
    EXPECT_EQ(State(), E_CharacterStates::Idle);
    EXPECT_NEAR(reduze_->transform()->eulerAngles().y, 90.0f, 0.1f) << "faces the landing spot's heading";
    // The feet climb back over about a second after landing, so their weight is read after another
    // 1.5 s.
    Frames(90);
    for (const engine::FootPlacementSolver* foot : feet_)
        EXPECT_FLOAT_EQ(foot->weight(), 1.0f) << "the feet come back";
}

TEST_F(AbilitySequencesTest, NoiseAndSingNeitherStopNorAnimateReduzeAndOnlyTakeTheAudioButtons) {
    MarkerProbe* squirrel = Marker("Squirrel", E_ReduzeAbility::Noise, {-10, 0, -9});
    MarkerProbe* flower = Marker("Flower", E_ReduzeAbility::Sing, {-10, 0, -8.5f});
    List({squirrel, flower});
    hub_->OnUseAbility(E_ReduzeAbility::Noise, 0);
    EXPECT_THAT(DisabledReduzeButtons(), UnorderedElementsAre(E_ReduzeAbility::Noise, E_ReduzeAbility::Sing));
    EXPECT_FALSE(agent_->isStopped());
    EXPECT_FALSE(movement_->busyAnimating);
    // The effect is due at 0.1 of 120 frames, frame 12, so 14 frames are just past it. The flower
    // is listed too and must not answer a noise.
    Frames(14);
    EXPECT_EQ(squirrel->Count("OnActivateAbility"), 1);
    EXPECT_EQ(flower->Count("OnActivateAbility"), 0);
    EXPECT_EQ(Effects(hub_->NoiseEffect), 1);
    // Last_Noice_Audio is the sound the noise actually used, so the test need not know which one
    // of the list was taken.
    EXPECT_EQ(Playing(hub_->Last_Noice_Audio), 1);
    Frames(kSequenceFrames);
    EXPECT_THAT(DisabledReduzeButtons(), IsEmpty());

    // Each note fires its own message and effect; an unknown note fires nothing.
    const std::pair<int, const char*> notes[] = {
        {0, "OnActivateAbilitySing1"}, {1, "OnActivateAbilitySing2"}, {2, "OnActivateAbilitySing3"}};
    for (const auto& [id, message] : notes) {
        // Made ready before each note, because a marker that is not ready is passed over and the
        // later notes would find nothing to fire.
        flower->GetComponent<ReduzeAbility_Object>()->IsReady = true;
        hub_->OnUseAbility(E_ReduzeAbility::Sing, id);
        Frames(kSequenceFrames + 2);
        EXPECT_EQ(flower->Count(message), 1) << id;
    }
    EXPECT_EQ(Effects(hub_->SingEffect1), 1);
    EXPECT_EQ(Effects(hub_->SingEffect2), 1);
    EXPECT_EQ(Effects(hub_->SingEffect3), 1);
    flower->GetComponent<ReduzeAbility_Object>()->IsReady = true;
    // There are effects for notes 0 to 2, so 3 is the first number outside the range. The marker
    // is ready beforehand and must still be ready afterwards, which shows that it was not used up.
    hub_->OnUseAbility(E_ReduzeAbility::Sing, 3);
    Frames(kSequenceFrames + 2);
    EXPECT_TRUE(flower->GetComponent<ReduzeAbility_Object>()->IsReady);
    EXPECT_FALSE(movement_->busyAnimating);
}

// Without any noise sound the noise is silent, but its effect and markers still answer.
TEST_F(AbilitySequencesTest, ANoiseWithoutSoundsStillFiresItsEffectAndMarkers) {
    // With no sounds there is nothing to pick, so the last sound stays null. The rest of the
    // sequence must not depend on it: effect, marker and the return of the buttons are all checked
    // without any error logged.
    hub_->Noice_Audio.clear();
    MarkerProbe* squirrel = Marker("Squirrel", E_ReduzeAbility::Noise, {-10, 0, -9});
    List({squirrel});
    hub_->OnUseAbility(E_ReduzeAbility::Noise, 0);
    Frames(kSequenceFrames + 2);
    EXPECT_EQ(squirrel->Count("OnActivateAbility"), 1);
    EXPECT_EQ(Effects(hub_->NoiseEffect), 1);
    EXPECT_EQ(hub_->Last_Noice_Audio, nullptr);
    EXPECT_THAT(DisabledReduzeButtons(), IsEmpty());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

} // namespace
} // namespace brisal::test
