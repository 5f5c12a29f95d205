// Camera input, shakes, exposure and level of detail: the drag threshold and reversed Y for pointer
// and stick, the wheel's and stick's limits, the knitting-machine height, each shake with its field
// of view and colour fringe, the exposure per region and in the dark, and the once-a-second culling
// of layers and spring bones.

#include "tests/characters/camera/CameraFixture.h"

#include "characters/hud/UIManager.h"
#include "characters/input/ControllerManager.h"

#include "engine/input/Input.h"
#include "engine/math/VectorMath.h"
#include "engine/render/QualitySettings.h"
#include "engine/solvers/SpringBone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace brisal::test {
namespace {

using engine::Vector2;
using engine::Vector3;

// Feeds pointer, touch, wheel and stick values into the world that CameraTest builds, runs whole
// frames and reads the results from the controller's own fields. StartCamera has to come before
// any measurement, because the camera initialises a few frames in. ControllerManager::JoyR is
// static and outlives a test, so TearDown clears it; a stick left pushed would otherwise turn the
// camera in the next test.
class CameraInputTest : public CameraTest {
protected:
    void TearDown() override {
        ControllerManager::JoyR = Vector2(0, 0); // shared between engines
        CameraTest::TearDown();
    }
    /// Holds the primary button and moves the pointer axes for one frame.
    void Drag(Vector2 axes) {
        // The press gets a frame of its own, so the movement arrives with the button already held.
        In().PressMouseButton(0);
        Frames(1);
        In().SetAxis("Mouse X", axes.x);
        In().SetAxis("Mouse Y", axes.y);
        Frames(1);
        // The axes return to zero before the release frame, so a drag contributes exactly one
        // frame of movement.
        In().SetAxis("Mouse X", 0);
        In().SetAxis("Mouse Y", 0);
        In().ReleaseMouseButton(0);
        Frames(1);
    }
};

TEST_F(CameraInputTest, ADragTurnsTheCameraOnlyPastFourDegrees) {
    StartCamera();
    // One frame of a pointer axis a turns a / 60 * 5 degrees.
    const struct {
        float axis;
        float degrees;
        bool drag;
    } cases[] = {{36, 3, false}, {60, 5, true}, {-60, -5, true}};
    // The first case adds its 36 / 60 * 5 = 3 degrees to mouseX although LookingAround stays
    // false: the threshold decides the flag, not whether the angle accumulates. LookingAround is
    // read after Drag's release frame, so it must still tell how the drag went.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis);
        const float before = controller_->mouseX;
        Drag(Vector2(c.axis, 0));
        EXPECT_NEAR(controller_->mouseX - before, c.degrees, 0.01f) << "a mouse without a finger drags by the axes";
        EXPECT_EQ(controller_->LookingAround, c.drag);
    }

    // A finger on the screen drags by its own movement.
    In().PressMouseButton(0);
    In().SetTouch(0, engine::TouchPhase::Began, Vector2(100, 100));
    Frames(1);
    // Read after the Began frame, so only the move from x 100 to 160 counts. Those 60 units give 5
    // degrees, the same as a pointer axis of 60.
    const float before = controller_->mouseX;
    In().SetTouch(0, engine::TouchPhase::Moved, Vector2(160, 100));
    Frames(1);
    EXPECT_NEAR(controller_->mouseX - before, 5.0f, 0.01f);
}

TEST_F(CameraInputTest, UpLowersThePitchUnlessYIsReversedForPointerAndStick) {
    auto* options = Service<GameOptions>();
    StartCamera();
    for (int reversed : {0, 1}) {
        SCOPED_TRACE(reversed);
        // Each pass sets the pitch back to 10 before both measurements. The pointer moves it by 24
        // / 60 * 5 = 2 degrees, the stick by 90 * 6 / 60 = 9, giving 8 and 1, or 12 and 19 when
        // reversed.
        options->currentReverseY = reversed;
        hub_->CurrentControlScheme = E_ControlScheme::Mouse;
        controller_->mouseY = 10.0f;
        Drag(Vector2(0, 24)); // pointer up, 2 degrees
        EXPECT_NEAR(controller_->mouseY, reversed ? 12.0f : 8.0f, 0.01f);

        hub_->CurrentControlScheme = E_ControlScheme::Controller;
        controller_->mouseY = 10.0f;
        ControllerManager::JoyR = Vector2(0, -1); // pushed up reads negative
        Frames(6);
        // Released before the next pass, whose pointer drag must not have a pushed stick mixed in.
        ControllerManager::JoyR = Vector2(0, 0);
        EXPECT_NEAR(controller_->mouseY, reversed ? 19.0f : 1.0f, 0.01f) << "90 degrees a second";
    }
}

