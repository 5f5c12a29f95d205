// The gameplay camera's states: fixed shots with each transition and the stored transition
// deciding the end, the delayed end, dynamic shots, the idle hold, menus, Rovuza's state around
// shots, and a viewpoint that disappears mid-shot.

#include "tests/characters/camera/CameraFixture.h"

#include "engine/math/VectorMath.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

using engine::Vector3;
using engine::VectorMath;

// Puts the gameplay camera into its states, either through the controller's toggle calls or by
// writing the hub's camera state, then runs frames and checks state, pose and the traced
// transitions. A fixed shot goes from the orbit to a fade or lerp state, then through
// EndFixedCinematicPosition back to Reduze, and the transition stored at its start decides whether
// that return cuts or glides. Glides last at most 10 s, which is why waits of 12 s are enough for
// a complete one. Several tests loop over cases, so each pass has to bring the camera back before
// the next begins.
class CameraStatesTest : public CameraTest {
protected:
    /// Frames until the camera is back on the orbit, at most `limit` seconds.
    float SecondsUntilOrbit(float limit) {
        int frames = 0;
        // The limit keeps a camera stuck in another state from hanging the test. The result is
        // then simply about the limit, so callers compare it with the expected duration or check
        // the state afterwards.
        while (State() != E_CameraStates::Reduze && frames < static_cast<int>(limit * 60.0f)) {
            Frames(1);
            ++frames;
        }
        return static_cast<float>(frames) / 60.0f;
    }
};

TEST_F(CameraStatesTest, EachTransitionStartsItsShotAndTheStoredOneDecidesTheEnd) {
    struct Case {
        E_CameraTransitions start;
        E_CameraStates shotState;
        bool cutsBack; // the end returns in one frame
    };
    // None shares the shot state of Fade but not its ending: it glides back like Lerp. The state
    // alone therefore does not tell how a shot ends.
    const Case cases[] = {
        {E_CameraTransitions::Fade, E_CameraStates::FixedCinematicPositionFade, true},
        {E_CameraTransitions::Lerp, E_CameraStates::FixedCinematicPositionLerp, false},
        {E_CameraTransitions::None, E_CameraStates::FixedCinematicPositionFade, false},
    };
    StartCamera();
    engine::GameObject* viewpoint = Viewpoint({10, 4, 10});
    viewpoint->transform()->SetEulerAngles({20, 45, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.start));
        log_.Clear();
        controller_->OnToggleFixedCinematic(viewpoint, c.start, 0.0f);
        EXPECT_EQ(State(), c.shotState);
        // Longer than the longest glide of 10 s, so the Lerp case has arrived as well before its
        // position is checked.
        Seconds(12.0f);
        EXPECT_LT(VectorMath::Distance(cameraObject_->transform()->position(), Vector3(10, 4, 10)), 2.5f)
            << "the shot sits at its viewpoint and drifts slowly";
        const std::string into = std::string("[CameraController] Reduze -> ") + engine::EnumName(c.shotState);
        EXPECT_TRUE(log_.Contains(into));

        // The ending call passes Fade or Lerp; only the transition stored at the start counts.
        controller_->OnToggleFixedCinematic(nullptr,
                                            c.start == E_CameraTransitions::Fade ? E_CameraTransitions::Lerp
                                                                                 : E_CameraTransitions::Fade,
                                            0.0f);
        // The call only enters the return state. Control reaches the orbit in a later frame, even
        // for a cut.
        EXPECT_EQ(State(), E_CameraStates::EndFixedCinematicPosition);
        const float returnSeconds = SecondsUntilOrbit(12.0f);
        if (c.cutsBack) {
            // One frame is allowed; the extra half frame only absorbs rounding in the division by
            // 60.
            EXPECT_LE(returnSeconds, 1.5f / 60.0f);
            EXPECT_LT(VectorMath::Distance(cameraObject_->transform()->position(), head_->transform()->position()), 6.5f)
                << "a cut lands on the orbit around Reduze";
        } else {
            EXPECT_NEAR(returnSeconds, controller_->duration, 2.0f / 60.0f);
            EXPECT_GE(controller_->duration, 2.0f);
        }
        // The log was cleared before the start, and the entry line has Reduze before the arrow, so
        // only the arrival on the orbit matches.
        EXPECT_EQ(log_.Count(engine::LogLevel::Info, "-> Reduze"), 1);
        Seconds(1.0f);
    }
}