TEST_F(CameraInputTest, StickTurnsAtItsRatesWithinThePitchLimitsAndNotUnderAWheel) {
    StartCamera();
    hub_->CurrentControlScheme = E_ControlScheme::Controller;
    ControllerManager::JoyR = Vector2(1, 0);
    const float yaw = controller_->mouseX;
    Seconds(0.5f);
    EXPECT_NEAR(controller_->mouseX - yaw, 60.0f, 0.1f) << "120 degrees a second sideways";

    ControllerManager::JoyR = Vector2(0.2f, 0); // inside the dead zone
    const float still = controller_->mouseX;
    Frames(10);
    EXPECT_EQ(controller_->mouseX, still);
    // Full turning speed is scaled by the push beyond a dead zone of 0.25: (0.625 - 0.25) / 0.75 =
    // 0.5, so six frames turn 120 * 0.5 * 0.1 = 6 degrees. The 0.2 above lies inside the zone and
    // must leave the yaw exactly unchanged.
    ControllerManager::JoyR = Vector2(0.625f, 0); // half way out of the dead zone
    Frames(6);
    EXPECT_NEAR(controller_->mouseX - still, 6.0f, 0.01f);

    // Two seconds at 90 degrees a second is 180, twice the whole range from -40 to 50, so the
    // pitch ends on its limit wherever it started.
    for (float push : {-1.0f, 1.0f}) {
        ControllerManager::JoyR = Vector2(0, push);
        Seconds(2.0f);
        EXPECT_FLOAT_EQ(controller_->mouseY, push < 0 ? -40.0f : 50.0f);
    }

    // The HUD is added only now, so the stick measurements above run without a radial menu.
    auto* hud = engine::GameObject::Create("HUD")->AddComponent<UIManager>();
    hud->CurrentRadialMenuState = E_RadialMenuState::opened;
    ControllerManager::JoyR = Vector2(1, 0);
    const float held = controller_->mouseX;
    Frames(10);
    EXPECT_EQ(controller_->mouseX, held) << "the sticks belong to the radial menu while it is up";
    EXPECT_EQ(controller_->idleTimer, 0.0f) << "but the push still counts as input";
}

TEST_F(CameraInputTest, TheWheelKeepsTheDistanceBetweenTwoAndAHalfAndSix) {
    StartCamera();
    // A distance of -1 means the expected value is worked out from the current distance. The order
    // matters: the second case leaves the camera near 6, so the third ends at about 6 - 0.1 * 5 =
    // 5.5, clear of both limits.
    const struct {
        float wheel;
        float distance;
    } cases[] = {{10, 2.5f}, {-10, 6.0f}, {0.1f, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wheel);
        // The wheel step starts from the eased distance, not from the previous target, which is
        // why the check below allows a small tolerance.
        const float current = controller_->camDistanceCurrent;
        In().SetAxis("Mouse ScrollWheel", c.wheel);
        Frames(1);
        In().SetAxis("Mouse ScrollWheel", 0);
        const float expected = c.distance > 0 ? c.distance : current - c.wheel * 5.0f;
        EXPECT_NEAR(controller_->desiredDistance, expected, 0.05f);
        EXPECT_EQ(controller_->preOccludedDistance, controller_->desiredDistance);
        Seconds(1.0f);
        EXPECT_NEAR(controller_->camDistanceCurrent, controller_->desiredDistance, 0.05f) << "eased there";
    }
}