TEST_F(CameraStatesTest, GlideAndReturnLastTheirDistanceOverTenWithinTheirBounds) {
    StartCamera();
    const struct {
        float distance;
        // The glide lasts the distance over 10, held between 3 and 10 s: 10 units give 1 and are
        // raised to 3, 50 give 5, and 200 give 20 and are cut to 10.
        float glide;
    } glides[] = {{10, 3}, {50, 5}, {200, 10}};
    for (const auto& g : glides) {
        SCOPED_TRACE(g.distance);
        // Measured anew in each pass, because the viewpoint is set off from here and only then is
        // its distance exactly the one in the table.
        const Vector3 from = cameraObject_->transform()->position();
        engine::GameObject* viewpoint = Viewpoint(from + Vector3(g.distance, 0, 0));
        controller_->OnToggleFixedCinematic(viewpoint, E_CameraTransitions::Lerp, 0.0f);
        EXPECT_FLOAT_EQ(controller_->fixedDuration, g.glide);
        // Half the time should cover about half the way. The wide band of 30 to 70 percent, 15 to
        // 35 units for a distance of 50, leaves room for an eased motion.
        Seconds(g.glide * 0.5f);
        const float halfway = VectorMath::Distance(cameraObject_->transform()->position(), from);
        EXPECT_GT(halfway, g.distance * 0.3f);
        EXPECT_LT(halfway, g.distance * 0.7f);
        // The extra 0.1 s puts the check six frames after the nominal end of the glide.
        Seconds(g.glide * 0.5f + 0.1f);
        EXPECT_LT(VectorMath::Distance(cameraObject_->transform()->position(), viewpoint->transform()->position()), 0.5f);

        // The return lasts the distance from Reduze's body over 10, 2 to 10 s.
        const float fromReduze = VectorMath::Distance(cameraObject_->transform()->position(),
                                                      hub_->ReduzeLocation->Reduze->transform()->position());
        controller_->OnToggleFixedCinematic(nullptr, E_CameraTransitions::Lerp, 0.0f);
        EXPECT_FLOAT_EQ(controller_->duration, engine::Mathf::Clamp(fromReduze / 10.0f, 2.0f, 10.0f));
        const engine::Quaternion turned = cameraObject_->transform()->rotation();
        // 0.4 of the duration lies inside the first half, where only the position may change. A
        // turn that began at once would exceed the 1.5 degrees.
        Seconds(controller_->duration * 0.4f);
        EXPECT_LT(engine::QuaternionMath::Angle(turned, cameraObject_->transform()->rotation()), 1.5f)
            << "the camera keeps its orientation in the first half of the return";
        SecondsUntilOrbit(12.0f);
        EXPECT_EQ(State(), E_CameraStates::Reduze);
        // Destroyed only once the camera is back on the orbit, since losing a viewpoint during its
        // shot takes a different path with a warning.
        engine::Destroy(viewpoint);
    }
}

TEST_F(CameraStatesTest, DelayedEndFollowsTheLatestDelayAndKeepsThePendingOne) {
    StartCamera();
    engine::GameObject* first = Viewpoint({5, 3, 5});
    engine::GameObject* second = Viewpoint({-5, 3, 5});
    // The first end is due at 4 s. The second start at 2 s moves it to 6 s, so the shot must still
    // run at 5 s and be over at 6.1 s.
    controller_->OnToggleFixedCinematic(first, E_CameraTransitions::Fade, 4.0f);
    Seconds(2.0f);
    // Cleared before the second start, which goes from the fade state to the same state and so
    // adds no line. Only the two lines of the ending remain.
    log_.Clear();
    // A new start with its own delay replaces the pending end.
    controller_->OnToggleFixedCinematic(second, E_CameraTransitions::Fade, 4.0f);
    Seconds(3.0f);
    EXPECT_EQ(State(), E_CameraStates::FixedCinematicPositionFade) << "the first delay no longer ends it";
    Seconds(1.1f);
    EXPECT_EQ(State(), E_CameraStates::Reduze) << "ended at 4 s of the second delay, cut back with Fade";
    // The delayed end runs after the frame's update: the return shows for one frame in the trace.
    const auto lines = log_.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "[CameraController] FixedCinematicPositionFade -> EndFixedCinematicPosition");
    EXPECT_EQ(lines[1].text, "[CameraController] EndFixedCinematicPosition -> Reduze");

    // A new start without a delay leaves the pending end in place, and that end ends the new shot.
    controller_->OnToggleFixedCinematic(first, E_CameraTransitions::Fade, 4.0f);
    Seconds(1.0f);
    // This start comes 1 s into the 4 s delay and passes none of its own. The checks at 3.9 and
    // 4.1 s show that the old end still fires on time, now with the Lerp stored here.
    controller_->OnToggleFixedCinematic(second, E_CameraTransitions::Lerp, 0.0f);
    Seconds(2.9f);
    EXPECT_EQ(State(), E_CameraStates::FixedCinematicPositionLerp);
    Seconds(0.2f);
    EXPECT_EQ(State(), E_CameraStates::EndFixedCinematicPosition) << "the Lerp end glides back";
}

TEST_F(CameraStatesTest, RovuzaIsLockedThroughAShotUnlessBusyInAMachine) {
    StartCamera();
    engine::GameObject* viewpoint = Viewpoint({5, 3, 5});
    // Rovuza's state before the shot decides the rest. Idle and InMagnetMachine are locked and
    // come out as LookAtMouse, not as the state they had, while the memory machine and the entry
    // to the knitting machine stay untouched throughout.
    const struct {
        E_RovuzaCharacterStates before, during, after;
    } cases[] = {
        {E_RovuzaCharacterStates::Idle, E_RovuzaCharacterStates::LockedCinematic, E_RovuzaCharacterStates::LookAtMouse},
        {E_RovuzaCharacterStates::InMagnetMachine, E_RovuzaCharacterStates::LockedCinematic,
         E_RovuzaCharacterStates::LookAtMouse},
        {E_RovuzaCharacterStates::InMemoryMachine, E_RovuzaCharacterStates::InMemoryMachine,
         E_RovuzaCharacterStates::InMemoryMachine},
        {E_RovuzaCharacterStates::EnteringKnittingMachine, E_RovuzaCharacterStates::EnteringKnittingMachine,
         E_RovuzaCharacterStates::EnteringKnittingMachine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.before));
        hub_->CurrentRovuzaCharacterState = c.before;
        controller_->OnToggleFixedCinematic(viewpoint, E_CameraTransitions::Fade, 0.0f);
        EXPECT_EQ(hub_->CurrentRovuzaCharacterState, c.during);
        EXPECT_FALSE(focus_->isEnabled) << "focus tracking stops for the shot";
        // The None passed here has no effect on the return; the Fade stored at the start makes it
        // a cut.
        controller_->OnToggleFixedCinematic(nullptr, E_CameraTransitions::None, 0.0f);
        EXPECT_EQ(hub_->CurrentRovuzaCharacterState, c.after);
        // Two frames cover the pass through the return state and the arrival on the orbit.
        Frames(2);
        EXPECT_TRUE(focus_->isEnabled) << "a Fade end gives the focus back at once";
    }
}