TEST_F(CameraInputTest, TheMiddleButtonRaisesTheLookPointInTheKnittingMachineWithinItsStops) {
    StartCamera();
    hub_->CurrentCharacterState = E_CharacterStates::InKnittingMachine;
    In().PressMouseButton(2);
    In().SetAxis("Mouse Y", -5); // +0.25 a frame
    Frames(1);
    // Sampled after the first of three moving frames, so the two that follow account for the 5
    // degrees of pitch. Three frames of 0.25 land exactly on the upper stop of 0.75.
    const float pitch = controller_->mouseY;
    Frames(2);
    EXPECT_NEAR(controller_->_middleMouseOffset, 0.75f, 1e-4f);
    EXPECT_NEAR(controller_->mouseY, pitch + 2.5f * 2.0f, 1e-3f) << "the pitch follows while within the stops";
    Frames(3);
    EXPECT_FLOAT_EQ(controller_->_middleMouseOffset, 0.75f);
    EXPECT_NEAR(controller_->mouseY, pitch + 5.0f, 1e-3f) << "and stands still at the stop";

    // An axis of 40 asks for -2 in one frame; 0.75 - 2 = -1.25 is held at the lower stop of -1.
    In().SetAxis("Mouse Y", 40);
    Frames(1);
    EXPECT_FLOAT_EQ(controller_->_middleMouseOffset, -1.0f);

    In().SetAxis("Mouse Y", 0);
    // The middle button is still down here, so the offset is cleared by the change of state and
    // not by a release.
    hub_->CurrentCharacterState = E_CharacterStates::Moving;
    Frames(1);
    EXPECT_EQ(controller_->_middleMouseOffset, 0.0f) << "reset on leaving the machine";
}

TEST_F(CameraInputTest, EachShakeSetsItsStrengthAndFringeAndTheFieldOfViewStaysWithinSeventyFive) {
    StartCamera();
    hub_->CurrentCharacterState = E_CharacterStates::Moving; // no idle hold during the long waits
    using Request = void (CameraController::*)(float);
    // The fringe is twice the strength for the four shakes; the scare has the strength of a normal
    // shake with the fringe of a big one.
    const struct {
        const char* name;
        Request request;
        float amount;
        float fringe;
    } cases[] = {
        {"super small", &CameraController::OnShakeSuperSmall, 0.05f, 0.1f},
        {"small", &CameraController::OnShakeSmall, 0.2f, 0.4f},
        {"normal", &CameraController::OnShake, 0.4f, 0.8f},
        {"big", &CameraController::OnShakeBig, 0.75f, 1.5f},
        {"scare", &CameraController::OnScare, 0.4f, 1.5f},
    };
    auto& fringe = volume_->profile->chromaticAberration.intensity;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::invoke(c.request, controller_, 2.0f); // not ->*: GCC 12's UBSan misreads that call
        // No frame has run since the request, so the request itself must set the strength, the
        // fringe and the scare's jump to 80 degrees.
        EXPECT_TRUE(controller_->isShake);
        EXPECT_FLOAT_EQ(controller_->shakeAmount, c.amount);
        EXPECT_FLOAT_EQ(fringe, c.fringe);
        EXPECT_FLOAT_EQ(camera_->fieldOfView, c.request == &CameraController::OnScare ? 80.0f : 60.0f);
        // The widest view is gathered only after each frame, so the scare's initial 80 is left out
        // and the first frame must already bring it down to 75 or less.
        float widest = 60.0f;
        int frames = 0;
        // The cap of 600 frames makes a shake that never ends fail the duration check instead of
        // hanging. A big shake of 2 seconds should last 0.75 * 2 = 1.5 seconds, or 90 frames.
        while (controller_->isShake && frames < 600) {
            Frames(1);
            widest = std::max(widest, camera_->fieldOfView);
            ++frames;
        }
        EXPECT_NEAR(frames / 60.0f, c.amount * 2.0f, 2.0f / 60.0f) << "a shake lasts its strength times its time";
        EXPECT_LE(widest, 75.0f);
        if (c.fringe > 0.1f)
            EXPECT_LT(fringe, 0.01f) << "the fringe shows for one frame";
        else
            EXPECT_FLOAT_EQ(fringe, 0.1f) << "the super-small fringe stays";
        // The long wait also lets the next case start from a field of view of 60, which its first
        // check relies on.
        Seconds(20.0f);
        EXPECT_FLOAT_EQ(camera_->fieldOfView, 60.0f) << "eased back";
    }

    // A weaker request must win over a stronger one already running. shakeDuration holds the time
    // as passed, not multiplied by the strength.
    controller_->OnShake(2.0f);
    Frames(1);
    controller_->OnShakeSmall(1.0f);
    EXPECT_FLOAT_EQ(controller_->shakeAmount, 0.2f) << "a new request replaces the running shake";
    EXPECT_FLOAT_EQ(controller_->shakeDuration, 1.0f);
}