TEST_F(CameraStatesTest, AFadeShotInTheEscapeRoomStartsNoOverlayButStillCuts) {
    auto* overlay = engine::GameObject::Create("Overlay");
    auto* group = overlay->AddComponent<engine::CanvasGroup>();
    shots_->thisGroup = group;
    StartCamera();
    engine::GameObject* viewpoint = Viewpoint({8, 3, 8});
    for (bool escapeRoom : {true, false}) {
        SCOPED_TRACE(escapeRoom);
        // Starts each pass at full alpha, so a started overlay shows as a drop to 0 and an
        // untouched one stays at 1.
        group->SetAlpha(1.0f);
        hub_->InEscapeRoom = escapeRoom;
        controller_->OnToggleFixedCinematic(viewpoint, E_CameraTransitions::Fade, 0.0f);
        Frames(1);
        EXPECT_EQ(group->alpha(), escapeRoom ? 1.0f : 0.0f);
        // The camera is at the viewpoint after one frame in both passes, so the cut does not
        // depend on the overlay.
        EXPECT_LT(VectorMath::Distance(cameraObject_->transform()->position(), Vector3(8, 3, 8)), 0.5f)
            << "at the viewpoint, one frame of drift away";
        controller_->OnToggleFixedCinematic(nullptr, E_CameraTransitions::Fade, 0.0f);
        Frames(2);
    }
}

TEST_F(CameraStatesTest, AViewpointDestroyedDuringItsShotEndsTheShotWithAWarning) {
    StartCamera();
    for (E_CameraTransitions transition : {E_CameraTransitions::Lerp, E_CameraTransitions::Fade}) {
        SCOPED_TRACE(engine::EnumName(transition));
        engine::GameObject* viewpoint = Viewpoint({20, 3, 20});
        controller_->OnToggleFixedCinematic(viewpoint, transition, 0.0f);
        // A glide lasts at least 3 s, so after half a second the Lerp case loses its viewpoint in
        // mid-flight, while the Fade case already stands at it.
        Seconds(0.5f);
        log_.Clear();
        engine::Destroy(viewpoint);
        Frames(2);
        // One warning over two frames: the loss ends the shot instead of being reported again in
        // each frame.
        EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "viewpoint of the fixed shot is gone"), 1);
        EXPECT_NE(State(), E_CameraStates::FixedCinematicPositionFade);
        EXPECT_NE(State(), E_CameraStates::FixedCinematicPositionLerp);
        SecondsUntilOrbit(12.0f);
        EXPECT_EQ(State(), E_CameraStates::Reduze);
        // Guards against a position computed from the lost viewpoint: a NaN would spread through
        // every later blend and would slip past distance checks that expect a value to be large or
        // small.
        EXPECT_FALSE(std::isnan(cameraObject_->transform()->position().x));
    }
}

TEST_F(CameraStatesTest, ADynamicShotHoldsThePlacedCameraAndItsEndCutsBackToReduze) {
    StartCamera();
    auto* a = Viewpoint({2, 1, 2});
    auto* b = Viewpoint({-2, 1, 3});
    controller_->OnToggleCinematicDynamic(true, {a, b});
    EXPECT_EQ(State(), E_CameraStates::CinematicDynamic);
    // While the dynamic shot holds the camera, the controller refuses a switch of shots.
    EXPECT_FALSE(controller_->OnAllowCinematicSwitch());
    Frames(1);
    const Vector3 placed = cameraObject_->transform()->position();
    EXPECT_GE(VectorMath::Distance(placed, a->transform()->position()), 3.0f) << "placed at its minimum distance";
    EXPECT_TRUE(lookAt_->OnCheckForObstacles({a, b}, 0.2f)) << "both props in view";
    Seconds(2.0f);
    // Exact equality: unlike a fixed shot, a dynamic one has no slow drift.
    EXPECT_EQ(cameraObject_->transform()->position(), placed) << "the camera holds the shot";

    controller_->OnToggleCinematicDynamic(false, {});
    // The state is back at once, without passing through EndFixedCinematicPosition as a fixed shot
    // does.
    EXPECT_EQ(State(), E_CameraStates::Reduze);
    EXPECT_FLOAT_EQ(controller_->desiredDistance, 4.0f);
    Frames(1);
    // After the cut the camera starts almost on Reduze's look-at point and moves outward towards
    // the desired distance of 4, so the later check accepts 2.5 to 5.5.
    EXPECT_LT(VectorMath::Distance(cameraObject_->transform()->position(), reduzeLookAt_->transform()->position()), 0.5f)
        << "the stored Fade cuts to Reduze and the camera grows out from there";
    Seconds(2.0f);
    const float out = VectorMath::Distance(cameraObject_->transform()->position(), reduzeLookAt_->transform()->position());
    EXPECT_GT(out, 2.5f);
    EXPECT_LT(out, 5.5f);
}