TEST_F(CameraInputTest, AShakeOfNoTimeEndsAtOnceEvenWhenTheClockStands) {
    StartCamera();
    // This shake would last 0.75 * 3 = 2.25 seconds, so it is still running when the clock stops
    // and the requests below have something to end.
    controller_->OnShakeBig(3.0f);
    Frames(2);
    engine::Time::SetTimeScale(0.0f);
    for (float time : {0.0f, -1.0f}) {
        // isShake is checked before any frame runs: with the clock stopped, no elapsed time could
        // end the shake later. The frames that follow check that a zero duration and a zero time
        // step put no NaN into the position or the view.
        controller_->OnShake(time);
        EXPECT_FALSE(controller_->isShake);
        controller_->OnScare(time);
        EXPECT_FALSE(controller_->isShake);
        Frames(3);
        const Vector3 p = cameraObject_->transform()->position();
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
        EXPECT_FALSE(std::isnan(camera_->fieldOfView));
    }
    // The checks above are all EXPECTs, which do not leave the test on failure, so the time scale
    // is restored either way.
    engine::Time::SetTimeScale(1.0f);
}

class CameraExposureTest : public CameraTest {
protected:
    // The game state, region and brightness are plain values on switched-off services, so a test
    // can change them between frames without the services' own updates interfering.
    void SetUp() override {
        CameraTest::SetUp();
        flow_ = Service<GameManager>();
        flow_->CurrentGameState = GameState::IsGame;
        graphics_ = Service<GraphicsOptions>();
        auto* sun = engine::GameObject::Create("Directional Light");
        sun->transform()->SetEulerAngles({90, 0, 0}); // shining straight down
    }
    /// One full measurement: 75 sample frames and the 0.25 s before the next.
    void Measure() { Frames(75 + 20); }

    GameManager* flow_ = nullptr;
    GraphicsOptions* graphics_ = nullptr;
};

TEST_F(CameraExposureTest, ARoofDarkensByTheRegionsFactorAndKeepsItWhileTheNextSweepRuns) {
    // The slab lies between the camera and the sun overhead and is wide enough to cover the whole
    // sampled surroundings.
    Box("Roof", {0, 25, 0}, {400, 1, 400});
    const struct {
        ProgressionState region;
        float factor;
    } regions[] = {{ProgressionState::Meadows, 1.5f}, {ProgressionState::Jungle, 1.0f},
                   {ProgressionState::Desert, 1.2f}, {ProgressionState::MachineWorld, 1.0f},
                   {ProgressionState::Beach, 1.5f}};
    graphics_->currentBrightness = 0.5f;
    flow_->CurrentProgressionState = ProgressionState::Meadows;
    StartCamera();
    EXPECT_FLOAT_EQ(controller_->gradingValue, 0.5f * 1.5f) << "before any sweep the brightness option alone counts";
    for (const auto& r : regions) {
        SCOPED_TRACE(engine::EnumName(r.region));
        flow_->CurrentProgressionState = r.region;
        Measure();
        // Every frame of the following sweep reads the completed one.
        for (int frame = 0; frame < 80; ++frame) {
            Frames(1);
            // With brightness 0.5, the Meadows give (-1 + 0.5) * 1.5 = -0.75 and the Desert -0.6.
            // The 80 frames outlast one sweep of 75, so a half-finished sweep leaking into the
            // value would show. ASSERT stops at the first bad frame.
            ASSERT_NEAR(controller_->gradingValue, (-1.0f + 0.5f) * r.factor, 1e-5f) << "frame " << frame;
        }
    }
    hub_->InEscapeRoom = true;
    flow_->CurrentProgressionState = ProgressionState::Meadows;
    Measure();
    EXPECT_NEAR(controller_->gradingValue, -0.5f, 1e-5f) << "the escape room's factor is 1";
}

TEST_F(CameraExposureTest, DarkPlacesAndTheJunglesEscapeRoomOverrideTheSamples) {
    flow_->CurrentProgressionState = ProgressionState::Meadows;
    StartCamera();
    Measure();
    EXPECT_FLOAT_EQ(controller_->gradingValue, 0.0f) << "open sky";
    hub_->InDarkPlace = true;
    // Two frames are enough because the dark value replaces the samples at once, without waiting
    // for a sweep.
    Frames(2);
    EXPECT_FLOAT_EQ(controller_->gradingValue, -1.5f);
    hub_->InDarkPlace = false;
    hub_->InEscapeRoom = true;
    Measure();
    EXPECT_FLOAT_EQ(controller_->gradingValue, 0.0f) << "outside the Jungle the escape room only changes the factor";
    flow_->CurrentProgressionState = ProgressionState::Jungle;
    Frames(2);
    EXPECT_FLOAT_EQ(controller_->gradingValue, 2.0f) << "2 times the escape room's factor of 1";
    // gradingValue is the target and jumps; the profile's postExposure is what is rendered and
    // follows gradually, so only its direction is checked.
    const float exposure = volume_->profile->colorGrading.postExposure;
    Seconds(1.0f);
    EXPECT_GT(volume_->profile->colorGrading.postExposure, exposure) << "the exposure eases towards it";
    EXPECT_FLOAT_EQ(volume_->profile->colorGrading.saturation, 12.0f);
}

TEST_F(CameraExposureTest, LayersGetTheirCullDistancesAndSpringBonesSwitchByDistance) {
    engine::QualitySettings::SetLodBias(2.0f);
    // Each mask has a single bit, and the bit's number is the index checked in layerCullDistances
    // below.
    controller_->Critters = 1 << 12;
    controller_->LayerEnvironmentImportant = 1 << 9;
    controller_->LayerEnvironmentNotImportant = 1 << 10;
    graphics_->AllowSpringBones = true;
    auto bone = [&](const char* name, Vector3 at, bool always) {
        auto* object = engine::GameObject::Create(name);
        object->transform()->SetPosition(at);
        auto* b = object->AddComponent<engine::SpringBone>();
        b->alwaysEnabled = always;
        graphics_->allSpringBones.emplace_back(b);
        return b;
    };
    auto* near = bone("Near", {0, 2, 0}, false);
    auto* far = bone("Far", {0, 2, 200}, false);
    auto* kept = bone("Kept", {0, 2, 200}, true);
    auto* gone = bone("Gone", {0, 2, 0}, false);
    // Destroyed while still listed and before the camera starts, so the first culling pass meets a
    // dead entry and has to drop it from the list.
    engine::Destroy(gone->gameObject());
    StartCamera();

    const auto& distances = camera_->layerCullDistances;
    EXPECT_FLOAT_EQ(distances[12], 200.0f);
    EXPECT_FLOAT_EQ(distances[9], 400.0f);
    EXPECT_FLOAT_EQ(distances[10], 40.0f);
    EXPECT_FLOAT_EQ(distances[0], 8000.0f);
    EXPECT_FLOAT_EQ(distances[31], 8000.0f) << "an unset mask names no layer";
    EXPECT_TRUE(near->enabled());
    EXPECT_FALSE(far->enabled());
    EXPECT_TRUE(kept->enabled());
    EXPECT_EQ(graphics_->allSpringBones.size(), 3u) << "the destroyed one left the list";

    // Switched off in the options, the bones keep whatever state they had.
    graphics_->AllowSpringBones = false;
    // Brought close, the bone would now qualify. The 1.5 seconds cover at least one culling pass,
    // so staying disabled shows that the pass leaves bones alone while the option is off.
    far->gameObject()->transform()->SetPosition({0, 2, -4});
    Seconds(1.5f);
    EXPECT_FALSE(far->enabled());
    graphics_->AllowSpringBones = true;
    Seconds(1.0f);
    EXPECT_TRUE(far->enabled());
}

} // namespace
} // namespace brisal::test