TEST_F(CameraStatesTest, ThirtySecondsStillHoldTheCameraAndInputReturnsIt) {
    StartCamera();
    hub_->CurrentCharacterState = E_CharacterStates::Moving;
    // Longer than the 30 s limit on purpose: none of this time may count, or the hold below would
    // come too early.
    Seconds(31.0f);
    EXPECT_EQ(State(), E_CameraStates::Reduze) << "the clock runs only while Reduze stands";

    hub_->CurrentCharacterState = E_CharacterStates::Idle;
    // Rovuza instead of the usual Reduze, so that the return proves the former state was
    // remembered and not just reset to a default.
    hub_->CurrentCameraState = E_CameraStates::Rovuza;
    log_.Clear();
    // The limit is bracketed by 29.9 s and 30.1 s of standing still.
    Seconds(29.9f);
    EXPECT_EQ(State(), E_CameraStates::Rovuza);
    Seconds(0.2f);
    EXPECT_EQ(State(), E_CameraStates::Idle);
    EXPECT_TRUE(log_.Contains("[CameraController] Rovuza -> Idle"));
    const Vector3 held = cameraObject_->transform()->position();
    Seconds(1.0f);
    EXPECT_EQ(cameraObject_->transform()->position(), held);

    In().PressKey(engine::KeyCode::Space);
    Frames(1);
    EXPECT_EQ(State(), E_CameraStates::Rovuza) << "back to the remembered state";
    // The state changes in the frame of the key press, but the trace line is only looked for one
    // frame later.
    Frames(1);
    EXPECT_TRUE(log_.Contains("[CameraController] Idle -> Rovuza"));
    EXPECT_FLOAT_EQ(controller_->idleTimer, 0.0f);
}

TEST_F(CameraStatesTest, MenusHoldTheCameraInCinematicStatic) {
    auto* flow = Service<GameManager>();
    flow->CurrentGameState = GameState::IsGame;
    StartCamera();
    for (GameState menu : {GameState::IsMainMenu, GameState::IsOptionsMenu, GameState::IsTitleScreen}) {
        // Without this reset the state left by the previous menu would already satisfy the check.
        hub_->CurrentCameraState = E_CameraStates::Reduze;
        flow->CurrentGameState = menu;
        Frames(1);
        EXPECT_EQ(State(), E_CameraStates::CinematicStatic) << engine::EnumName(menu);
    }
    hub_->CurrentCameraState = E_CameraStates::Rovuza;
    // Loading is no menu. Starting from Rovuza shows that the state is neither replaced by
    // CinematicStatic nor sent back to Reduze.
    flow->CurrentGameState = GameState::IsLoading;
    Frames(1);
    EXPECT_EQ(State(), E_CameraStates::Rovuza) << "loading leaves the state alone";
}

TEST_F(CameraStatesTest, EachStateFollowsGlidesToOrHoldsItsTarget) {
    auto* knitting = Viewpoint({-6, 2, 6});
    auto* blueprint = Viewpoint({6, 3, 6});
    // A turned viewpoint makes the glide prove that it takes over the rotation as well as the
    // position.
    blueprint->transform()->SetEulerAngles({15, -90, 0});
    controller_->KnittingMachineLookAt = knitting->transform();
    controller_->BluePrintMachineLookAt = blueprint->transform();
    controller_->MagnetMachineLookAt = blueprint->transform();
    hub_->CurrentCharacterState = E_CharacterStates::Moving; // no idle hold
    StartCamera();
    // Orbit circles a pivot that trails the target, Glide moves the camera onto the target's own
    // pose, and Hold leaves the camera where it was.
    enum class Expect { Orbit, Glide, Hold };
    const struct {
        E_CameraStates state;
        Expect expect;
        engine::GameObject* target;
    } cases[] = {
        {E_CameraStates::Rovuza, Expect::Orbit, rovuzaLookAt_},
        {E_CameraStates::EnteredKnittingMachine, Expect::Orbit, knitting},
        {E_CameraStates::Reduze, Expect::Orbit, reduzeLookAt_},
        {E_CameraStates::EnteredBluePrintMachine, Expect::Glide, blueprint},
        {E_CameraStates::Reduze, Expect::Orbit, reduzeLookAt_},
        {E_CameraStates::EnteredMagnetMachine, Expect::Glide, blueprint},
        {E_CameraStates::Idle, Expect::Hold, nullptr},
        {E_CameraStates::CinematicStatic, Expect::Hold, nullptr},
        {E_CameraStates::EnteredMemoryMachine, Expect::Hold, nullptr},
    };
    // The cases run in order and each starts from the pose the last one left. Reduze stands
    // between the blueprint and magnet cases because both use the same target, and without it the
    // second glide would have no way to go.
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.state));
        hub_->CurrentCameraState = c.state;
        const Vector3 before = cameraObject_->transform()->position();
        // Time enough for both the pivot and the camera to settle, so the checks below can use
        // tight limits.
        Seconds(8.0f);
        const Vector3 at = cameraObject_->transform()->position();
        switch (c.expect) {
        case Expect::Orbit: {
            const Vector3 pivot = controller_->actualLookatObject->transform()->position();
            EXPECT_LT(VectorMath::Distance(pivot, c.target->transform()->position()), 0.2f) << "the pivot trails the target";
            // Compared with the current distance rather than a fixed number, so the check also
            // holds if something shortens the orbit.
            EXPECT_NEAR(VectorMath::Distance(at, pivot), controller_->camDistanceCurrent, 0.3f) << "on the orbit";
            // A dot product of 0.99 allows about 8 degrees between the view direction and the
            // pivot.
            EXPECT_GT(glm::dot(cameraObject_->transform()->forward(), VectorMath::Normalize(pivot - at)), 0.99f)
                << "looking at the pivot";
            break;
        }
        case Expect::Glide:
            EXPECT_LT(VectorMath::Distance(at, c.target->transform()->position()), 0.2f);
            EXPECT_LT(engine::QuaternionMath::Angle(cameraObject_->transform()->rotation(), c.target->transform()->rotation()),
                      1.0f);
            break;
        case Expect::Hold:
            EXPECT_LT(VectorMath::Distance(at, before), 1e-4f);
            break;
        }
    }
}

TEST_F(CameraStatesTest, WithoutReduzesFollowTargetTheCameraSaysSoOnceAndHoldsStill) {
    // Removed before any frame runs. The two seconds then cover 120 frames, and the count of one
    // shows that the error is not repeated in each of them.
    controller_->ReduzeLookAt = nullptr;
    const Vector3 start = cameraObject_->transform()->position();
    Seconds(2.0f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "ReduzeLookAt is not set"), 1);
    EXPECT_EQ(cameraObject_->transform()->position(), start);
    // A shot still works: it needs only its viewpoint.
    controller_->OnToggleFixedCinematic(Viewpoint({4, 4, 4}), E_CameraTransitions::Fade, 0.0f);
    Frames(1);
    EXPECT_LT(VectorMath::Distance(cameraObject_->transform()->position(), Vector3(4, 4, 4)), 0.5f);
}

} // namespace
} // namespace brisal::test
